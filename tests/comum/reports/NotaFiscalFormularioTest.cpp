// The invoice on the pre-printed continuous form: every field at its millimetres, a fixed number of
// item and tax rows, totals that agree with the invoice's, the refusals and the output system left
// on the preview afterwards.
#include "CargaSete.h"
#include "RelatorioTeste.h"

#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "comum/U_Filtro.h"
#include "comum/reports/AcoesRelatorio.h"
#include "comum/reports/U_DMRelatorio.h"

#include "platform/report/PreviewWindow.h"
#include "platform/text/Format.h"
#include "platform/text/UserError.h"

#include <QFile>
#include <QMap>

using Destino = report::OutputSystem::Destination;

namespace {

class NotaFiscalFormularioTest : public RelatorioTest
{
protected:
    void SetUp() override
    {
        RelatorioTest::SetUp();
        CargaSete::Monta(db.connection());
    }

    // An invoice of order 101 with one item a product package, each in its own tax group when asked.
    void notaCom(int Numero, int Itens, bool GrupoPorItem)
    {
        db::Connection& cn = db.connection();
        cn.execute(
            "insert into NOTA_CAB (COD_EMP, COD_NOTA_FISCAL, COD_SERIE, COD_CARGA, COD_PEDIDO, COD_CLIENTE, "
            "COD_TIP_VENDA) values (1, ?, '01', 7, 101, 2, 4)",
            {Numero});
        for (int i = 1; i <= Itens; ++i)
            cn.execute(
                "insert into NOTA_ITENS (COD_EMP, COD_NOTA_FISCAL, COD_SERIE, COD_PRODUTO, COD_PROD_EMB, "
                "QTD_VENDA, VLR_PRC_TABELA, VLR_DESC, COD_CTF, ALQ_ICMS, COD_CFOP) values "
                "(1, ?, '01', ?, ?, 1, 1, 0, 1, ?, '5102')",
                {Numero, i, i * 10 + 1, GrupoPorItem ? i : 17});
    }

    void imprimeNota(int Numero, const QString& Serie)
    {
        Filtro.CodEmp = 1;
        Filtro.CodNotaFiscal = Numero;
        Filtro.Serie = Serie;
        QFile::remove(impressora());
        DMAcao->actRelNotaFiscal->execute();
    }

    // The word with that text at that height (within half a millimetre), or the first one.
    static const PdfWord* palavra(const QList<PdfWord>& palavras, const QString& texto, double topo = -1)
    {
        for (const PdfWord& w : palavras)
            if (w.text == texto && (topo < 0 || std::abs(w.box.top() - topo) <= 0.5))
                return &w;
        return nullptr;
    }
};

// The rows the form's connection serves, as the engine reads them.
QList<QStringList> linhasServidas(report::CustomConnection& c, const QStringList& colunas)
{
    QList<QStringList> servidas;
    for (c.first(); !c.eof(); c.next()) {
        QStringList valores;
        for (const QString& col : colunas)
            valores << c.text(col).trimmed();
        servidas << valores;
    }
    return servidas;
}

} // namespace

TEST_F(NotaFiscalFormularioTest, EveryFieldPrintsAtItsPlaceOnTheForm)
{
    imprimeNota(5001, "01");
    ASSERT_TRUE(QFile::exists(impressora()));
    keepPageImage(impressora(), 1, "nota-fiscal-formulario");
    EXPECT_EQ(pdfInfo(impressora(), "Page size"), "680 x 794 pts");
    const QList<PdfWord> palavras = pdfWords(impressora());
    const QString hoje = QDate::currentDate().toString("dd/MM/yyyy");
    const struct
    {
        const char* texto;
        double esquerda, direita, topo; // millimetres from the form's corner; -1: not checked
    } campos[] = {
        {"05001", -1, 236, 8},  // the stub
        {"05001", -1, 236, 22}, // the number
        {"VENDA", 10, -1, 38},  // nature of the operation
        {"5102", 95, -1, 38},   // CFOP
        {"SUPERMERCADO", 10, -1, 50},
        {"11.223.344/0001-86", 148, -1, 50},
        {"10.215.838-0", 148, -1, 66},
        {"Pedido", 10, -1, 76},
        {"KDJ-4521", -1, -1, 76},
        {"ARROZ", 23, -1, 90}, // the first item row
        {"120,90", -1, 219, 90},
        {"CAFE", 23, -1, 90 + 2 * 4.2},
        {"2,51", -1, 219, 90 + 2 * 4.2}, // the half-cent line, rounded as the database does
        {"2,51", -1, 95, 180},           // the first tax row: the base of CTF 1
        {"149,76", -1, 95, 180 + 3.6},
        {"152,27", -1, 236, 220}, // products
        {"152,27", -1, 236, 228}, // invoice total
    };
    for (const auto& c : campos) {
        const auto perto = [](double a, double b) { return b < 0 || std::abs(a - b) <= 0.5; };
        QStringList lugares;
        bool achou = false;
        for (const PdfWord& w : palavras)
            if (w.text == QString::fromUtf8(c.texto)) {
                achou = achou || (w.page == 1 && perto(w.box.left(), c.esquerda) &&
                                  perto(w.box.right(), c.direita) && perto(w.box.top(), c.topo));
                lugares << QString("(%1, %2, %3)").arg(w.box.left()).arg(w.box.right()).arg(w.box.top());
            }
        EXPECT_TRUE(achou) << c.texto << " at " << lugares.join(' ').toStdString();
    }
    // Both dates at the right of the client block.
    QList<double> datas;
    for (const PdfWord& w : palavras)
        if (w.text == hoje && w.box.left() > 200)
            datas << w.box.top();
    EXPECT_EQ(datas.size(), 2);
    // A 6-decimal price prints with two.
    EXPECT_NE(palavra(palavras, "4,12"), nullptr);
    // Nothing below the third item row until the tax summary: the 17 other rows are blank.
    for (const PdfWord& w : palavras)
        EXPECT_FALSE(w.box.top() > 90 + 2 * 4.2 + 1 && w.box.top() < 179) << w.text.toStdString();
    // Back on the preview afterwards, the project closed (read again at the next print).
    EXPECT_EQ(DMPrincipal->RvSystem.destination(), Destino::Preview);
    EXPECT_EQ(DMPrincipal->RvSystem.defaultDestination(), Destino::Preview);
    EXPECT_FALSE(DMPrincipal->Rel.isOpen());
    EXPECT_EQ(int(Filtro.CodNotaFiscal), -1);
    EXPECT_EQ(Filtro.Serie, "  ");
}

