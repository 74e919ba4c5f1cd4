// The request files as the sender finds them: the bytes of a document's file, the documents refused
// with nothing written, and the handover into the request folder.
#include "fiscal/ArquivoNfe.h"
#include "DiscoCheio.h"
#include "NfeTeste.h"
#include "ProcessoFilho.h"
#include "fiscal/EnvioEletronico.h"
#include "platform/text/Error.h"
#include "platform/text/Format.h"
#include "sales/U_DMVenda.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

namespace {

// The exact dialog text expected after a successful invoice write; the tests compare the whole
// list of messages, so any extra or missing dialog fails them.
const QString sucessoNfe = QStringLiteral("Arquivo da Nota Fiscal Gerado com sucesso !");
const QString sucessoNfce = QStringLiteral("Arquivo do Cupom Fiscal Gerado com sucesso !");

// Truncates and writes the bytes; a failed open is a fatal gtest failure that returns only from
// this helper, so the calling test goes on and fails at its own checks.
void grava(const QString& arquivo, const QByteArray& bytes)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The process's own number settings must not reach the file.
struct Regional
{
    // The member initializer runs before the constructor body, so the settings in force are saved
    // before being replaced, and the destructor restores them even when a test fails midway.
    const text::FormatSettings anterior = text::formatSettings();
    explicit Regional(const text::FormatSettings& fs) { text::setFormatSettings(fs); }
    ~Regional() { text::setFormatSettings(anterior); }
};

// A small earlier request for invoice 901, so it fits in the one page the full disk leaves to it.
const QByteArray RequisicaoAnterior = "[ide]\r\ncUF=52\r\nnNF=901\r\n";

// A request written again on a disk with no byte free (DiscoCheio.h), drive C on that disk: the
// earlier request of the number takes one page of it, the new one would take two.
ZVK_PROCESSO_FILHO(EntregaNoDiscoCheio)
{
    // A non-zero exit code makes the parent's ASSERT_EQ on the code fail and print the child's
    // output.
    const QString pasta = MontaDiscoPequeno() + "/Nfe/Req";
    if (!QDir().mkpath(pasta))
        return 3;
    // The earlier request is written before the disk is filled, so it is the file that must
    // survive.
    grava(pasta + "/N901.ini", RequisicaoAnterior);
    EnchePasta(pasta);
    try {
        // 6000 bytes need more room than the earlier request held, so the write is expected to
        // throw IniFileError.
        EntregaRequisicao(PastaRequisicaoNFe + "N901", QByteArray(6000, 'x'));
        // Reported when nothing is thrown, so the parent sees the mismatch as text and not as a
        // crash.
        Relata("mensagem", "no error");
    } catch (const text::IniFileError& e) {
        Relata("mensagem", e.message());
    }
    Relata("pasta", Conteudo(pasta));
    QFile anterior(pasta + "/N901.ini");
    // "ausente" stands for an earlier request that vanished, so both a loss and a change show in
    // the comparison.
    Relata("anterior",
           anterior.open(QIODevice::ReadOnly) ? QString::fromLatin1(anterior.readAll()) : "ausente");
    return 0;
}

} // namespace

// ZVK_DRIVE_C maps drive C to the child's disk, which is why the message names c:\Nfe\Req. When
// the child could not run at all, the test is skipped and shows the child's output.
TEST(EntregaRequisicao, AFullDiskIsToldByItsCauseAndLeavesTheEarlierRequestWhole)
{
    QTemporaryDir disco;
    const RelatoDisco r =
        ExecutaEmDiscoProprio("EntregaNoDiscoCheio", disco.path(), {{"ZVK_DRIVE_C", disco.path()}});
    if (!r.Executou)
        GTEST_SKIP() << r.Saida.toStdString();
    ASSERT_EQ(r.Codigo, 0) << r.Saida.toStdString();
    EXPECT_EQ(r.Valores["mensagem"],
              QString::fromUtf8("Erro de entrada/saída ao gravar o arquivo "
                                "c:\\Nfe\\Req\\N901.ini: Espaço em disco insuficiente"));
    // Only the earlier request and the filler remain, so no partial or temporary file was left by
    // the failed write.
    EXPECT_EQ(r.Valores["pasta"], "N901.ini|enchimento");
    EXPECT_EQ(r.Valores["anterior"], QString::fromLatin1(RequisicaoAnterior));
}

