// The load assembly as the user drives it: the search, the marks and their totals, the save and the
// alteration of a load; what the user sees and what the database holds.
#include "sales/FMontaCarga.h"
#include "MontaCargaTeste.h"
#include "comum/U_DMAcao.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/ui/Action.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"

#include <QApplication>
#include <QGroupBox>

namespace {

// The vehicle pesquisaCarga chooses by default. Saved loads then carry this vehicle's plate.
const char* const Mercedes = "MERCEDES-BENZ ACCELO 815";

// The form shown and a new load searched for with the vehicle.
void pesquisaCarga(TF_MontaCarga& form, const char* veiculo = Mercedes)
{
    form.show();
    // The vehicle is chosen before the search, because a search without one is refused (see
    // MontaCargaAsksForTheCompanyThenTheVehicle).
    escolhe(form.cbxVeiculo, veiculo);
    click(form.btnPesquisar);
}

// The three totals of a group as shown: "value / weight / volume".
QString totais(ui::DBEdit* valor, ui::DBEdit* peso, ui::DBEdit* volume)
{
    // The result is built from the boxes' displayed text. After the form clears, the boxes are
    // empty and the result is " /  / ".
    return valor->text() + " / " + peso->text() + " / " + volume->text();
}

// The totals of the marked orders, which form the load.
QString montado(const TF_MontaCarga& f)
{
    return totais(f.edtVlrMontado, f.edtPesoMontado, f.edtVolumeMontado);
}

// The totals of the listed orders that are not marked.
QString aMontar(const TF_MontaCarga& f)
{
    return totais(f.edtVlrAMontar, f.edtPesoAMontar, f.edtVolumeAMontar);
}

} // namespace

TEST_F(MontaCargaTest, TheLoadAndPickingListActionsOpenTheirFormsWithTheirCaptions)
{
    const AcaoForm casos[] = {
        {DMAcao->actMontaCarga, "TF_MontaCarga", "Z.V.K. - [Montar carga]"},
        {DMAcao->actMontaListaSep, "TF_MontaListSep", "Monta Lista de Separação (indução de lote de venda)"},
    };
    // abreCadaForm checks that each action opens the named form with the caption given.
    abreCadaForm(casos);
    EXPECT_EQ(DMAcao->actMontaCarga->caption(), "&Monta carga");
}

// Only open orders of company 1 that are in no load are listed. Order 3 is already in load 40,
// order 4 is invoiced, order 5 is cancelled and order 6 belongs to company 2, which leaves orders
// 1 and 2.
TEST_F(MontaCargaTest, MontaCargaListsTheCompanysOrdersInNoLoadAndDrawsItsNumberOnce)
{
    pedido(1, 2, "100");
    pedido(2, 9, "50");
    pedido(3, 3, "10");
    poeNaCarga({3}, 40);
    pedido(4, 2, "10");
    pedido(5, 2, "10");
    db::Connection& cn = db.connection();
    cn.execute("update PEDIDO_CAB set SIT_FATURADO = 'S' where COD_PEDIDO = 4");
    cn.execute("update PEDIDO_CAB set STA_CANCELADO = 'S' where COD_PEDIDO = 5");
    cn.execute("insert into PEDIDO_CAB (COD_EMP, COD_PEDIDO, COD_CLIENTE, DAT_CADASTRO) values (2, 6, 2, "
               "current_date)");

    TF_MontaCarga form;
    // Before a search there is no list to mark, so the grid and saving are both off.
    EXPECT_FALSE(form.grdPedidos->isEnabled());
    EXPECT_FALSE(form.btnGravar->isEnabled());
    pesquisaCarga(form);
    EXPECT_EQ(listados(form), "1 2");
    EXPECT_TRUE(form.grdPedidos->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), form.grdPedidos);
    // The search draws the load number from the COD_CARGA counter, and the form shows that same
    // number.
    const int numero = contador("COD_CARGA");
    EXPECT_EQ(form.edtNumero->text(), QString::number(numero));
    // Listed once with rows, the search stays off for the form's life.
    EXPECT_FALSE(form.btnPesquisar->isEnabled());
    EXPECT_EQ(form.grdPedidos->columnTitle(0), "Pedido");
    EXPECT_EQ(form.grdPedidos->columnTitle(3), "Fantasia cliente");
    EXPECT_EQ(form.grdPedidos->columnTitle(8), "Volume total");

    // An empty listing leaves the search on, and the number is drawn only once.
    TF_MontaCarga outro;
    outro.show();
    escolhe(outro.cbxCidade, "SÃO PAULO");
    pesquisaCarga(outro);
    EXPECT_EQ(listados(outro), "");
    EXPECT_TRUE(outro.btnPesquisar->isEnabled());
    EXPECT_EQ(contador("COD_CARGA"), numero + 1);
    click(outro.btnPesquisar);
    EXPECT_EQ(contador("COD_CARGA"), numero + 1);
    EXPECT_EQ(outro.edtNumero->text(), QString::number(numero + 1));
}

