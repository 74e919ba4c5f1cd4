/*
 * Builds remittance test data in memory: datasets with the fields DMFinanceiro declares for its
 * selection and company row, an account row for one of six banks, and valid titles, plus helpers
 * that split a built file into records and read fields by position. Confere runs one Caso from
 * start to finish. It builds the account and a title and writes bank 033's settings file. Then it
 * either compares the refusal with the bank's prefix plus the expected lines, or checks a
 * three-record file and one field's bytes. The field definitions are read once and shared by every
 * TitulosTeste.
 */
#include "RemessaTeste.h"

#include "QtPrinters.h"
#include "TestDatabase.h"
#include "comum/U_Auxiliar.h"
#include "masterdata/U_DMFinanceiro.h"
#include "platform/text/Cp1252.h"
#include "platform/text/IniFile.h"

#include <QDate>
#include <QDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

// One field copied from a dataset: name, type, size and scale, which is enough to recreate it with
// addField.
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
    // A function-local static runs the lambda on the first call only, so the test database and the
    // module are built once and later calls return the same lists.
    static const auto campos = [] {
        auto definicoes = [](const data::ClientDataSet& cds) {
            QList<DefinicaoCampo> lista;
            for (const data::Field* f : cds.fields())
                lista.append({f->name(), f->type(), f->size(), f->scale()});
            return lista;
        };
        TestDatabase db(TestDatabase::Seed::Base);
        TDMFinanceiro dm(db.connection());
        // The first list comes from the selection and the second from the company row; the
        // database and the module are destroyed on return, and only these copies are kept.
        return std::pair(definicoes(dm.cdsTitulosRemessa), definicoes(dm.sdsEmpresaConta));
    }();
    return campos;
}

// Every field is added as FieldKind::Data before createDataSet is called.
void criaCampos(const QList<DefinicaoCampo>& campos, data::ClientDataSet& cds)
{
    for (const DefinicaoCampo& c : campos)
        cds.addField(c.nome, c.tipo, c.tamanho, data::FieldKind::Data, c.escala);
    cds.createDataSet();
}

// The portfolio column for each bank's titles; 237 and any code not listed get "09".
const char* CarteiraDoBanco(int banco)
{
    switch (banco) {
    case 341:
        return "109";
    case 104:
        return "14";
    case 33:
        return "101";
    case 1:
        return "17";
    case 756:
        return "1";
    default:
        return "09";
    }
}