TEST_F(NfeTest, AnInvoiceGivesTheFileOfItsTablesByteForByte)
{
    // The process is switched to point as decimal separator; the golden file uses commas, so any
    // number formatted with the process settings would break the byte comparison.
    Regional ponto(text::FormatSettings::point());
    EXPECT_TRUE(GeraArquivoRequisicao(TipoRequisicao::NFe, 901, "01"));
    EXPECT_EQ(dialogs.messages(), QStringList{sucessoNfe});
    EXPECT_EQ(conteudo(pastaNfe() + "/N901.ini"), esperado("N901.ini"));
    EXPECT_EQ(arquivos(pastaNfe()), QStringList{"N901.ini"});
    // An invoice writes only into the invoice folder.
    EXPECT_TRUE(arquivos(pastaNfce()).isEmpty());
}

TEST_F(NfeTest, ACouponGivesTheFileOfItsTablesByteForByte)
{
    // The golden N902.ini assumes these company flags; the sales-module test below sets the same
    // values before its coupon.
    db.connection().execute(
        "update EMPRESA set IMPRIME_CODPRODFORN_DANFE = 'S', IMPRIME_DESC_COMPL_NFE = 'N' where COD_EMP = 1");
    EXPECT_TRUE(GeraArquivoRequisicao(TipoRequisicao::NFCe, 902, "11"));
    EXPECT_EQ(dialogs.messages(), QStringList{sucessoNfce});
    EXPECT_EQ(conteudo(pastaNfce() + "/N902.ini"), esperado("N902.ini"));
    EXPECT_EQ(arquivos(pastaNfce()), QStringList{"N902.ini"});
    EXPECT_TRUE(arquivos(pastaNfe()).isEmpty());
}

TEST_F(NfeTest, OnlyACancellationMarkTakesADocumentOrAnItemOut)
{
    // A null mark must count as not cancelled: the file still equals the golden one, while the 'S'
    // mark in the refusal cases gives "não encontrada".
    db.connection().execute("update NOTA_CAB set STA_DEV_CANCEL = null where COD_NOTA_FISCAL = 901");
    db.connection().execute("update NOTA_ITENS set STA_DEV_CANCEL = null where COD_NOTA_FISCAL = 901");
    EXPECT_TRUE(GeraArquivoRequisicao(TipoRequisicao::NFe, 901, "01"));
    EXPECT_EQ(conteudo(pastaNfe() + "/N901.ini"), esperado("N901.ini"));
}

TEST_F(NfeTest, TheTotalsAreTheSumsOfTheItemsAndTheDiscountIsNotLost)
{
    // Builds the request in memory without writing any file.
    const Requisicao r = MontaRequisicao(TipoRequisicao::NFe, dados());
    // Products 190 + 95 + 50 + 30; what the client pays keeps the discount apart.
    EXPECT_EQ(chave(r, "ICMSTot", "vProd"), "365");
    EXPECT_EQ(chave(r, "ICMSTot", "vDesc"), "15");
    // 365 − 15 = 350, the net the header query below gives; the other 15,23 of vNF are IPI,
    // freight and other expenses. Totals are written with a comma and without trailing zeros.
    EXPECT_EQ(chave(r, "ICMSTot", "vNF"), "365,23");
    EXPECT_EQ(db.scalar("select VLR_TOT_NOTA - VLR_IPI - VLR_FRETE - VLR_OUTRAS_DESP from NOTA_CAB "
                        "where COD_NOTA_FISCAL = 901"),
              "350.00"); // the products total of the header alone would be short by the discount

    // Three items of IPI 0,33333333: the header holds 1,00 and the items add up to it.
    db.connection().execute("update NOTA_ITENS set VLR_IPI = 0.33333333 where COD_NOTA_FISCAL = 901 and "
                            "(COD_PROD_EMB <> 100 or NUM_LOTE = 'L01')");
    // 3 × 0,33333333 = 0,99999999, yet the header, totalled by the database, holds 1.00.
    EXPECT_EQ(db.scalar("select VLR_IPI from NOTA_CAB where COD_NOTA_FISCAL = 901"), "1.00");
    const Requisicao ipi = MontaRequisicao(TipoRequisicao::NFe, dados());
    QStringList itens;
    for (const char* secao : {"ICMS1", "ICMS2", "ICMS3", "ICMS4"})
        itens.append(*chave(ipi, secao, "vIPI"));
    // Rounding each item to 0,33 would give 0,99; one item carries the extra cent so the items add
    // up to the header's 1,00. The second section is the row left without IPI.
    EXPECT_EQ(itens, QStringList({"0,33", "0", "0,34", "0,33"}));
    // Like the other totals, 1,00 is written as "1".
    EXPECT_EQ(chave(ipi, "ICMSTot", "vIPI"), "1");
}

