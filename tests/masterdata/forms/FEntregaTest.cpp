// Delivery routes, vehicles, drivers, equipment and its loans.
#include "CadastrosTeste.h"
#include "masterdata/FComodato.h"
#include "masterdata/FEntregador.h"
#include "masterdata/FEquipamento.h"
#include "masterdata/FRotaEntrega.h"
#include "masterdata/FVeiculo.h"
#include "masterdata/U_DMCadastro.h"

#include <QApplication>
#include <QDate>

using data::State;

// The route form takes its code from the COD_ROTA_ENTREGA counter as soon as F5 starts a row. A
// save without a name only warns and still posts. When the counter can no longer advance, F5 fails
// and the dataset keeps its earlier rows and state.
TEST_F(CadastrosTest, ARouteIsNumberedWhenStartedAndSavedWithoutANameAfterTheWarning)
{
    TF_RotaEntrega form;
    activate(form);
    // contador reads the counter's current value, so the code that F5 hands out is expected one
    // higher. For example, a counter at 12 gives route 13.
    const int codigo = contador("COD_ROTA_ENTREGA") + 1;
    press(form, Qt::Key_F5);
    EXPECT_EQ(form.edtCodigo->text(), QString::number(codigo));
    EXPECT_EQ(form.edtEmpresa->text(), "1");
    // With the name empty, F7 shows exactly one warning and the dataset still returns to Browse,
    // so the row is stored with a null name.
    press(form, Qt::Key_F7);
    EXPECT_EQ(dialogs.messages(), QStringList{"É necessário preenchimento de todos os dados"});
    EXPECT_EQ(DMCadastro->CdsRotaEntrega.state(), State::Browse);
    // coalesce turns the null DES_ROTA into '-', so "1/-" proves that company 1 and no name were
    // saved.
    EXPECT_EQ(db.scalar("select COD_EMP || '/' || coalesce(DES_ROTA, '-') from ROTA_ENTREGA "
                        "where COD_ROTA_ENTREGA = :C",
                        {codigo}),
              "1/-");

    // A counter that fails leaves no new route.
    db.connection().execute(
        "update CONTROLE_NUM set VLR_CODIGO = 2147483647 where DES_CODIGO = 'COD_ROTA_ENTREGA'");
    // The row count is read before the failing F5 so the test can show that no half-started row
    // was appended.
    const int linhas = DMCadastro->CdsRotaEntrega.recordCount();
    press(form, Qt::Key_F5);
    // VLR_CODIGO was set to the largest 32-bit integer, so the next code cannot be produced. The
    // message is printed if the check fails.
    EXPECT_TRUE(dialogs.lastMessage().contains("overflow")) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(DMCadastro->CdsRotaEntrega.state(), State::Browse);
    EXPECT_EQ(DMCadastro->CdsRotaEntrega.recordCount(), linhas);
}

// The plate is typed through its mask, the status radios are required in a fixed order, and a save
// with a partial plate is refused without leaving the insert.
TEST_F(CadastrosTest, AVehiclePlateIsTypedInCapitalsWithItsDashAndMustBeWhole)
{
    TF_Veiculo form;
    form.resize(500, 600);
    activate(form);
    press(form, Qt::Key_F5);
    // digitaComMascara types through the edit mask. The lower-case letters come out in capitals
    // and the mask adds the dash.
    digitaComMascara(form.edtPlaca, "abc1234");
    EXPECT_EQ(form.edtPlaca->text(), "ABC-1234");
    // The description is typed in lower case. The query below expects it back in capitals, so the
    // save upper-cases it.
    type(form.edtDescricao, "iveco daily");
    // The three status groups are listed in the order the save asks for them. Each comes with the
    // value it is finally stored as, which the query below reads back as "SNS", and the warning
    // tied to it.
    exigeEmOrdem(form, DMCadastro->CdsVeiculo,
                 {{"STA_LIBERADO", "S", "Por favor!!!\rMarque Status liberado"},
                  {"STA_BAU", "N", "Por favor!!!\rMarque Status bau"},
                  {"STA_PROPRIO", "S", "Por favor!!!\rMarque Status proprio"}});
    EXPECT_EQ(db.scalar("select DES_VEICULO || STA_LIBERADO || STA_BAU || STA_PROPRIO from VEICULO "
                        "where COD_PLACA = 'ABC-1234'"),
              "IVECO DAILYSNS");

    // In the second row every radio is marked, so the short plate is the only thing left for the
    // save to refuse.
    press(form, Qt::Key_F5);
    digitaComMascara(form.edtPlaca, "xyz12");
    marca(form.rdgLiberado, 0);
    marca(form.rdgBau, 0);
    marca(form.rdgProprio, 0);
    dialogs.clear();
    press(form, Qt::Key_F7);
    // The message quotes the plate as the mask shows it, "XYZ-12", not the raw keys typed.
    EXPECT_EQ(dialogs.lastMessage(),
              "O campo 'COD_PLACA' deve ter a placa completa: 3 letras, traço e 4 dígitos "
              "(XYZ-12).");
    // Focus goes back to the plate and the row stays in Insert, so the user can finish the plate
    // and save again.
    EXPECT_EQ(QApplication::focusWidget(), form.edtPlaca);
    EXPECT_EQ(DMCadastro->CdsVeiculo.state(), State::Insert);
    // No row with the partial plate reached the table.
    EXPECT_EQ(db.count("VEICULO", "COD_PLACA starting with 'XYZ'"), 0);
    // F8 cancels the pending insert so it does not outlive the test.
    press(form, Qt::Key_F8);
}