// QMap iterates in key order, and each value goes to the current row, which must already be in
// append or edit state; if setValue throws, the columns after it stay unset.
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
    // The row stays open from append until the post at the end, so both muda calls write the same
    // row.
    Conta.append();
    muda(Conta, {{"NOM_RAZAO_SOCIAL", "DISTRIBUIDORA SERRA DOURADA LTDA"},
                 {"COD_CNPJ", "23.817.465/0001-35"},
                 {"COD_EMP", 1},
                 {"COD_BANCO", banco},
                 {"COD_REMESSA", 12}});
    // Each bank's demo account; a null beneficiary pointer stands for a NULL column.
    struct ContaDoBanco
    {
        int banco;
        const char *agencia, *conta, *digitoAgencia, *digitoConta, *convenio, *cedente, *digitoCedente;
    };
    static const ContaDoBanco contas[] = {
        {341, "1584", "23456", "0", "7", "2345671", nullptr, nullptr},
        {237, "3110", "0045871", "7", "3", "4587103", "4587103", "3"},
        {104, "2535", "00000721", "0", "4", "654321", "654321", "9"},
        {33, "4421", "13004567", "1", "8", "7845123", "7845123", "2"},
        {1, "3346", "00098765", "5", "4", "1234567", nullptr, nullptr},
        {756, "3269", "00012345", "2", "6", "123456", "123456", "7"},
    };
    // Only the beneficiary and its digit pass through texto, so banks 341 and 1 get NULL in both
    // columns.
    auto texto = [](const char* t) { return t ? db::Value(t) : db::Value(); };
    // A bank code not in the table leaves the agency and account columns unset.
    for (const ContaDoBanco& c : contas)
        if (c.banco == banco)
            muda(Conta, {{"COD_AGENCIA", c.agencia},
                         {"COD_CONTA_CORRENTE", c.conta},
                         {"DIGITO_AGENCIA", c.digitoAgencia},
                         {"DIGITO_CONTA_CORRENTE", c.digitoConta},
                         {"CONVENIO", c.convenio},
                         {"COD_CEDENTE", texto(c.cedente)},
                         {"DIGITO_CEDENTE", texto(c.digitoCedente)}});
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
    // Account columns are copied when the title is appended, so conta() changes made before
    // titulo() reach the title and later ones do not; bank 104 gets a 17-digit nosso número.
    muda(Titulos, {{"COD_DOC", 1502},
                   {"COD_PARC", 2},
                   {"COD_NOSSO_NUMERO", m_banco == 104 ? "14000000000000042" : "42"},
                   {"COD_BANCO", Conta.field("COD_BANCO").value()},
                   {"COD_AGENCIA", Conta.field("COD_AGENCIA").value()},
                   {"COD_CONTA", Conta.field("COD_CONTA_CORRENTE").value()},
                   {"DIGITO_CONTA_CORRENTE", Conta.field("DIGITO_CONTA_CORRENTE").value()},
                   {"DAT_CADASTRO", QDate(2026, 3, 2)},
                   {"DAT_VENCIMENTO", QDate(2026, 4, 1)},
                   {"VLR_TITULO", db::Decimal(123456, 2)},
                   {"VLR_JURO_DIARIO", db::Decimal(82, 2)},
                   {"CARTEIRA", CarteiraDoBanco(m_banco)},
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
    // The caller's changes are applied after the defaults, so they override any default column.
    muda(Titulos, mudancas);
    Titulos.post();
}

QList<QByteArray> Registros(const QByteArray& arquivo)
{
    // Splitting "A\r\nB\r\n" on '\n' gives "A\r", "B\r" and ""; the trailing empty piece proves
    // the final line break and is then dropped.
    QList<QByteArray> registros = arquivo.split('\n');
    EXPECT_TRUE(registros.takeLast().isEmpty()) << "the file does not end with a line break";
    for (QByteArray& r : registros) {
        EXPECT_TRUE(r.endsWith('\r')) << r.constData();
        // chop(1) also runs on a record without '\r', cutting its last byte, after the expectation
        // has already reported it.
        r.chop(1);
    }
    return registros;
}

QString Posicoes(const QByteArray& registro, int inicio, int tamanho)
{
    // The position is converted to 0-based: inicio 395 with tamanho 6 reads bytes 394 to 399.
    return text::Cp1252::decode(registro.mid(inicio - 1, tamanho));
}

QString InstalacaoComCodigo033(const TemporaryDrive& drive, const char* codigo)
{
    // The folder must exist before IniFile can write the file into it.
    EXPECT_TRUE(QDir().mkpath(drive.file("ZVK/Executavel")));
    text::IniFile ini(drive.file("ZVK/Executavel/Zvk.ini"));
    // Without a code, an unrelated key is written so the file still exists but has no transmission
    // code.
    if (codigo)
        ini.writeString(SecaoCodigoTransmissao033, ChaveCodigoTransmissao033, QString::fromUtf8(codigo));
    else
        ini.writeString("validade", "cPasta", "\\ZVK\\");
    // The answer is the path as the program sees it on the installation, not the temporary drive's
    // real path.
    return QStringLiteral("C:\\ZVK\\Executavel\\Zvk.ini");
}

const LayoutBanco& Layout(int banco)
{
    switch (banco) {
    case 341:
        return Layout341();
    case 237:
        return Layout237();
    case 104:
        return Layout104();
    case 33:
        return Layout033();
    case 1:
        return Layout001();
    // Any code other than the five above gets bank 756's layout.
    default:
        return Layout756();
    }
}

QString Recusa(RemessaCNAB400& r, TitulosTeste& t)
{
    try {
        r.Monta(t.Titulos, t.Conta);
        return {};
    } catch (const RemessaRecusada& e) {
        return e.message();
    }
}

QString Prefixo(int banco)
{
    // ZerosEsquerda pads the bank to three digits, so 33 gives "033"; the trailing '\r' separates
    // the prefix from the refusal's lines.
    return QStringLiteral("Remessa do banco %1 não gerada. Corrija os cadastros:\r")
        .arg(ZerosEsquerda(banco, 3));
}

void Confere(const Caso& c)
{
    SCOPED_TRACE(c.nome);
    TitulosTeste t(c.banco);
    if (!c.conta.isEmpty())
        t.conta(c.conta);
    t.titulo(c.titulo);
    // Only bank 033 needs a drive; the optional keeps it alive until Confere returns, so the
    // settings file exists while Monta runs.
    std::optional<TemporaryDrive> drive;
    QString configuracao;
    if (c.banco == 33) {
        drive.emplace();
        configuracao = InstalacaoComCodigo033(*drive, c.codigoTransmissao);
    }
    RemessaCNAB400 r(Layout(c.banco), QDate(2026, 3, 12), configuracao);
    if (c.recusa) {
        // esperado holds only the lines that follow the prefix.
        EXPECT_EQ(Recusa(r, t), Prefixo(c.banco) + c.esperado);
        return;
    }
    const QList<QByteArray> registros = Registros(r.Monta(t.Titulos, t.Conta));
    // One title gives a header, one detail and a trailer.
    ASSERT_EQ(registros.size(), 3);
    for (const QByteArray& registro : registros)
        EXPECT_EQ(registro.size(), 400);
    EXPECT_EQ(Posicoes(registros[c.registro], c.inicio, c.tamanho), c.esperado);
}