TEST_F(NfeTest, ABadDocumentIsNamedAndNothingIsWrittenDeletedOrRenamed)
{
    struct Caso
    {
        // An empty string means nothing is changed, and the case only tries another number or
        // series.
        const char* sql; // what is wrong with invoice 901
        const char* mensagem;
        int numero = 901;
        const char* serie = "01";
    };
    // Series are compared as text, so "001" does not find series "01". A cancelled header and TIPO
    // 'OC' read as not found, SITUACAO_NFE 100 as already authorized. A null or zero IBGE code
    // both count as missing, and so does the placeholder CPF 111.111.111-11.
    const Caso casos[] = {
        {"", "Nota Fiscal não encontrada !", 999},
        {"", "Nota Fiscal não encontrada !", 901, "02"},
        {"", "Nota Fiscal não encontrada !", 901, "001"},
        {"update NOTA_CAB set STA_DEV_CANCEL = 'S' where COD_NOTA_FISCAL = 901",
         "Nota Fiscal não encontrada !"},
        {"update NOTA_CAB set TIPO = 'OC' where COD_NOTA_FISCAL = 901", "Nota Fiscal não encontrada !"},
        {"update NOTA_CAB set SITUACAO_NFE = 100 where COD_NOTA_FISCAL = 901",
         "Nota já autorizada pela sefaz"},
        {"update NOTA_CAB set COD_CLIENTE = 47 where COD_NOTA_FISCAL = 901",
         "Nota Fiscal 901 série 01: cliente 47 não cadastrado."},
        {"update NOTA_CAB set COD_VENDEDOR = 8 where COD_NOTA_FISCAL = 901",
         "Nota Fiscal 901 série 01: vendedor 8 não cadastrado."},
        {"update CLIENTE set COD_PAIS = 249 where COD_CLIENTE = 45",
         "Nota Fiscal 901 série 01: país do cliente 45 não cadastrado."},
        {"update CLIENTE set COD_CIDADE = 99 where COD_CLIENTE = 45",
         "Nota Fiscal 901 série 01: cidade do cliente 45 não cadastrada."},
        {"update CLIENTE set COD_SETOR = 99 where COD_CLIENTE = 45",
         "Nota Fiscal 901 série 01: bairro do cliente 45 não cadastrado."},
        {"update NOTA_CAB set COD_COND_PGTO = 2 where COD_NOTA_FISCAL = 901",
         "Nota Fiscal 901 série 01: condição de pagamento 2 não cadastrada."},
        {"update NOTA_CAB set COD_TIP_DOC = 2 where COD_NOTA_FISCAL = 901",
         "Nota Fiscal 901 série 01: tipo de documento 2 não cadastrado."},
        {"update CIDADE set COD_IBGE = null where COD_CIDADE = 1",
         "Nota Fiscal 901 série 01: cidade GOIÂNIA do cliente 45 sem código IBGE."},
        {"update CIDADE set COD_IBGE = 0 where COD_CIDADE = 1",
         "Nota Fiscal 901 série 01: cidade GOIÂNIA do cliente 45 sem código IBGE."},
        {"update NOTA_CAB set COD_CFOP = '' where COD_NOTA_FISCAL = 901",
         "Nota Fiscal 901 série 01: CFOP não informado."},
        {"update NOTA_CAB set COD_CFOP = '5405' where COD_NOTA_FISCAL = 901",
         "Nota Fiscal 901 série 01: CFOP 5405 não cadastrado."},
        {"update NOTA_ITENS set COD_CFOP = null where COD_PROD_EMB = 300",
         "Nota Fiscal 901 série 01: item 300 (CAFE TORRADO 500G) sem CFOP."},
        {"update PRODUTO set NCM = ' ' where COD_PRODUTO = 20",
         "Nota Fiscal 901 série 01: item 200 (OLEO DE SOJA 900ML) sem NCM."},
        {"update CLIENTE set COD_CNPJ_CIC = null where COD_CLIENTE = 45",
         "Nota Fiscal 901 série 01: cliente 45 sem CNPJ/CPF."},
        {"update CLIENTE set COD_CNPJ_CIC = '111.111.111-11' where COD_CLIENTE = 45",
         "Nota Fiscal 901 série 01: cliente 45 sem CNPJ/CPF."},
        {"delete from NOTA_ITENS where COD_NOTA_FISCAL = 901", "Nota Fiscal 901 série 01: nenhum item."},
        {"update NOTA_CAB set COD_TRANSPORTADORA = 19 where COD_NOTA_FISCAL = 901",
         "Nota Fiscal 901 série 01: transportadora 19 não cadastrada."},
        // A share changed behind the database's back: the items no longer add up to the header.
        {"update NOTA_ITENS set VLR_FRETE = VLR_FRETE - 0.01 where COD_PROD_EMB = 300",
         "Nota Fiscal 901 série 01: total vFrete (10,00) difere da soma dos itens (9,99)."},
        {"update NOTA_ITENS set VLR_DESCONTO_COMERCIAL = VLR_DESCONTO_COMERCIAL + 0.01 where COD_PROD_EMB = "
         "200",
         "Nota Fiscal 901 série 01: total vDesc (15,00) difere da soma dos itens (15,01)."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        db.connection().startTransaction(); // the writer reads inside it; undone after the case
        // Skips execution for the cases that only change the number or series.
        if (*c.sql)
            db.connection().execute(c.sql);
        const QString anterior = pastaNfe() + QString("/N%1.ini").arg(c.numero);
        // An earlier file of the same name shows that a refusal neither replaces nor deletes it.
        grava(anterior, "[ide]\r\nnNF=antigo\r\n");
        dialogs.clear();

        EXPECT_FALSE(GeraArquivoRequisicao(TipoRequisicao::NFe, c.numero, c.serie));
        EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8(c.mensagem)});
        // Refusals are shown without an icon; the I/O failures below use Icon::Error.
        EXPECT_EQ(dialogs.last()->icon, ui::Icon::None);
        EXPECT_EQ(conteudo(anterior), "[ide]\r\nnNF=antigo\r\n");
        // The folder holds only the earlier file, so no temporary file was left and nothing was
        // renamed.
        EXPECT_EQ(arquivos(pastaNfe()), QStringList{QFileInfo(anterior).fileName()});
        // Removed before the rollback, so the next case lists only its own earlier file.
        QFile::remove(anterior);
        db.connection().rollback();
    }
}

