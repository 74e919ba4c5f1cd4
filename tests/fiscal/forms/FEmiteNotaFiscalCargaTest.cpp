// The invoice load print as the user drives it: every document of the load but its quotes, in
// number order, on the pre-printed form.
#include "ImpressaoCargaTeste.h"
#include "PdfTools.h"

#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "comum/U_Filtro.h"
#include "fiscal/AcoesFiscal.h"
#include "fiscal/FEmiteNotaFiscalCarga.h"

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