// A licence dated yesterday is refused and one dated today is accepted. The same check also blocks
// an unrelated edit of an existing driver whose stored date has already passed.
TEST_F(CadastrosTest, ADriversLicenceMayExpireTodayButNotBefore)
{
    data::ClientDataSet& entregadores = DMCadastro->CdsEntregador;
    // The same text is expected for the new driver and for the old one, so it is built once.
    const QString vencido = QString::fromUtf8("Data de vencimento inválida.\rData menor que a data do dia.");
    TF_Entregador form;
    form.resize(500, 700);
    activate(form);
    const int codigo = contador("COD_ENTREGADOR") + 1;
    press(form, Qt::Key_F5);
    EXPECT_EQ(form.edtCodigo->text(), QString::number(codigo));
    // The third-party radio starts on its first item, which the query below finds stored as 'S' in
    // TIP_TERCEIRO.
    EXPECT_EQ(form.rdgTerceiro->itemIndex(), 0);
    type(form.edtNome, "marcos vinicius");
    // Letters typed into the licence field are dropped and only the digits are kept.
    type(form.edtCnh, "12a345b678c901"); // digits only
    EXPECT_EQ(form.edtCnh->text(), "12345678901");
    // The date is formatted in the mask's ddMMyyyy order, one day before today, so the save must
    // refuse it.
    digitaComMascara(form.edtVencimentoCnh, QDate::currentDate().addDays(-1).toString("ddMMyyyy"));
    digitaComMascara(form.edtFone, "6232015000");
    digitaComMascara(form.edtCelular, "62999990000");
    form.cbxVeiculo->choose(form.cbxVeiculo->findText("FORD CARGO 816"));
    type(form.edtComissao, "2");
    press(form, Qt::Key_F7);
    EXPECT_EQ(dialogs.lastMessage(), vencido);
    // This refusal shows a message box with no icon.
    EXPECT_EQ(dialogs.last()->icon, ui::Icon::None);
    EXPECT_EQ(QApplication::focusWidget(), form.edtVencimentoCnh);
    EXPECT_EQ(entregadores.state(), State::Insert);
    // digitaSobre types over the previous date. Today is the first day the save accepts.
    digitaSobre(form.edtVencimentoCnh, QDate::currentDate().toString("ddMMyyyy"));
    dialogs.clear();
    press(form, Qt::Key_F7);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    // The mobile number typed as bare digits is stored with the mask's punctuation, and the plate
    // comes from the vehicle chosen in the combo.
    EXPECT_EQ(db.scalar("select COD_CNH || '/' || COD_PLACA || '/' || TIP_TERCEIRO || '/' || DES_CELULAR "
                        "from ENTREGADOR where COD_ENTREGADOR = :C",
                        {codigo}),
              "12345678901/OGA-1207/S/(62)99999-0000");

    // An old driver whose licence expired since cannot be saved until the date is put right.
    db.connection().execute(
        "update ENTREGADOR set DAT_VENCIMENTO_CNH = '2020-01-31', DES_FONE = '(62)3201-4000' "
        "where COD_ENTREGADOR = 2");
    // refresh rereads the rows so the expiry date written straight to the database is seen before
    // locate moves to driver 2.
    entregadores.refresh();
    ASSERT_TRUE(entregadores.locate("COD_ENTREGADOR", {2}));
    // Only the commission is changed, yet the save still checks the stored expiry date.
    press(form, Qt::Key_F6);
    digitaSobre(form.edtComissao, "3");
    dialogs.clear();
    press(form, Qt::Key_F7);
    EXPECT_EQ(dialogs.lastMessage(), vencido);
    // F8 drops the refused edit, and the database keeps the stored 1.500 rather than the typed 3.
    press(form, Qt::Key_F8);
    EXPECT_EQ(db.scalar("select PER_COMISSAO_FRETE from ENTREGADOR where COD_ENTREGADOR = 2"), "1.500");
}