TEST_F(NfeTest, AHeaderTotalChangedBehindTheTriggersIsRefused)
{
    // With the trigger inactive, the header total can differ from the items; the writer compares
    // vNF with the items' sum, 365,23, and refuses.
    db.connection().execute("alter trigger NOTA_CAB_TOTALIZA inactive");
    db.connection().execute("update NOTA_CAB set VLR_TOT_NOTA = 999 where COD_NOTA_FISCAL = 901");
    EXPECT_FALSE(GeraArquivoRequisicao(TipoRequisicao::NFe, 901, "01"));
    EXPECT_EQ(
        dialogs.lastMessage(),
        QString::fromUtf8("Nota Fiscal 901 série 01: total vNF (999,00) difere da soma dos itens (365,23)."));
    EXPECT_TRUE(arquivos(pastaNfe()).isEmpty());
}

TEST_F(NfeTest, AMissingFolderIsReportedAndNothingIsLeft)
{
    // The writer must not create a missing request folder.
    ASSERT_TRUE(QDir(pastaNfe()).removeRecursively());
    EXPECT_FALSE(GeraArquivoRequisicao(TipoRequisicao::NFe, 901, "01"));
    EXPECT_EQ(dialogs.messages(),
              QStringList{QString::fromUtf8(
                  "Erro de entrada/saída ao gravar o arquivo c:\\Nfe\\Req\\N901.ini: Arquivo ou pasta não "
                  "encontrado")});
    EXPECT_EQ(dialogs.last()->icon, ui::Icon::Error);
    EXPECT_FALSE(QDir(pastaNfe()).exists()); // never created
    // Nothing was written one level up either.
    EXPECT_EQ(arquivos(drive.file("Nfe")), QStringList());

    // A request name taken by a folder cannot be replaced either.
    ASSERT_TRUE(QDir().mkpath(pastaNfe() + "/N901.ini/x"));
    dialogs.clear();
    EXPECT_FALSE(GeraArquivoRequisicao(TipoRequisicao::NFe, 901, "01"));
    EXPECT_EQ(dialogs.messages(),
              QStringList{QString::fromUtf8(
                  "Erro de entrada/saída ao gravar o arquivo c:\\Nfe\\Req\\N901.ini: Existe uma pasta com "
                  "esse nome")});
    // The folder stays in place.
    EXPECT_EQ(arquivos(pastaNfe()), QStringList{"N901.ini"});
}