// Choosing the route narrows the route list to company 1. Orders 3 and 4 share the Entorno route,
// but only order 3 is in Anápolis.
TEST_F(MontaCargaTest, MontaCargaNarrowsTheListToTheCityAndRouteChosen)
{
    pedido(1, 2, "10"); // Goiânia, Goiânia Sul
    pedido(2, 3, "10"); // Goiânia, Goiânia Norte
    pedido(3, 9, "10"); // Anápolis, Entorno
    pedido(4, 8, "10"); // Aparecida, Entorno
    TF_MontaCarga form;
    form.show();
    escolhe(form.cbxRota, "ENTORNO DE GOIANIA");
    EXPECT_EQ(DMCadastro->CdsRotaEntrega.filter(), "COD_EMP = 1");
    escolhe(form.cbxCidade, "ANÁPOLIS");
    pesquisaCarga(form);
    EXPECT_EQ(listados(form), "3");

    // Choosing the company again clears the route, so the second search is narrowed by the city
    // alone and lists both orders in Goiânia.
    TF_MontaCarga goiania;
    goiania.show();
    escolhe(goiania.cbxCidade, "GOIÂNIA");
    escolhe(goiania.cbxRota, "GOIANIA SUL");
    // Another company (or the same one chosen again) takes the route away.
    escolhe(goiania.cbxEmpresa, db.scalar("select NOM_RAZAO_SOCIAL from EMPRESA where COD_EMP = 1"));
    EXPECT_EQ(goiania.cbxRota->currentText(), "");
    pesquisaCarga(goiania);
    EXPECT_EQ(listados(goiania), "1 2");
}

TEST_F(MontaCargaTest, MontaCargaAsksForTheCompanyThenTheVehicle)
{
    pedido(1, 2, "10");
    TF_MontaCarga form;
    form.show();
    EXPECT_EQ(form.edtCodEmp->text(), "1");
    // Delete empties the company, so the first search is refused with an information message. Once
    // the company is chosen again, the missing vehicle is what gets refused.
    press(form.cbxEmpresa, Qt::Key_Delete);
    click(form.btnPesquisar);
    EXPECT_EQ(dialogs.lastMessage(), "Digite uma empresa valida...");
    EXPECT_EQ(dialogs.last()->icon, ui::Icon::Information);
    EXPECT_EQ(QApplication::focusWidget(), form.edtCodEmp);
    escolhe(form.cbxEmpresa, db.scalar("select NOM_RAZAO_SOCIAL from EMPRESA where COD_EMP = 1"));
    click(form.btnPesquisar);
    EXPECT_EQ(dialogs.lastMessage(), "Digite um veiculo valido...");
    EXPECT_EQ(QApplication::focusWidget(), form.cbxVeiculo);
    // Neither refused search opens a list ("-") or draws a load number.
    EXPECT_EQ(listados(form), "-");
    EXPECT_EQ(form.edtNumero->text(), "");
}

