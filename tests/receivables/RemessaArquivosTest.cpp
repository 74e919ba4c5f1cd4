// The demo selection of each bank written to its file, byte for byte against the files under
// esperado/ (in the banks' folders), composed by hand from the banks' layouts.
#include "QtPrinters.h"
#include "RemessaTeste.h"
#include "TestDatabase.h"
#include "masterdata/U_DMFinanceiro.h"
#include "receivables/RemessaBancos.h"

#include <QDate>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// An unreadable file yields an empty array, which the test's check on the expected file turns into
// a failure rather than a false match.
QByteArray Le(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The layout record a written record follows: by its record type (the first byte).
const LayoutRegistro* RegistroDoTipo(const LayoutBanco& banco, char tipo)
{
    // Tries the header and trailer first, then each detail layout. The first whose first field's
    // fixed text is exactly the type byte wins; nullptr when none matches.
    QList<const LayoutRegistro*> registros{&banco.Header, &banco.Trailer};
    for (const LayoutRegistro& d : banco.Detalhes)
        registros.append(&d);
    for (const LayoutRegistro* r : registros)
        if (QByteArray(r->Campos.first().Origem.texto) == QByteArray(1, tipo))
            return r;
    return nullptr;
}

// "" when equal; else where the first difference is: the record, the position and its field.
QString Diferenca(const LayoutBanco& banco, const QByteArray& escrito, const QByteArray& esperado)
{
    const qsizetype n = std::min(escrito.size(), esperado.size());
    qsizetype i = 0;
    while (i < n && escrito[i] == esperado[i])
        ++i;
    if (i == n && escrito.size() == esperado.size())
        return {};
    // Records are 402 bytes apart, 400 of data and a two-byte line end. For example, i = 805 is
    // record 3, position 2, and positions 401 and 402 keep the "fim de linha" label.
    const int registro = int(i / 402) + 1;
    const int posicao = int(i % 402) + 1;
    QString campo = QStringLiteral("fim de linha");
    // The type byte is the expected file's first byte of that record, clamped to its last byte
    // when the written file runs longer. A field is looked up only within the 400 data positions.
    if (const LayoutRegistro* r =
            RegistroDoTipo(banco, esperado.at(std::min(i - (posicao - 1), esperado.size() - 1)));
        r && posicao <= 400)
        for (const Campo& c : r->Campos)
            if (posicao >= c.Inicio && posicao < c.Inicio + c.Tamanho)
                campo = QString::fromUtf8(c.Rotulo);
    // Shows up to 12 bytes of each file, starting at the first difference, side by side.
    return QStringLiteral("registro %1, posição %2 (%3): escrito \"%4\", esperado \"%5\"")
        .arg(registro)
        .arg(posicao)
        .arg(campo, QString::fromLatin1(escrito.mid(i, 12)), QString::fromLatin1(esperado.mid(i, 12)));
}

} // namespace

// Each case gives a bank's layout, the account whose titles it selects, the file under drive C and
// under esperado/, the title count, and the total in cents.
TEST(RemessaArquivos, TheDemoTitlesOfEveryBankAreWrittenByteForByte)
{
    struct Caso
    {
        const LayoutBanco& banco;
        const char* agencia;
        const char* conta;
        const char* arquivo; // below drive C, and below esperado/
        int titulos;
        qint64 total;
    };
    const Caso casos[] = {
        {Layout341(), "1584", "23456", "Itau/C120326C.txt", 3, 208456},
        {Layout237(), "3110", "0045871", "Bradesco/CB120326.REM", 3, 286900},
        {Layout104(), "2535", "00000721", "Caixa/CB120326.REM", 3, 331225},
        {Layout033(), "4421", "13004567", "Santander/S120326S.txt", 3, 40000},
        {Layout001(), "3346", "00098765", "BBrasil/BB120326.REM", 3, 547174},
        {Layout756(), "3269", "00012345", "Sicoob/CB120326.REM", 3, 434035},
    };
    TestDatabase db;
    TemporaryDrive drive;
    const QString configuracao = InstalacaoComCodigo033(drive);
    TDMFinanceiro dm(db.connection());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        // The query is narrowed to March 2026 and to the case's bank, agency and account. The
        // dataset is closed and reopened so each case reads its own titles.
        data::Params& p = dm.sqdsTitulosremessa.params();
        p.param("DAT_INICIO").setValue(QDate(2026, 3, 1));
        p.param("DAT_FIM").setValue(QDate(2026, 3, 31));
        p.param("COD_BANCO").setValue(c.banco.Codigo);
        p.param("COD_AGENCIA").setValue(c.agencia);
        p.param("COD_CONTA").setValue(c.conta);
        dm.cdsTitulosRemessa.close();
        dm.cdsTitulosRemessa.open();
        // Exactly one company account row must be found for the header.
        ASSERT_EQ(dm.LeEmpresaConta(c.banco.Codigo, c.agencia, c.conta), 1);

        // The remittance is dated 12 March 2026, the 120326 in every expected file name.
        RemessaCNAB400 remessa(c.banco, QDate(2026, 3, 12), configuracao);
        remessa.Grava(remessa.Monta(dm.cdsTitulosRemessa, dm.sdsEmpresaConta));
        const QByteArray esperado =
            Le(QStringLiteral(ZVK_SOURCE_DIR "/tests/receivables/esperado/") + c.arquivo);
        ASSERT_FALSE(esperado.isEmpty());
        // Diferenca turns a mismatch into the record, position and field where the bytes first
        // differ.
        EXPECT_EQ(Diferenca(c.banco, Le(drive.file(c.arquivo)), esperado), QString());
        EXPECT_EQ(remessa.Quantidade(), c.titulos);
        // The count is of titles, and the total is in cents.
        EXPECT_EQ(remessa.TotalCentavos(), c.total);
        // The same total as the titles' rows, to the cent.
        EXPECT_EQ(
            db.scalar("select cast(sum(VLR_TITULO) * 100 as bigint) from CONTA_RECEBER where COD_BANCO = :B",
                      {c.banco.Codigo}),
            QString::number(c.total));
    }
}