TEST_F(NfeTest, ARequestWrittenAgainReplacesTheEarlierOneAndWhatAnInterruptedWriteLeftAndNothingElse)
{
    ASSERT_TRUE(GeraArquivoRequisicao(TipoRequisicao::NFe, 901, "01"));
    ASSERT_TRUE(conteudo(pastaNfe() + "/N901.ini").contains("[COBR3]"));
    // Dropping the third instalment makes the new file differ from the first one, so the
    // replacement can be told apart.
    db.connection().execute("delete from CONTA_RECEBER where COD_DOC = 901 and COD_PARC = 3");
    // N901 is the name given to EntregaRequisicao, and it is left without its .ini extension.
    grava(pastaNfe() + "/N901", "[ide]\r\n"); // a write that never reached its rename
    // Files the sender may keep beside the requests.
    const QStringList doEmissor = {"N90", "N901.k3x9q2mz", "N901.xml", "N9010.ini"};
    for (const QString& nome : doEmissor)
        grava(pastaNfe() + u'/' + nome, nome.toUtf8());

    ASSERT_TRUE(GeraArquivoRequisicao(TipoRequisicao::NFe, 901, "01"));
    const QByteArray novo = conteudo(pastaNfe() + "/N901.ini");
    EXPECT_TRUE(novo.contains("[COBR2]"));
    EXPECT_FALSE(novo.contains("[COBR3]"));
    // A file that ends with its last line was written whole, not cut off.
    EXPECT_TRUE(novo.endsWith("Totvol=10\r\n"));
    EXPECT_EQ(arquivos(pastaNfe()),
              QStringList({"N90", "N901.ini", "N901.k3x9q2mz", "N901.xml", "N9010.ini"}));
    for (const QString& nome : doEmissor)
        EXPECT_EQ(conteudo(pastaNfe() + u'/' + nome), nome.toUtf8());
    EXPECT_EQ(dialogs.messages(), QStringList({sucessoNfe, sucessoNfe}));
}