TEST_F(MontaCargaTest, MontaCargaAddsUpTheMarkedOrdersTheOthersAndTheWholeList)
{
    // The fifth argument sets each order's weight, and the whole list's weight shows as 5,234,
    // which is (1000 + 2500 + 1234 + 500) / 1000. The sixth sets the volume, and order 3's empty
    // volume counts as zero, so the volume is 6,000 in all.
    pedido(1, 2, "100", 1000, "1");
    pedido(2, 3, "50", 2500, "2");
    pedido(3, 8, "25", 1234, "");
    pedido(4, 9, "25", 500, "3");
    TF_MontaCarga form;
    pesquisaCarga(form);
    // Whole list: the values 100 + 50 + 25 + 25 give 200,00.
    EXPECT_EQ(totais(form.edtVlrTotal, form.edtPesoTotal, form.edtVolumeTotal), "200,00 / 5,234 / 6,000");
    EXPECT_EQ(montado(form), "0,00 / 0,000 / 0,000");
    EXPECT_FALSE(form.btnGravar->isEnabled());

    struct Passo
    {
        const char* acao;
        std::function<void()> faz;
        const char* marcados;
        const char* montado;
        const char* aMontar;
    };
    const Passo passos[] = {
        {"Space on 1, 2 and 3",
         [&] {
             for (int p : {1, 2, 3})
                 teclaNoPedido(form, p);
         },
         "1* 2* 3* 4", "175,00 / 4,734 / 3,000", "25,00 / 0,500 / 3,000"},
        {"Inverter seleção", [&] { form.InverterSelecao->trigger(); }, "1 2 3 4*", "25,00 / 0,500 / 3,000",
         "175,00 / 4,734 / 3,000"},
        {"Selecionar todos", [&] { form.SelecionarTodos->trigger(); }, "1* 2* 3* 4*",
         "200,00 / 5,234 / 6,000", "0,00 / 0,000 / 0,000"},
        {"Space on 4 again", [&] { teclaNoPedido(form, 4); }, "1* 2* 3* 4", "175,00 / 4,734 / 3,000",
         "25,00 / 0,500 / 3,000"},
        {"Retirar seleção de todos", [&] { form.RetirarSelecao->trigger(); }, "1 2 3 4",
         "0,00 / 0,000 / 0,000", "200,00 / 5,234 / 6,000"},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.acao);
        // Each step starts with order 2 as the current row, so the check below can see whether a
        // bulk command returns to that row.
        form.Lista().locate("COD_PEDIDO", {2});
        p.faz();
        EXPECT_EQ(listados(form), p.marcados);
        EXPECT_EQ(montado(form), p.montado);
        EXPECT_EQ(aMontar(form), p.aMontar);
        // Saving is on exactly when the marked totals are not all zero.
        EXPECT_EQ(form.btnGravar->isEnabled(), QString(p.montado) != "0,00 / 0,000 / 0,000");
        if (!QString(p.acao).startsWith("Space")) { // a bulk command goes back to the row it left
            EXPECT_EQ(form.Lista().field("COD_PEDIDO").asInteger(), 2);
        }
    }
}

