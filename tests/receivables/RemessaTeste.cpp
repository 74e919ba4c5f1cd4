#include "RemessaTeste.h"

#include "TestDatabase.h"
#include "masterdata/U_DMFinanceiro.h"
#include "platform/text/Cp1252.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

struct DefinicaoCampo
{
    QString nome;
    data::FieldType tipo;
    int tamanho, escala;
};

// The fields DMFinanceiro declares for the selection and the company row, read once from a module on a
// database of its own (the module opens its agencies when created).
const std::pair<QList<DefinicaoCampo>, QList<DefinicaoCampo>>& camposDaRemessa()
{
    static const auto campos = [] {
        auto definicoes = [](const data::ClientDataSet& cds) {
            QList<DefinicaoCampo> lista;
            for (const data::Field* f : cds.fields())
                lista.append({f->name(), f->type(), f->size(), f->scale()});
            return lista;
        };
        TestDatabase db(TestDatabase::Seed::Base);
        TDMFinanceiro dm(db.connection());
        return std::pair(definicoes(dm.cdsTitulosRemessa), definicoes(dm.sdsEmpresaConta));
    }();
    return campos;
}

void criaCampos(const QList<DefinicaoCampo>& campos, data::ClientDataSet& cds)
{
    for (const DefinicaoCampo& c : campos)
        cds.addField(c.nome, c.tipo, c.tamanho, data::FieldKind::Data, c.escala);
    cds.createDataSet();
}

void muda(data::ClientDataSet& ds, const QMap<QString, db::Value>& valores)
{
    for (auto it = valores.begin(); it != valores.end(); ++it)
        ds.field(it.key()).setValue(it.value());
}

} // namespace

TitulosTeste::TitulosTeste(int banco) : m_banco(banco)
{
    criaCampos(camposDaRemessa().first, Titulos);
    criaCampos(camposDaRemessa().second, Conta);
    Conta.append();
    muda(Conta, {{"NOM_RAZAO_SOCIAL", "DISTRIBUIDORA SERRA DOURADA LTDA"},
                 {"COD_CNPJ", "23.817.465/0001-35"},
                 {"COD_EMP", 1},
                 {"COD_REMESSA", 12}});
    if (banco == 341)
        muda(Conta, {{"COD_BANCO", 341},
                     {"COD_AGENCIA", "1584"},
                     {"COD_CONTA_CORRENTE", "23456"},
                     {"DIGITO_AGENCIA", "0"},
                     {"DIGITO_CONTA_CORRENTE", "7"},
                     {"CONVENIO", "2345671"}});
    else
        muda(Conta, {{"COD_BANCO", 237},
                     {"COD_AGENCIA", "3110"},
                     {"COD_CONTA_CORRENTE", "0045871"},
                     {"DIGITO_AGENCIA", "7"},
                     {"DIGITO_CONTA_CORRENTE", "3"},
                     {"CONVENIO", "4587103"},
                     {"COD_CEDENTE", "4587103"},
                     {"DIGITO_CEDENTE", "3"}});
    Conta.post();
}

void TitulosTeste::conta(const QMap<QString, db::Value>& mudancas)
{
    Conta.edit();
    muda(Conta, mudancas);
    Conta.post();
}

void TitulosTeste::titulo(const QMap<QString, db::Value>& mudancas)
{
    Titulos.append();
    muda(Titulos, {{"COD_DOC", 1502},
                   {"COD_PARC", 2},
                   {"COD_NOSSO_NUMERO", "42"},
                   {"COD_BANCO", Conta.field("COD_BANCO").value()},
                   {"COD_AGENCIA", Conta.field("COD_AGENCIA").value()},
                   {"COD_CONTA", Conta.field("COD_CONTA_CORRENTE").value()},
                   {"DIGITO_CONTA_CORRENTE", Conta.field("DIGITO_CONTA_CORRENTE").value()},
                   {"DAT_CADASTRO", QDate(2026, 3, 2)},
                   {"DAT_VENCIMENTO", QDate(2026, 4, 1)},
                   {"VLR_TITULO", db::Decimal(123456, 2)},
                   {"VLR_JURO_DIARIO", db::Decimal(82, 2)},
                   {"CARTEIRA", m_banco == 341 ? "109" : "09"},
                   {"DIGITO_AGENCIA", Conta.field("DIGITO_AGENCIA").value()},
                   {"CONVENIO", Conta.field("CONVENIO").value()},
                   {"COD_CNPJ_CIC", "11.223.344/0001-86"},
                   {"NOM_RAZAO_SOCIAL", "SUPERMERCADO BOM PRECO LTDA"},
                   {"DES_ENDERECO", "AV. T-63, 1200"},
                   {"DES_CEP", "74.230-100"},
                   {"DES_BAIRRO", "SETOR BUENO"},
                   {"DES_NOME", "GOIÂNIA"},
                   {"COD_UF", "GO"},
                   {"COD_REMESSA", Conta.field("COD_REMESSA").value()},
                   {"COD_CEDENTE", Conta.field("COD_CEDENTE").value()},
                   {"DIGITO_CEDENTE", Conta.field("DIGITO_CEDENTE").value()}});
    muda(Titulos, mudancas);
    Titulos.post();
}

QList<QByteArray> Registros(const QByteArray& arquivo)
{
    QList<QByteArray> registros = arquivo.split('\n');
    EXPECT_TRUE(registros.takeLast().isEmpty()) << "the file does not end with a line break";
    for (QByteArray& r : registros) {
        EXPECT_TRUE(r.endsWith('\r')) << r.constData();
        r.chop(1);
    }
    return registros;
}

QString Posicoes(const QByteArray& registro, int inicio, int tamanho)
{
    return text::Cp1252::decode(registro.mid(inicio - 1, tamanho));
}
