// The demo installation's documents give the requests a new user tries first.
#include "TestDatabase.h"
#include "fiscal/ArquivoNfe.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/ui/DialogScript.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// The demo seed is used as installed, so the numbers, totals and messages below are those of the
// demo documents.
TEST(DemoNfe, InvoiceOneIsWrittenInvoiceTwoIsAuthorisedAndTheCouponHasNoConsumer)
{
    // Created before any generation so that every message shown below is recorded for the final
    // comparison.
    ui::DialogScript dialogs;
    TestDatabase db(TestDatabase::Seed::Demo);
    TemporaryDrive drive;
    // Requests are written as N<number>.ini under these folders; the NF-e and NFC-e folders are
    // spelled differently.
    ASSERT_TRUE(QDir().mkpath(drive.file("Nfe/Req")));
    ASSERT_TRUE(QDir().mkpath(drive.file("NFC/REQ")));
    // Generation reads the global DMCadastro, so it is set on this connection first and reset at
    // the end.
    DMCadastro = std::make_unique<TDMCadastro>(db.connection());
    auto le = [&drive](const char* arquivo) {
        QFile f(drive.file(arquivo));
        // A missing file reads as an empty string, so the checks below fail instead of crashing.
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    };

    EXPECT_TRUE(GeraArquivoRequisicao(TipoRequisicao::NFe, 1, "01"));
    const QString nf1 = le("Nfe/Req/N1.ini");
    // Each expected line has CRLF on both sides so that it matches only a whole line; vFrete=25
    // would not match vFrete=250.
    for (const char* linha :
         {"\r\nXnOME=2-SUPERMERCADO BOM PRECO LTDA\r\n", "\r\nIE=102158380\r\n", "\r\n[COBR3]\r\n",
          "\r\nvDup=532,59\r\n", "\r\nvProd=1572,75\r\n", "\r\nvFrete=25\r\n", "\r\nvNF=1597,75\r\n",
          "\r\nPlaca=XXX0000 \r\n", "\r\nTotvol=15\r\n"})
        EXPECT_TRUE(nf1.contains(QLatin1String(linha))) << linha;
    // Invoice 2 is already authorised, so generation returns false and shows that message.
    EXPECT_FALSE(GeraArquivoRequisicao(TipoRequisicao::NFe, 2, "01"));
    EXPECT_TRUE(GeraArquivoRequisicao(TipoRequisicao::NFCe, 1, "11"));
    const QString cf1 = le("NFC/REQ/N1.ini");
    for (const char* linha :
         {"\r\nmod=65\r\n", "\r\nCNPJ=\r\n", "\r\nXnOME=1-CONSUMIDOR FINAL\r\n", "\r\nvNF=19,86\r\n"})
        EXPECT_TRUE(cf1.contains(QLatin1String(linha))) << linha;
    EXPECT_EQ(dialogs.messages(), QStringList({"Arquivo da Nota Fiscal Gerado com sucesso !",
                                               QString::fromUtf8("Nota já autorizada pela sefaz"),
                                               "Arquivo do Cupom Fiscal Gerado com sucesso !"}));
    // The invoice and coupon counters are checked after all three generations.
    EXPECT_EQ(db.scalar("select VLR_CODIGO from CONTROLE_NUM where DES_CODIGO = 'COD_NOTA_FISCAL'"), "2");
    EXPECT_EQ(db.scalar("select VLR_CODIGO from CONTROLE_NUM where DES_CODIGO = 'COD_CUPOM_FISCAL'"), "1");
    DMCadastro.reset();
}