TEST_F(MontaCargaTest, MontaCargaSavesTheMarkedOrdersWithTheVehicleAndClears)
{
    // The fourth order's amount is typed with a decimal point.
    pedido(1, 2, "100");
    pedido(2, 3, "50");
    pedido(3, 8, "25");
    pedido(4, 20, "12.5");
    TF_MontaCarga form;
    pesquisaCarga(form, "MERCEDES-BENZ ACCELO 815");
    const QString numero = form.edtNumero->text();
    for (int p : {1, 3, 4})
        teclaNoPedido(form, p);
    // The picture is taken with orders 1, 3 and 4 marked, before F7 saves.
    EXPECT_TRUE(savePicture(form, "monta_carga.png"));
    press(form, Qt::Key_F7);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    for (int p : {1, 3, 4})
        EXPECT_EQ(carga(p), numero + " KDJ-4521|" + numero + " KDJ-4521|" + numero) << p;
    EXPECT_EQ(carga(2), "0 -|0 -|0");
    // Cleared: no list, a new record of company 1, the focus on the company.
    EXPECT_EQ(listados(form), "-");
    EXPECT_FALSE(form.grdPedidos->isEnabled());
    EXPECT_EQ(form.edtCodEmp->text(), "1");
    EXPECT_EQ(form.edtNumero->text(), "");
    EXPECT_EQ(form.cbxVeiculo->currentText(), "");
    EXPECT_EQ(QApplication::focusWidget(), form.edtCodEmp);
    EXPECT_EQ(montado(form), " /  / ");
    // F7 with no list does nothing.
    press(form, Qt::Key_F7);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(MontaCargaTest, MontaCargaKeepsTheListAndMarksWhenTheDatabaseRefusesTheSave)
{
    pedido(1, 2, "100");
    pedido(2, 3, "50");
    pedido(3, 8, "25");
    db::Connection& cn = db.connection();
    cn.execute("create exception E_TESTE 'carga bloqueada'");
    // The trigger rejects only order 3 getting a load. Orders 1 and 2 must also stay with no load,
    // so the save writes all or nothing.
    cn.execute("create trigger TESTE_TERCEIRO for PEDIDO_CAB before update as begin "
               "if (new.COD_PEDIDO = 3 and new.COD_CARGA > 0) then exception E_TESTE; end");
    TF_MontaCarga form;
    pesquisaCarga(form);
    for (int p : {1, 2, 3})
        teclaNoPedido(form, p);
    press(form, Qt::Key_F7);
    EXPECT_TRUE(dialogs.lastMessage().contains("carga bloqueada")) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(dialogs.last()->icon, ui::Icon::Error);
    for (int p : {1, 2, 3})
        EXPECT_EQ(carga(p), "0 -|0 -|0") << p;
    EXPECT_EQ(listados(form), "1* 2* 3*");
    // The marks and totals survive the refusal: 100 + 50 + 25 = 175,00, with three orders of
    // weight 1 and volume 1.
    EXPECT_EQ(montado(form), "175,00 / 3,000 / 3,000");

    cn.execute("drop trigger TESTE_TERCEIRO");
    // The retry uses the number drawn at the search, because the refused save did not draw a new
    // one.
    const QString numero = form.edtNumero->text();
    press(form, Qt::Key_F7);
    for (int p : {1, 2, 3})
        EXPECT_EQ(carga(p), numero + " KDJ-4521|" + numero + " KDJ-4521|" + numero) << p;
    EXPECT_EQ(listados(form), "-");
}

TEST_F(MontaCargaTest, MontaCargaRefusesAnOrderAnotherWorkstationTookAndReadsTheListAgain)
{
    for (int p = 4; p <= 6; ++p)
        pedido(p, 2, "10");
    TF_MontaCarga form;
    pesquisaCarga(form);
    teclaNoPedido(form, 4);
    teclaNoPedido(form, 5);
    // Order 5 is placed in load 77 after it was marked here, as another workstation would do
    // before this F7.
    poeNaCarga({5}, 77, "OGA-1207");
    press(form, Qt::Key_F7);
    EXPECT_EQ(dialogs.lastMessage(),
              "Pedido(s) 5 já está(ão) em outra carga ou não está(ão) mais em aberto.\rNada foi gravado.");
    EXPECT_EQ(carga(4), "0 -|0 -|0");
    EXPECT_EQ(carga(5), "77 OGA-1207|77 OGA-1207|77");
    // After the refusal the list is read again. Order 5 is gone, order 4 keeps its mark and order
    // 6 stays unmarked, so the totals are order 4's alone.
    EXPECT_EQ(listados(form), "4* 6");
    EXPECT_EQ(montado(form), "10,00 / 1,000 / 1,000");
    const QString numero = form.edtNumero->text();
    // The second F7 saves only order 4. Order 6 was never marked, so it gets no load.
    press(form, Qt::Key_F7);
    EXPECT_EQ(carga(4), numero + " KDJ-4521|" + numero + " KDJ-4521|" + numero);
    EXPECT_EQ(carga(6), "0 -|0 -|0");
}

// Load 41 is invoiced and load 55 belongs to company 2. In the alteration panel, each refused
// number leaves no list open and the grid off.
TEST_F(MontaCargaTest, MontaCargaAltersOnlyAnExistingLoadOfItsCompanyNotYetInvoiced)
{
    pedido(1, 2, "10");
    poeNaCarga({1}, 40);
    pedido(2, 2, "10");
    poeNaCarga({2}, 41);
    db::Connection& cn = db.connection();
    fatura(2, 41);
    cn.execute(
        "insert into PEDIDO_CAB (COD_EMP, COD_PEDIDO, COD_CLIENTE, DAT_CADASTRO, COD_CARGA) values (2, 9, "
        "2, current_date, 55)");
    TF_MontaCarga form;
    // activate (unlike show) is used before AlterarCarga. The test then checks which panel shows
    // and which box takes the focus.
    activate(form);
    form.AlterarCarga->trigger();
    EXPECT_FALSE(form.grpNova->isVisible());
    EXPECT_TRUE(form.pnlAltera->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form.edtCargaAltera);
    click(form.btnPesquisarAltera);
    EXPECT_EQ(dialogs.lastMessage(), "Digite o nº da carga valida...");
    EXPECT_EQ(QApplication::focusWidget(), form.edtCargaAltera);
    const struct
    {
        const char* numero;
        const char* mensagem;
    } casos[] = {
        {"999", "Código inválido não foi encontrada nenhuma carga!!!"}, // no such load
        {"55", "Código inválido não foi encontrada nenhuma carga!!!"},  // a load of company 2
        {"0", "Código inválido não foi encontrada nenhuma carga!!!"},
        {"41", "Carga já faturada não pode ser alterada."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        // Selecting all first makes the typed number replace the previous case's number.
        form.edtCargaAltera->selectAll();
        type(form.edtCargaAltera, c.numero);
        click(form.btnPesquisarAltera);
        EXPECT_EQ(dialogs.lastMessage(), c.mensagem);
        EXPECT_EQ(listados(form), "-");
        EXPECT_FALSE(form.grdPedidos->isEnabled());
    }
}

TEST_F(MontaCargaTest, MontaCargaAltersALoadKeepingItsPlate)
{
    pedido(1, 2, "10");
    pedido(2, 3, "20");
    pedido(3, 8, "40");
    pedido(4, 9, "80");
    // Load 40 holds orders 1 and 2 with its own plate, and load 50 holds order 4.
    poeNaCarga({1, 2}, 40, "NFG-3390");
    poeNaCarga({4}, 50, "OGA-1207");
    TF_MontaCarga form;
    form.show();
    form.AlterarCarga->trigger();
    type(form.edtCargaAltera, "40");
    click(form.btnPesquisarAltera);
    // Altering load 40 lists its orders marked, plus order 3, which is in no load. Order 4 is in
    // load 50, so it is not listed.
    EXPECT_EQ(listados(form), "1* 2* 3");
    EXPECT_EQ(montado(form), "30,00 / 2,000 / 2,000");
    teclaNoPedido(form, 2);
    teclaNoPedido(form, 3);
    press(form, Qt::Key_F7);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    // Order 3 joins load 40 with the load's own plate, not the plate of a vehicle chosen on the
    // form. Order 2 leaves the load, and load 50 is untouched.
    EXPECT_EQ(carga(1), "40 NFG-3390|40 NFG-3390|40");
    EXPECT_EQ(carga(2), "0 -|0 -|0");
    EXPECT_EQ(carga(3), "40 NFG-3390|40 NFG-3390|40");
    EXPECT_EQ(carga(4), "50 OGA-1207|50 OGA-1207|50");

    // Nothing marked and F7 empties the load.
    form.AlterarCarga->trigger();
    type(form.edtCargaAltera, "40");
    click(form.btnPesquisarAltera);
    EXPECT_EQ(listados(form), "1* 2 3*");
    form.RetirarSelecao->trigger();
    // The save button is off with nothing marked, yet F7 still saves, and every order leaves load
    // 40.
    EXPECT_FALSE(form.btnGravar->isEnabled());
    press(form, Qt::Key_F7);
    for (int p : {1, 2, 3})
        EXPECT_EQ(carga(p), "0 -|0 -|0") << p;
    EXPECT_EQ(carga(4), "50 OGA-1207|50 OGA-1207|50");

    form.NovaCarga->trigger();
    EXPECT_TRUE(form.grpNova->isVisible());
    EXPECT_FALSE(form.pnlAltera->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form.edtCodEmp);
}

namespace {

// The load assembly on a shared server (CadastrosTest::NoServidor).
class MontaCargaNoServidorTest : public MontaCargaTest
{
protected:
    // gtest builds the fixture before it runs SetUp, so the shared server is chosen before the
    // base data is prepared.
    MontaCargaNoServidorTest() { NoServidor(); }
};

} // namespace

TEST_F(MontaCargaNoServidorTest, MontaCargaKeepsTheListAndMarksWhileTheServerIsGoneAndSavesWhenItIsBack)
{
    pedido(1, 2, "100");
    pedido(2, 3, "50");
    TF_MontaCarga form;
    pesquisaCarga(form);
    for (int p : {1, 2})
        teclaNoPedido(form, p);
    const QString numero = form.edtNumero->text();
    // The server is stopped after the search, so the number has already been drawn when F7 tries
    // to save.
    servidor->mata();
    press(form, Qt::Key_F7);
    EXPECT_EQ(dialogs.messages(),
              QStringList{QString::fromUtf8("A conexão com o banco de dados foi perdida.")});
    EXPECT_EQ(listados(form), "1* 2*");

    // The ASSERT stops the test if the server does not come back, and prints the server's output.
    ASSERT_TRUE(servidor->reinicia()) << servidor->saida().toStdString();
    for (int p : {1, 2})
        EXPECT_EQ(carga(p), "0 -|0 -|0") << p;
    // Clearing the dialogs makes the second F7 be judged on its own messages.
    dialogs.clear();
    press(form, Qt::Key_F7);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    // The retry saves with the number drawn before the server went down.
    for (int p : {1, 2})
        EXPECT_EQ(carga(p), numero + " KDJ-4521|" + numero + " KDJ-4521|" + numero) << p;
}
