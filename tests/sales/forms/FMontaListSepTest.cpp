// The picking list as the user drives it: the order marked takes its lots at once, the list is saved
// as a load, and the day's allocations are printed.
#include "sales/FMontaListSep.h"
#include "MontaCargaTeste.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"

#include <QApplication>

namespace {

void pesquisaLista(TF_MontaListSep& form, const QString& empresa)
{
    form.show();
    escolhe(form.cbxEmpresa, empresa);
    escolhe(form.cbxVeiculo, "FORD CARGO 816");
    click(form.btnPesquisar);
}

} // namespace

TEST_F(MontaCargaTest, MontaListSepStartsWithoutACompanyAndAsksForItThenTheVehicle)
{
    TF_MontaListSep form;
    form.show();
    EXPECT_EQ(form.edtCodEmp->text(), "");
    EXPECT_TRUE(form.BitBtn4->isVisible());
    click(form.btnPesquisar);
    EXPECT_EQ(dialogs.lastMessage(), "Digite uma empresa valida...");
    EXPECT_EQ(QApplication::focusWidget(), form.edtCodEmp);
    escolhe(form.cbxEmpresa, db.scalar("select NOM_RAZAO_SOCIAL from EMPRESA where COD_EMP = 1"));
    EXPECT_FALSE(DMCadastro->CdsRotaEntrega.isFiltered()); // the company does not narrow the routes
    click(form.btnPesquisar);
    EXPECT_EQ(dialogs.lastMessage(), "Digite um veiculo valido...");
    EXPECT_EQ(QApplication::focusWidget(), form.cbxVeiculo);
}

TEST_F(MontaCargaTest, MontaListSepAllocatesLotsToEachOrderAsItIsMarked)
{
    lotes(25, {{"L1", "2025-01-10", 30}});
    pedidoLotes(1, {{25, 1, 10, 10}});
    pedidoLotes(2, {{25, 1, 5, 5}});
    pedidoLotes(3, {{7, 1, 1, 1}}); // a product without lots
    TF_MontaListSep form;
    pesquisaLista(form, db.scalar("select NOM_RAZAO_SOCIAL from EMPRESA where COD_EMP = 1"));
    EXPECT_EQ(form.grdPedidos->columnTitle(2), "Sit.");
    EXPECT_EQ(listados(form), "1 2 3");
    const QString lista = form.edtNumero->text();

    // Space marks order 1 and its lots are taken at once; "Sit." shows it.
    teclaNoPedido(form, 1);
    EXPECT_EQ(alocado(1), "L1=10");
    EXPECT_EQ(form.Lista().field("SIT_MONTAGEM").asString(), "S");
    EXPECT_EQ(db.scalar("select SIT_MONTAGEM from PEDIDO_CAB where COD_PEDIDO = 1"), "S");
    const int numero = contador("NUM_TRANS_SAI");

    struct Tecla
    {
        const char* o_que;
        int pedido;
        int tecla;
        int execucoes; // allocation runs, each drawing a number
        const char* alocado;
    };
    const Tecla teclas[] = {
        {"an arrow over the served order 1 runs again for nothing", 1, Qt::Key_Right, 1, "L1=10"},
        {"an arrow over the unmarked order 2 runs nothing", 2, Qt::Key_Right, 0, ""},
        {"Space on order 3 runs, but no lot serves it", 3, Qt::Key_Space, 1, ""},
        {"Space unmarking order 1 gives nothing back", 1, Qt::Key_Space, 0, "L1=10"},
    };
    int execucoes = 0;
    for (const Tecla& t : teclas) {
        SCOPED_TRACE(t.o_que);
        teclaNoPedido(form, t.pedido, t.tecla);
        execucoes += t.execucoes;
        EXPECT_EQ(contador("NUM_TRANS_SAI"), numero + execucoes);
        EXPECT_EQ(alocado(t.pedido), t.alocado);
    }
    EXPECT_EQ(listados(form), "1 2 3*");
    EXPECT_EQ(db.scalar("select coalesce(SIT_MONTAGEM, '-') from PEDIDO_CAB where COD_PEDIDO = 3"), "-");
    EXPECT_EQ(form.Lista().lookup("COD_PEDIDO", {3}, "SIT_MONTAGEM").toString(), "");

    // A run the database refuses is told and leaves the order as it was.
    db::Connection& cn = db.connection();
    cn.execute("create exception E_TESTE 'lote bloqueado'");
    cn.execute(
        "create trigger TESTE_LOTE for PEDIDO_ITEM_LOTE before insert as begin exception E_TESTE; end");
    teclaNoPedido(form, 2);
    EXPECT_TRUE(dialogs.lastMessage().contains("lote bloqueado")) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(alocado(2), "");
    EXPECT_EQ(form.Lista().lookup("COD_PEDIDO", {2}, "SIT_MONTAGEM").toString(), "");
    EXPECT_EQ(listados(form), "1 2* 3*");
    EXPECT_TRUE(savePicture(form, "monta_lista_sep.png"));

    // F7 saves the list as a load.
    press(form, Qt::Key_F7);
    EXPECT_EQ(carga(2), lista + " OGA-1207|" + lista + " OGA-1207|" + lista);
    EXPECT_EQ(carga(1), "0 -|0 -|0");
    EXPECT_EQ(listados(form), "-");
}

TEST_F(MontaCargaTest, MontaListSepSaysSoWhenTheListCannotBePrinted)
{
    DMAcao->actRelListaSep->setHandler({}); // the report action reports that it did not run
    TF_MontaListSep form;
    form.show();
    click(form.btnImprimir);
    EXPECT_EQ(dialogs.lastMessage(), "Erro na impressão da movimentação.");
}