TEST_F(NotaFiscalFormularioTest, FormGetsExactlyItsItemRowsAndTenTaxRowsBlanksAfterTheData)
{
    TDMRelatorio modulo;
    modulo.AbreNotaFiscal(1, 5001, "01");
    const QList<QStringList> itens =
        linhasServidas(modulo.RvNotaFiscalItem, {"COD_PRODUTO", "DES_PRODUTO", "COD_CTF", "ALQ_ICMS",
                                                 "VLR_PRC_TABELA", "VLR_TOT_ITEM", "VOLUME"});
    ASSERT_EQ(itens.size(), 20);
    EXPECT_EQ(itens[0],
              QStringList({"10", "ARROZ TIPO 1 AGULHINHA 5KG", "003", "19,00", "12,40", "120,90", "10"}));
    EXPECT_EQ(itens[1],
              QStringList({"21", "ARROZ TIPO 1 AGULHINHA 1KG", "003", "19,00", "4,12", "28,86", "7"}));
    EXPECT_EQ(itens[2], QStringList({"81", "CAFE TORRADO E MOIDO TRADICIONAL 500G", "001", "19,00", "0,84",
                                     "2,51", "3"}));
    for (int i = 3; i < 20; ++i)
        EXPECT_EQ(itens[i].join(""), "") << i;
    // The printed item totals add up to the invoice's products total, to the cent.
    db::Decimal soma;
    for (const QStringList& l : itens)
        if (!l[5].isEmpty())
            soma += db::Decimal::parse(l[5]);
    EXPECT_EQ(soma, db::Decimal::parse(
                        db.scalar("select VLR_TOT_MERC from NOTA_CAB where COD_NOTA_FISCAL = 5001")));

    modulo.AbreNotaFiscal(1, 5002, "01");
    const QList<QStringList> tributos = linhasServidas(
        modulo.RvNotaFiscalItemCTF, {"COD_CTF", "ALQ_ICMS", "VLR_BASE_ICMS", "VLR_ICMS", "COD_CFOP"});
    ASSERT_EQ(tributos.size(), 10);
    EXPECT_EQ(tributos[0], QStringList({"1", "19", "183,60", "34,88", "5102"}));
    EXPECT_EQ(tributos[1], QStringList({"3", "12", "119,88", "14,39", "5102"}));
    EXPECT_EQ(tributos[2], QStringList({"4", "0", "0,00", "0,00", "5102"}));
    EXPECT_EQ(tributos[3], QStringList({"5", "0", "0,00", "0,00", "5405"}));
    for (int i = 4; i < 10; ++i)
        EXPECT_EQ(tributos[i].join(""), "") << i;
    // The item columns as a dataset of text fields, empty.
    EXPECT_TRUE(modulo.cds1.isActive());
    EXPECT_TRUE(modulo.cds1.isEmpty());
    EXPECT_EQ(modulo.cds1.fieldCount(), modulo.RvNotaFiscalItem.columns().size());
    // Served by index: asking for the first row again gives it again.
    modulo.RvNotaFiscalItemCTF.first();
    modulo.RvNotaFiscalItemCTF.first();
    EXPECT_EQ(modulo.RvNotaFiscalItemCTF.text("COD_CTF"), "1");
}

TEST_F(NotaFiscalFormularioTest, TheTwentiethItemFillsTheLastRowOfTheArea)
{
    notaCom(6000, 20, false);
    imprimeNota(6000, "01");
    const QList<PdfWord> palavras = pdfWords(impressora());
    const PdfWord* vigesimo = palavra(palavras, "201");
    ASSERT_NE(vigesimo, nullptr);
    EXPECT_NEAR(vigesimo->box.right(), 20, 0.5);
    EXPECT_NEAR(vigesimo->box.top(), 90 + 19 * 4.2, 0.5);
    EXPECT_EQ(pdfPages(impressora()).size(), 1);
}

