// The invoice load print as the user drives it: every document of the load but its quotes, in
// number order, on the pre-printed form.
#include "ImpressaoCargaTeste.h"
#include "PdfTools.h"
#include "PedidosTeste.h"

#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "comum/U_Filtro.h"
#include "comum/reports/U_DMRelatorio.h"
#include "fiscal/AcoesFiscal.h"
#include "fiscal/FEmiteNotaFiscalCarga.h"
#include "sales/FEmiteMapaExpedicaoCarga.h"
#include "sales/FEmitePedidoVendaCarga.h"
#include "sales/U_DMVenda.h"

#include "platform/ui/BitBtn.h"
#include "platform/ui/DBEdit.h"

#include <QApplication>
#include <QFile>
#include <QProgressBar>
#include <QTabWidget>

namespace {

class EmiteNotaFiscalCargaTest : public ImpressaoCargaTest
{
protected:
    void SetUp() override
    {
        ImpressaoCargaTest::SetUp();
        LigaAcoesFiscal(*DMAcao);
        Filtro.QtdItemNota = 20; // as the login copies it from PARAM_EMP
        DMPrincipal->RvSystem.setPrintToFile(impressora());
        QObject::connect(&DMPrincipal->RvSystem, &report::OutputSystem::status, [this](const QString& s) {
            if (s == "Imprimindo página 1")
                impressas << Filtro.CodNotaFiscal; // handed to the print action as it runs
        });
    }
    QString impressora() const { return pasta.filePath("impressora.pdf"); }
    QList<int> impressas;
};

} // namespace

TEST_F(EmiteNotaFiscalCargaTest, PrintsTheLoadsInvoicesInNumberOrderButNotItsQuotes)
{
    documentoNaCarga(1, 4999, "01", 104, 7); // stored after the others, the lowest number
    TF_EmiteNotaFiscalCarga form;
    form.show();
    EXPECT_EQ(form.windowTitle(), "Z.V.K.- [Emite nota fiscal por carga]");
    EXPECT_EQ(form.PageControl1->tabText(0), "Emitir nota fiscal");
    imprime(form, "7");
    EXPECT_EQ(dialogs.lastMessage(), "Notas já foram enviadas para impressão.");
    // In number order; quote 103 is not an invoice.
    EXPECT_EQ(impressas, QList<int>({4999, 5001, 5002, 5003}));
    EXPECT_TRUE(pdfText(impressora()).contains("05003")); // the last one printed
    EXPECT_EQ(form.ProgressBar1->maximum(), 4);
    EXPECT_EQ(form.ProgressBar1->value(), 4);
    EXPECT_FALSE(form.ProgressBar1->isVisible());
    EXPECT_EQ(form.edtCodCarga->text(), "");
}

TEST_F(EmiteNotaFiscalCargaTest, ALoadOfQuotesOnlyHasNoInvoiceToPrint)
{
    pedidoNaCarga(1, 111, 9);
    documentoNaCarga(1, 111, "OC", 111, 9);
    TF_EmiteNotaFiscalCarga form;
    form.show();
    imprime(form, "9");
    EXPECT_EQ(dialogs.lastMessage(),
              "Nao foi gerada notas fiscais para esta carga!!!\rPor favor digite uma outra carga.");
    EXPECT_EQ(QApplication::focusWidget(), form.edtCodCarga);
    EXPECT_TRUE(impressas.isEmpty());
}

TEST_F(EmiteNotaFiscalCargaTest, AnInvoiceThatFailsStopsTheRunWithItsMessage)
{
    // Invoice 5002 cannot be printed whole on a form of three rows: 5001 prints, the run stops.
    Filtro.QtdItemNota = 3;
    TF_EmiteNotaFiscalCarga form;
    form.show();
    imprime(form, "7");
    EXPECT_EQ(dialogs.lastMessage(),
              "A nota fiscal 5002 tem 4 itens e o formulário comporta 3. Nada foi impresso.");
    EXPECT_EQ(impressas, QList<int>({5001}));
    EXPECT_FALSE(form.ProgressBar1->isVisible());
    EXPECT_EQ(form.edtCodCarga->text(), "7");
}

TEST_F(EmiteNotaFiscalCargaTest, TheActionOpensTheForm)
{
    const AcaoForm casos[] = {{DMAcao->actEmiteNotaFiscalporCarga, "TF_EmiteNotaFiscalCarga",
                               "Z.V.K.- [Emite nota fiscal por carga]"}};
    abreCadaForm(casos);
}

