// The load print forms and the loads awaiting invoicing as the user drives them.
#include "ImpressaoCargaTeste.h"
#include "PdfTools.h"

#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "comum/U_Filtro.h"
#include "masterdata/U_DMFinanceiro.h"
#include "sales/FCCargaFaturar.h"
#include "sales/FEmiteMapaExpedicaoCarga.h"
#include "sales/FEmitePedidoVendaCarga.h"

#include "platform/ui/BitBtn.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/Hint.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QTabWidget>

TEST_F(ImpressaoCargaTest, MapFormAsksForCompanyAndLoadThenPrintsTheMapAndStartsOver)
{
    TF_EmiteMapaExpedicaoCarga form;
    form.show();
    EXPECT_EQ(form.windowTitle(), "Z.V.K.- [Emite mapa de expedição por carga]");
    EXPECT_EQ(form.PageControl1->tabText(0), "Emitir mapa de expedição por carga");
    // The form starts with company 1 and its name already filled in.
    EXPECT_EQ(form.edtCodEmp->text(), "1");
    EXPECT_EQ(form.cbbEmpresa->currentText(), "DISTRIBUIDORA SERRA DOURADA LTDA");
    EXPECT_FALSE(form.ProgressBar1->isVisible());
    QDir().mkpath(QStringLiteral(ZVK_BINARY_DIR) + "/artifacts");
    // Saving the picture needs the artifacts folder, so the folder is created first.
    EXPECT_TRUE(form.grab().save(QStringLiteral(ZVK_BINARY_DIR) + "/artifacts/mapa-expedicao-carga.png"));

    // Printing with no load shows a message and puts the focus on the load edit.
    click(form.btnImprimir);
    EXPECT_EQ(dialogs.lastMessage(), "Por favor!!! Digite o nº de uma carga.");
    EXPECT_EQ(QApplication::focusWidget(), form.edtCodCarga);
    // With the company emptied, the company message is shown even though a load was typed.
    typeOver(form.edtCodEmp, "");
    imprime(form, "7");
    EXPECT_EQ(dialogs.lastMessage(), "Por favor!!! Selecione uma empresa.");

    typeOver(form.edtCodEmp, "1");
    // Load 99 was never assembled: the message has no icon, the focus returns to the load edit and
    // no PDF is written.
    imprime(form, "99");
    EXPECT_EQ(dialogs.lastMessage(), "Carga nao foi montada!!!\rPor favor digite uma outra carga.");
    EXPECT_EQ(dialogs.last()->icon, ui::Icon::None);
    EXPECT_EQ(QApplication::focusWidget(), form.edtCodCarga);
    EXPECT_FALSE(QFile::exists(pdf()));

    imprime(form, "7");
    EXPECT_EQ(dialogs.lastMessage(), "Mapa de expedição já foi enviado para impressão.");
    EXPECT_TRUE(pdfText(pdf()).simplified().contains("Carga 7 Empresa 1"));
    // A new row for the next load: the company again, the load empty.
    EXPECT_EQ(form.CdsLocal.state(), data::State::Insert);
    EXPECT_EQ(form.edtCodEmp->text(), "1");
    EXPECT_EQ(form.edtCodCarga->text(), "");
    // The load in Filtro is reset to -1 for the next row.
    EXPECT_EQ(int(Filtro.CodCarga), -1);
}

TEST_F(ImpressaoCargaTest, TheMapPrintsForALoadNotYetInvoiced)
{
    // Order 110 goes into load 8 without any document; the map prints for it all the same.
    pedidoNaCarga(1, 110, 8);
    TF_EmiteMapaExpedicaoCarga form;
    form.show();
    imprime(form, "8");
    EXPECT_EQ(dialogs.lastMessage(), "Mapa de expedição já foi enviado para impressão.");
    EXPECT_TRUE(pdfText(pdf()).contains("ARROZ PARBOILIZADO 1KG"));
}

TEST_F(ImpressaoCargaTest, AFailingMapSaysSoWithoutTheDoneMessage)
{
    // Points the report at a project file that does not exist, so printing fails.
    DMPrincipal->Rel.setFileName(pasta.filePath("sem-projeto.rav"));
    DMPrincipal->Rel.close();
    TF_EmiteMapaExpedicaoCarga form;
    form.show();
    imprime(form, "7");
    EXPECT_EQ(dialogs.messages(), QStringList({"Erro na impressão do relatório de mapa de expedição"}));
    // After the failure the progress bar is hidden and the load edit keeps its text.
    EXPECT_FALSE(form.ProgressBar1->isVisible());
    EXPECT_EQ(form.edtCodCarga->text(), "7"); // the row stays for another try
}

TEST_F(ImpressaoCargaTest, OnlyTheCompanyInUseCanBePrinted)
{
    TF_EmiteMapaExpedicaoCarga form;
    form.show();
    // Company 2 is not the company in use, so nothing is printed.
    typeOver(form.edtCodEmp, "2");
    imprime(form, "7");
    EXPECT_EQ(dialogs.lastMessage(), "Só é possível imprimir documentos da empresa em uso.");
    EXPECT_FALSE(QFile::exists(pdf()));
}