TEST_F(NfeTest, TheSenderSeesARequestMissingOrCompleteNeverHalfWrittenOrMixed)
{
    // Two workstations writing the same request at once, each its own bytes.
    const QByteArray bytes = BytesRequisicao(MontaRequisicao(TipoRequisicao::NFe, dados()));
    // A second, distinct content lets the reader tell which station's write it sees.
    const QByteArray outros = bytes + "[outra]\r\nVia=2\r\n";
    const QString arquivo = pastaNfe() + "/N901.ini";
    std::atomic<bool> fim = false;
    std::atomic<int> lidos = 0, incompletos = 0, gravados = 0, recusados = 0;
    // Reads until both writers finish. A failed open means the file was absent at that moment and
    // is not counted; any read equal to neither content counts as incomplete.
    std::thread leitor([&] {
        while (!fim) {
            QFile f(arquivo);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            ++lidos;
            const QByteArray lido = f.readAll();
            if (lido != bytes && lido != outros)
                ++incompletos;
        }
    });
    // Each call makes 100 handovers; a refused one throws IniFileError and is counted rather than
    // failing the test.
    auto estacao = [&](const QByteArray& conteudo) {
        for (int i = 0; i < 100; ++i) {
            try {
                EntregaRequisicao(PastaRequisicaoNFe + "N901", conteudo);
                ++gravados;
            } catch (const text::IniFileError&) {
                ++recusados; // the other one was writing it at that moment
            }
        }
    };
    // One station runs on its own thread and the other on this one, so their writes overlap.
    std::thread outra(estacao, outros);
    estacao(bytes);
    outra.join();
    // Set only after both writers have joined, so the reader runs through every write.
    fim = true;
    leitor.join();
    EXPECT_GT(lidos, 0);
    EXPECT_GT(gravados, 0);
    EXPECT_EQ(incompletos, 0) << lidos << " reads";
    // Every one of the 200 attempts was either written or refused.
    EXPECT_EQ(gravados + recusados, 200);
    // No temporary file is left by either station.
    EXPECT_EQ(arquivos(pastaNfe()), QStringList{"N901.ini"});
    const QByteArray ultimo = conteudo(arquivo);
    EXPECT_TRUE(ultimo == bytes || ultimo == outros);
}

TEST_F(NfeTest, ACouponNamesItsConsumerOnlyWhenIdentified)
{
    // The placeholder's file is the golden one; any other document gives its digits, none is empty.
    const std::pair<const char*, const char*> casos[] = {
        {"111.111.111-11", ""},
        {"529.982.247-25", "52998224725"},
        {"11.223.344/0001-86", "11223344000186"},
        {"", ""},
    };
    // Client 46 is the coupon's consumer; each case changes its document and builds the request
    // again.
    for (const auto& [documento, cnpj] : casos) {
        db.connection().execute("update CLIENTE set COD_CNPJ_CIC = :D where COD_CLIENTE = 46",
                                {QString(documento)});
        EXPECT_EQ(chave(MontaRequisicao(TipoRequisicao::NFCe, dados(TipoRequisicao::NFCe, 902, "11")), "dest",
                        "CNPJ"),
                  cnpj)
            << documento;
    }
}

TEST_F(NfeTest, ACouponIsWrittenInBrazilWithoutTitlesAndItsOwnKindAndSeries)
{
    // Country 249 is not registered at first (the refusal cases use it for client 45), so it is
    // inserted for the coupon's client.
    db.connection().execute("insert into PAIS (COD_PAIS, NOME) values (249, 'ESTADOS UNIDOS')");
    db.connection().execute("update CLIENTE set COD_PAIS = 249 where COD_CLIENTE = 46");
    const Requisicao r = MontaRequisicao(TipoRequisicao::NFCe, dados(TipoRequisicao::NFCe, 902, "11"));
    // A coupon is written with Brazil even for a client registered abroad.
    EXPECT_EQ(chave(r, "ENDERdEST", "cPais"), "1058");
    EXPECT_EQ(chave(r, "ENDERdEST", "xPais"), "BRASIL");
    EXPECT_FALSE(chave(r, "COBR1", "nDup")); // the coupon has a title

    // An invoice number is no coupon, and a coupon number no invoice.
    EXPECT_FALSE(GeraArquivoRequisicao(TipoRequisicao::NFCe, 901, "11"));
    // A coupon number under the invoice series is refused too.
    EXPECT_FALSE(GeraArquivoRequisicao(TipoRequisicao::NFCe, 901, "01"));
    EXPECT_FALSE(GeraArquivoRequisicao(TipoRequisicao::NFe, 902, "11"));
    // All three refusals give the same not-found message.
    EXPECT_EQ(dialogs.messages(), QStringList(3, "Nota Fiscal não encontrada !"));
    db.connection().execute("update NOTA_CAB set SITUACAO_NFE = 100 where COD_NOTA_FISCAL = 902");
    // An authorized coupon is refused like an authorized invoice.
    EXPECT_FALSE(GeraArquivoRequisicao(TipoRequisicao::NFCe, 902, "11"));
    EXPECT_EQ(dialogs.lastMessage(), "Nota já autorizada pela sefaz");
    // None of the refusals wrote into the coupon folder.
    EXPECT_TRUE(arquivos(pastaNfce()).isEmpty());
}