// A load invoiced by the sales module's own routines, then printed: its two invoices on the form,
// their item rows adding up to each invoice's products, the quote by the quote form and the bonus
// beside them in the map.
TEST_F(EmiteNotaFiscalCargaTest, ALoadInvoicedByTheSalesModulePrintsItsOwnDocuments)
{
    db::Connection& cn = db.connection();
    GravaPedido(cn, {.Pedido = 601, .Cliente = 3, .TipoDoc = 1, .Itens = ItensDistintos(3, 1, "12.345678")});
    GravaPedido(cn, {.Pedido = 602,
                     .Cliente = 10,
                     .Vendedor = 3,
                     .TipoDoc = 2,
                     .Itens = {{.Produto = 8, .Caixas = 2, .Preco = "402.30", .Desconto = "2.5"}}});
    GravaPedido(cn, {.Pedido = 603, .Cliente = 3, .TipoVenda = 3, .Itens = ItensDistintos(1, 9, "20.00")});
    GravaPedido(cn, {.Pedido = 604, .Cliente = 10, .TipoVenda = 2, .Itens = ItensDistintos(1, 12, "5.00")});
    GravaCarga(cn, 1, 8, {601, 602, 603, 604});
    TDMVenda& venda = CriaDMVenda();
    for (int pedido : {601, 602, 603, 604})
        venda.GeraNotaFiscalPedido(1, pedido, 8, 1, QDateTime::currentDateTime(), false);
    const QStringList notas = db.scalar("select list(COD_NOTA_FISCAL || '/' || COD_SERIE, ',') from (select "
                                        "COD_NOTA_FISCAL, COD_SERIE from NOTA_CAB where COD_CARGA = 8 and "
                                        "COD_SERIE <> 'OC' order by COD_NOTA_FISCAL)")
                                  .split(',');
    ASSERT_EQ(notas.size(), 3); // two sales and the bonus; the quote is "OC"

    TF_EmiteNotaFiscalCarga form;
    form.show();
    imprime(form, "8");
    EXPECT_EQ(dialogs.lastMessage(), "Notas já foram enviadas para impressão.");
    ASSERT_EQ(impressas.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(QString::number(impressas[i]), notas[i].section('/', 0, 0));

    // What each form's item rows add up to is the invoice's products total, to the cent.
    for (const QString& nota : notas) {
        SCOPED_TRACE(nota.toStdString());
        TDMRelatorio modulo;
        modulo.AbreNotaFiscal(1, nota.section('/', 0, 0).toInt(), nota.section('/', 1));
        db::Decimal soma;
        for (modulo.RvNotaFiscalItem.first(); !modulo.RvNotaFiscalItem.eof(); modulo.RvNotaFiscalItem.next())
            if (const QString t = modulo.RvNotaFiscalItem.text("VLR_TOT_ITEM").trimmed(); !t.isEmpty())
                soma += db::Decimal::parse(t);
        EXPECT_EQ(soma,
                  db::Decimal::parse(db.scalar("select VLR_TOT_MERC from NOTA_CAB where COD_EMP = 1 and "
                                               "COD_NOTA_FISCAL = ? and COD_SERIE = ?",
                                               {nota.section('/', 0, 0).toInt(), nota.section('/', 1)})));
    }

    // The quote prints through the quote form, the map counts the packages of every order (the
    // invoices left the output on the preview: the test writes the files again).
    EXPECT_EQ(DMPrincipal->RvSystem.destination(), report::OutputSystem::Destination::Preview);
    DMPrincipal->RvSystem.setDestination(report::OutputSystem::Destination::File);
    TF_EmitePedidoVendaCarga orcamentos;
    orcamentos.show();
    imprime(orcamentos, "8");
    EXPECT_EQ(dialogs.lastMessage(), "Orcamentos já foram enviados para impressão.");
    const QStringList paginas = pdfPages(pdf());
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_TRUE(paginas[0].contains("PEDIDO DE VENDA Nº 603"));
    TF_EmiteMapaExpedicaoCarga mapa;
    mapa.show();
    imprime(mapa, "8");
    EXPECT_TRUE(pdfText(pdf()).simplified().contains("6 produtos 7,000"));
}