TEST_F(ImpressaoCargaTest, QuoteFormPrintsTheLoadsQuotesOrSaysThereAreNone)
{
    // Load 8's only document has series "01", so it has no quotes; load 7 from the fixture does.
    pedidoNaCarga(1, 110, 8);
    documentoNaCarga(1, 9110, "01", 110, 8);
    TF_EmitePedidoVendaCarga form;
    form.show();
    EXPECT_EQ(form.windowTitle(), "Z.V.K.- [Emite orçamentos por carga]");
    EXPECT_EQ(form.PageControl1->tabText(0), "Emitir nota fiscal");
    imprime(form, "8");
    EXPECT_EQ(dialogs.lastMessage(),
              "Nao foi orçamentos para esta carga!!!\rPor favor digite uma nova carga.");
    EXPECT_FALSE(QFile::exists(pdf()));

    imprime(form, "7");
    EXPECT_EQ(dialogs.lastMessage(), "Orcamentos já foram enviados para impressão.");
    const QStringList paginas = pdfPages(pdf());
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_TRUE(paginas[0].contains("PEDIDO DE VENDA Nº 103"));
    // The series in Filtro is empty once the quotes have printed.
    EXPECT_EQ(Filtro.Serie, "");
}

TEST_F(ImpressaoCargaTest, ALoadOfQuotesOnlyPrintsItsQuotes)
{
    pedidoNaCarga(1, 111, 9);
    // A document of series "OC" counts as a quote, so its order prints.
    documentoNaCarga(1, 111, "OC", 111, 9);
    TF_EmitePedidoVendaCarga form;
    form.show();
    imprime(form, "9");
    EXPECT_EQ(dialogs.lastMessage(), "Orcamentos já foram enviados para impressão.");
    EXPECT_TRUE(pdfText(pdf()).contains("PEDIDO DE VENDA Nº 111"));
}

TEST_F(ImpressaoCargaTest, ClosingDropsTheRowWithoutAsking)
{
    TF_EmitePedidoVendaCarga form;
    form.show();
    // A load is typed and the form is closed without saving: no question is asked and the row is
    // cancelled back to browse.
    typeOver(form.edtCodCarga, "7");
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(form.CdsLocal.state(), data::State::Browse);
}

TEST_F(ImpressaoCargaTest, LoadsAwaitingInvoicingAreListedUntilTheirCompanyInvoicesThem)
{
    // Orders 110 and 112 are in load 8, order 113 is in no load, and company 2's document does not
    // count as an invoice of company 1's load 8.
    pedidoNaCarga(1, 110, 8);
    pedidoNaCarga(1, 112, 8);
    pedidoNaCarga(1, 113, 0);                // in no load
    documentoNaCarga(2, 9001, "01", 110, 8); // another company's document of a load 8
    TF_CCargaFaturar form;
    form.show();
    EXPECT_EQ(form.windowTitle(), "Z.V.K - [Consulta Cargas a Faturar]");
    EXPECT_EQ(form.btnConsultar->toolTip(), ui::hintText("Carrega Dados"));
    EXPECT_FALSE(DMFinanceiro->cdsCargaAFaturar.isActive()); // starts empty
    // The grid has five columns, and the fourth shows the client's name.
    ASSERT_EQ(form.DBGrid1->gridColumnCount(), 5);
    EXPECT_EQ(form.DBGrid1->column(3).title, "Razão Social do Cliente");

    click(form.btnConsultar);
    data::ClientDataSet& cargas = DMFinanceiro->cdsCargaAFaturar;
    QStringList linhas;
    for (cargas.first(); !cargas.eof(); cargas.next())
        linhas << cargas.field("COD_CARGA").asString() + '/' + cargas.field("COD_PEDIDO").asString() + '/' +
                      cargas.field("VLR_PEDIDO").displayText() + '/' +
                      cargas.field("NOM_RAZAO_SOCIAL").asString();
    // Only load 8's two orders are listed, each with a value of 104,00.
    EXPECT_EQ(linhas, QStringList({"8/110/104,00/SUPERMERCADO BOM PRECO LTDA",
                                   "8/112/104,00/SUPERMERCADO BOM PRECO LTDA"}));

    // Typing into the grid is refused with a message that points to Esc.
    type(form.DBGrid1, "x");
    EXPECT_EQ(
        dialogs.lastMessage(),
        "Tela somente para consulta. Não permitido digitação aqui.\rPressione a tecla ESC para voltar.");

    // Once company 1 has a document for order 110, load 8 drops out of the list, its other order
    // 112 included.
    documentoNaCarga(1, 9002, "01", 110, 8);
    click(form.btnConsultar);
    EXPECT_TRUE(cargas.isEmpty());

    // Leaving the form also closes the dataset of loads.
    click(form.btnSair);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(cargas.isActive());
}

TEST_F(ImpressaoCargaTest, ActionsOpenTheLoadForms)
{
    const AcaoForm casos[] = {
        {DMAcao->actRelPedidoVendaOrcamento, "TF_EmitePedidoVendaCarga",
         "Z.V.K.- [Emite orçamentos por carga]"},
        {DMAcao->actEmiteMapaExpedicaoporCarga, "TF_EmiteMapaExpedicaoCarga",
         "Z.V.K.- [Emite mapa de expedição por carga]"},
        {DMAcao->actCargaAFaturar, "TF_CCargaFaturar", "Z.V.K - [Consulta Cargas a Faturar]"},
    };
    // Each action must open its form with the caption given.
    abreCadaForm(casos);
}