TEST_F(NotaFiscalFormularioTest, AnInvoiceTheFormCannotHoldWholeIsNotPrinted)
{
    notaCom(6001, 21, false);
    notaCom(6002, 11, true);
    const struct
    {
        int numero;
        const char* serie;
        const char* mensagem;
    } casos[] = {
        {6001, "01", "A nota fiscal 6001 tem 21 itens e o formulário comporta 20. Nada foi impresso."},
        {6002, "01",
         "A nota fiscal 6002 tem 11 grupos de tributação e o formulário comporta 10. Nada foi impresso."},
        {5001, "02", "Nota fiscal 5001 série 02 não encontrada."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        try {
            imprimeNota(c.numero, c.serie);
            ADD_FAILURE() << "printed";
        } catch (const text::UserError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.mensagem));
        }
        EXPECT_FALSE(QFile::exists(impressora()));
        EXPECT_EQ(int(Filtro.CodNotaFiscal), -1);
        EXPECT_EQ(Filtro.Serie, "  ");
        EXPECT_EQ(DMRelatorio, nullptr);
    }
}

TEST_F(NotaFiscalFormularioTest, AQuotePrintsNothingAndLaterReportsOpenInThePreviewWithoutSetup)
{
    report::OutputSystem& saida = DMPrincipal->RvSystem;
    saida.setSetupAllowed(true);
    imprimeNota(103, "OC");
    EXPECT_FALSE(QFile::exists(impressora()));
    EXPECT_TRUE(saida.isSetupAllowed()); // a quote leaves the output as it was

    imprimeNota(5001, "01");
    EXPECT_TRUE(QFile::exists(impressora()));
    EXPECT_FALSE(saida.isSetupAllowed());

    // The price list goes to the preview with no setup dialog in between.
    int paginas = 0;
    dialogs.answerForm([&](ui::Form& form) {
        auto* previa = dynamic_cast<report::PreviewWindow*>(&form);
        ASSERT_NE(previa, nullptr);
        paginas = previa->pageCount();
        form.setModalResult(ui::ModalResult::Ok);
    });
    Filtro.CodTabelaVenda = 1;
    ImprimeTabelaPreco();
    EXPECT_GT(paginas, 0);
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
}

TEST_F(NotaFiscalFormularioTest, AFailingPrinterLeavesTheOutputOnThePreview)
{
    report::OutputSystem& saida = DMPrincipal->RvSystem;
    saida.setPrintToFile({});
    saida.setPrinterName("IMPRESSORA_QUE_NAO_EXISTE");
    try {
        imprimeNota(5001, "01");
        ADD_FAILURE() << "printed";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  "Nenhuma impressora disponível para imprimir o relatório RpNotaFiscal");
    }
    EXPECT_EQ(saida.destination(), Destino::Preview);
    EXPECT_EQ(saida.defaultDestination(), Destino::Preview);
    EXPECT_FALSE(DMPrincipal->Rel.isOpen());
    EXPECT_EQ(DMRelatorio, nullptr);
}

// A run of invoices on one kept module prints each as it prints alone: every action starts with the
// module's parameters cleared, a refused invoice frees the module and the next one gets a new one,
// and the last scope to end frees it.
TEST_F(NotaFiscalFormularioTest, InvoicesOfOneRunOnAKeptModulePrintAsAlone)
{
    notaCom(6001, 21, false);
    notaCom(6003, 3, true);
    QMap<int, QStringList> sozinha;
    for (int nota : {5001, 5002, 6003}) {
        imprimeNota(nota, "01");
        sozinha[nota] = pdfPages(impressora());
        ASSERT_FALSE(sozinha[nota].isEmpty());
    }
    ASSERT_EQ(DMRelatorio, nullptr);

    {
        const TMantemModuloRelatorio fora;
        {
            const TMantemModuloRelatorio dentro; // scopes nest
            imprimeNota(5002, "01");
            EXPECT_EQ(pdfPages(impressora()), sozinha[5002]);
        }
        const TDMRelatorio* modulo = DMRelatorio.get();
        ASSERT_NE(modulo, nullptr);
        DMRelatorio->SdsEmpresa.params().param("COD_EMP").setValue(9);
        imprimeNota(6003, "01");
        EXPECT_EQ(pdfPages(impressora()), sozinha[6003]);
        EXPECT_EQ(DMRelatorio.get(), modulo);
        EXPECT_TRUE(DMRelatorio->SdsEmpresa.params().param("COD_EMP").value().isNull());

        EXPECT_THROW(imprimeNota(6001, "01"), text::UserError);
        EXPECT_EQ(DMRelatorio, nullptr);
        EXPECT_EQ(int(Filtro.CodNotaFiscal), -1);
        imprimeNota(5001, "01");
        EXPECT_EQ(pdfPages(impressora()), sozinha[5001]);
        EXPECT_NE(DMRelatorio, nullptr);
    }
    EXPECT_EQ(DMRelatorio, nullptr);
}