TEST_F(NfeTest, ACouponWithADiscountCarriesItOnTheItemsSoItsTotalIsTheirSum)
{
    const Requisicao sem = MontaRequisicao(TipoRequisicao::NFCe, dados(TipoRequisicao::NFCe, 902, "11"));
    // Without a discount the item has no vDesc key at all, while the total still writes 0.
    EXPECT_FALSE(chave(sem, "ITEM1", "vDesc"));
    EXPECT_EQ(chave(sem, "ICMSTot", "vDesc"), "0");

    // A header discount of 1,00, which the database shares out over the coupon's items.
    db.connection().execute("update NOTA_CAB set VLR_DESCONTO_COMERCIAL = 1.00 where COD_NOTA_FISCAL = 902");
    const Requisicao com = MontaRequisicao(TipoRequisicao::NFCe, dados(TipoRequisicao::NFCe, 902, "11"));
    // Shared out by the database in the order of the package codes: 10,98 of 35,98 first.
    EXPECT_EQ(chave(com, "ITEM2", "vDesc"), "0,31");
    // 25,00 of 35,98 is 69,48 cents and 10,98 is 30,51; these round to 0,69 and 0,31, which add up
    // to the 1,00 of the header.
    EXPECT_EQ(chave(com, "ITEM1", "vDesc"), "0,69");
    EXPECT_EQ(chave(com, "ICMSTot", "vDesc"), "1");
    // 35,98 of items less the 1,00 discount.
    EXPECT_EQ(chave(com, "ICMSTot", "vNF"), "34,98");
}

TEST_F(NfeTest, TheSalesModuleWritesAnInvoiceOfSeries01AndACouponOfSeries11)
{
    // The sales module is built on the test's connection and an empty data set.
    data::SqlDataSet rascunho(&db.connection());
    TDMVenda venda(db.connection(), rascunho);
    db.connection().execute(
        "update EMPRESA set IMPRIME_CODPRODFORN_DANFE = 'S', IMPRIME_DESC_COMPL_NFE = 'N' where COD_EMP = 1");
    // The sales module receives only the number; the series comes from the module, 11 for a
    // coupon.
    EXPECT_TRUE(venda.GeraArquivoNFCe(902));
    EXPECT_EQ(conteudo(pastaNfce() + "/N902.ini"), esperado("N902.ini"));
    // The invoice's golden file assumes the opposite flags to the coupon's.
    db.connection().execute(
        "update EMPRESA set IMPRIME_CODPRODFORN_DANFE = 'N', IMPRIME_DESC_COMPL_NFE = 'S' where COD_EMP = 1");
    EXPECT_TRUE(venda.GeraArquivoNFe(901));
    EXPECT_EQ(conteudo(pastaNfe() + "/N901.ini"), esperado("N901.ini"));
    EXPECT_EQ(dialogs.messages(), QStringList({sucessoNfce, sucessoNfe}));

    // The invoice of another series is not the sales module's.
    db.connection().execute("update NOTA_CAB set COD_SERIE = '02' where COD_NOTA_FISCAL = 901");
    // The sales module looks only for series 01, so series 02 is not found.
    EXPECT_FALSE(venda.GeraArquivoNFe(901));
    EXPECT_EQ(dialogs.lastMessage(), "Nota Fiscal não encontrada !");
}
