#include "RemessaTeste.h"

#include "masterdata/U_DMFinanceiro.h"
#include "platform/db/Connection.h"
#include "platform/text/Cp1252.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// The fields of DMFinanceiro's declared datasets, copied into an in-memory dataset.
void copiaCampos(data::ClientDataSet& de, data::ClientDataSet& para)
{
    for (const data::Field* f : de.fields())
        para.addField(f->name(), f->type(), f->size(), data::FieldKind::Data, f->scale());
    para.createDataSet();
}

void muda(data::ClientDataSet& ds, const QMap<QString, db::Value>& valores)
{
    for (auto it = valores.begin(); it != valores.end(); ++it)
        ds.field(it.key()).setValue(it.value());
}

} // namespace

TitulosTeste::TitulosTeste(int banco) : m_banco(banco)
{
    db::Connection semBanco; // the module only declares its datasets here
    TDMFinanceiro dm(semBanco);
    copiaCampos(dm.cdsTitulosRemessa, Titulos);
    copiaCampos(dm.sdsEmpresaConta, Conta);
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