// A new item gets the next COD_EQUIPAMENTO, company 1 and today's registration date. The company
// edit follows whichever row is current.
TEST_F(CadastrosTest, EquipmentStartsInCompanyOneRegisteredTodayAndShowsItsOwnCompany)
{
    // A company-2 row is written straight to the database so the test can later check that the
    // company edit shows the row's own company.
    db.connection().execute("insert into EQUIPAMENTO (COD_EMP, COD_EQUIPAMENTO, DESCRICAO) "
                            "values (2, 900, 'FREEZER DA OUTRA EMPRESA')");
    TF_Equipamento form;
    form.resize(500, 600);
    activate(form);
    EXPECT_EQ(form.DBGrdConsulta->columnTitle(0), "Cód. Equip.");
    EXPECT_EQ(form.DBGrdConsulta->columnTitle(1), "Descrição");
    const int codigo = contador("COD_EQUIPAMENTO") + 1;
    press(form, Qt::Key_F5);
    EXPECT_EQ(form.edtCodigo->text(), QString::number(codigo));
    EXPECT_EQ(form.edtEmpresa->text(), "1");
    // Here a missing description blocks the save with a message that names the field.
    press(form, Qt::Key_F7);
    EXPECT_EQ(dialogs.lastMessage(), "Por favor!!!\rDigite dados do campo - DESCRICAO");
    type(form.edtDescricao, "expositor vertical");
    type(form.edtNumSerie, "ev-2291");
    digitaComMascara(form.edtDataCompra, "05012026");
    // The value is typed with a decimal comma and is stored as 3450.90.
    type(form.edtValorCompra, "3450,90");
    press(form, Qt::Key_F7);
    // iif compares DATA_CADASTRO with current_date so the expected text holds on any run date. The
    // serial number comes back in capitals.
    EXPECT_EQ(
        db.scalar("select COD_EMP || '/' || DESCRICAO || '/' || NUM_SERIE || '/' || DATA_COMPRA || '/' || "
                  "VL_COMPRA || '/' || iif(DATA_CADASTRO = current_date, 'hoje', DATA_CADASTRO) "
                  "from EQUIPAMENTO where COD_EQUIPAMENTO = :C",
                  {codigo}),
        "1/EXPOSITOR VERTICAL/EV-2291/2026-01-05/3450.90/hoje");
    // Moving to the company-2 row makes the company edit show 2, not the company a new row starts
    // with.
    ASSERT_TRUE(DMCadastro->cdsEquipamento.locate("COD_EQUIPAMENTO", {900}));
    EXPECT_EQ(form.edtEmpresa->text(), "2");
}

// A loan requires its ATIVO flag first and then its company. The code edits show the loan's own
// client and equipment even after the lookup datasets move.
TEST_F(CadastrosTest, ALoanNeedsItsStatusAndCompanyAndShowsItsOwnCodes)
{
    // list() snapshots every client's code and company. The snapshot is compared at the end to
    // show that saving a loan changed no client.
    const QString clientes = db.scalar("select list(COD_CLIENTE || COD_EMP) from CLIENTE");
    TF_Comodato form;
    form.resize(500, 600);
    activate(form);
    press(form, Qt::Key_F5);
    EXPECT_TRUE(form.edtEmpresa->text().isEmpty()) << "the company is chosen, not given";
    // The client is picked by the name read from the database for code 4, so the test does not
    // depend on the demo text.
    form.cbxCliente->choose(form.cbxCliente->findText(db.scalar("select NOM_RAZAO_SOCIAL from CLIENTE "
                                                                "where COD_CLIENTE = 4")));
    form.cbxEquipamento->choose(form.cbxEquipamento->findText("EXPOSITOR VERTICAL DE BEBIDAS 570L"));
    // Choosing in each combo fills the matching code edit.
    EXPECT_EQ(form.edtCliente->text(), "4");
    EXPECT_EQ(form.edtEquipamento->text(), "3");
    digitaComMascara(form.edtDataComodato, "01122026");
    // The save checks ATIVO before the company: the first F7 complains about ATIVO only, and the
    // second about COD_EMP.
    press(form, Qt::Key_F7);
    EXPECT_EQ(dialogs.lastMessage(), "Por favor!!!\rMarque ATIVO");
    marca(form.rdgAtivo, 0);
    press(form, Qt::Key_F7);
    EXPECT_EQ(dialogs.lastMessage(), "O campo 'COD_EMP' deve ser preenchido");
    EXPECT_EQ(DMCadastro->cdsComodato.state(), State::Insert);
    // Choosing the first company item fills the company edit with 1.
    form.cbxEmpresa->choose(0);
    EXPECT_EQ(form.edtEmpresa->text(), "1");
    dialogs.clear();
    press(form, Qt::Key_F7);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(
        db.scalar("select COD_EMP || '/' || COD_CLIENTE || '/' || COD_EQUIPAMENTO || '/' || DATA_COMODATO || "
                  "'/' || ATIVO || '/' || iif(DATA_CADASTRO = current_date, 'hoje', DATA_CADASTRO) "
                  "from COMODATO where COD_CLIENTE = 4"),
        "1/4/3/2026-12-01/S/hoje");
    // The lists move with their lookups; the codes shown stay the loan's, and no client changed.
    DMCadastro->CdsCliente.first();
    DMCadastro->cdsEquipamento.first();
    EXPECT_EQ(form.edtCliente->text(), "4");
    EXPECT_EQ(form.edtEquipamento->text(), "3");
    EXPECT_EQ(db.scalar("select list(COD_CLIENTE || COD_EMP) from CLIENTE"), clientes);
}
