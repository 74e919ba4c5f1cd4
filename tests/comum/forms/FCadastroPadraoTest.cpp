// The registration form driven as a user drives it: keys, typing, answers; then what the user saw
// and what the database holds.
#include "CadastroTeste.h"
#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "platform/ui/Hint.h"

#include <QApplication>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

using data::State;

// F5 starts a record and shows the next counter value at once; F7 saves it. If the counter row
// holds 7, the code shown is 8.
TEST_F(CadastroTest, ANewRecordShowsItsCodeAtOnceAndIsSavedInUpperCase)
{
    TF_TesteBairro form(*dm);
    form.show();
    const int proximo = contador("COD_BAIRRO") + 1;
    press(form, Qt::Key_F5);
    EXPECT_EQ(form.edtCodigo->text(), QString::number(proximo));
    EXPECT_EQ(QApplication::focusWidget(), form.edtBairro); // the first edit that can be typed in
    type(form.edtBairro, "centro novo");
    press(form, Qt::Key_F7);
    EXPECT_EQ(dm->CdsBairro.state(), State::Browse);
    // Typed in lower case, stored in upper case.
    EXPECT_EQ(db.scalar("select DES_BAIRRO from BAIRRO where COD_BAIRRO = :C", {proximo}), "CENTRO NOVO");
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(CadastroTest, ACancelledNewRecordsNumberIsNotGivenAgain)
{
    TF_TesteBairro form(*dm);
    form.show();
    press(form, Qt::Key_F5);
    const int primeiro = form.edtCodigo->text().toInt();
    press(form, Qt::Key_F8);
    EXPECT_EQ(dm->CdsBairro.state(), State::Browse);
    press(form, Qt::Key_F5);
    // The number drawn by the cancelled record is spent: the counter moved at F5, not at save.
    EXPECT_EQ(form.edtCodigo->text().toInt(), primeiro + 1);
}

TEST_F(CadastroTest, FunctionKeysActAsTheNavigatorButtonsOnlyInTheirState)
{
    struct Case
    {
        const char* what;
        QList<int> keys;
        State state;
    };
    // Insert is not among the visible buttons, yet F5 still inserts. F7 and F8 do nothing while
    // browsing, F5 does nothing while editing and F6 does nothing while inserting.
    const Case cases[] = {
        {"F5 with the insert button hidden", {Qt::Key_F5}, State::Insert},
        {"F7 while browsing", {Qt::Key_F7}, State::Browse},
        {"F8 while browsing", {Qt::Key_F8}, State::Browse},
        {"F6", {Qt::Key_F6}, State::Edit},
        {"F5 while editing", {Qt::Key_F6, Qt::Key_F5}, State::Edit},
        {"F6 while inserting", {Qt::Key_F5, Qt::Key_F6}, State::Insert},
        {"F8 after F5", {Qt::Key_F5, Qt::Key_F8}, State::Browse},
    };
    const int linhas = db.count("BAIRRO");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new form for each case, over the same module.
        TF_TesteBairro form(*dm);
        using B = ui::DBNavigator;
        form.DBNavigator1->setVisibleButtons(
            {B::First, B::Prior, B::Next, B::Last, B::Edit, B::Post, B::Cancel});
        form.show();
        for (int key : c.keys)
            press(form, key, Qt::ShiftModifier); // modifiers make no difference
        EXPECT_EQ(dm->CdsBairro.state(), c.state);
        // The client dataset is shared by every form of the loop, so each case leaves it browsing.
        dm->CdsBairro.cancel();
    }
    EXPECT_EQ(db.count("BAIRRO"), linhas);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(CadastroTest, TheFunctionKeysLeaveADisabledNavigatorSourceAloneButF2StillSwitches)
{
    TF_TesteBairro form(*dm);
    form.show();
    // With the source disabled, the keys change no state and emit no navigator click.
    form.DBNavigator1->dataSource()->setEnabled(false);
    QSignalSpy cliques(form.DBNavigator1, &ui::DBNavigator::clicked);
    for (int key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8})
        press(form, key);
    EXPECT_EQ(cliques.count(), 0) << "no navigator click runs";
    EXPECT_EQ(dm->CdsBairro.state(), State::Browse);
    // F2 does not go through the navigator, so it still switches to the list tab.
    press(form, Qt::Key_F2);
    EXPECT_EQ(form.PageControl1->currentWidget(), form.Consulta);
}

TEST_F(CadastroTest, F2SwitchesBetweenTheTwoTabsAndTheListHintsTheCellUnderTheMouse)
{
    TF_TesteBairro form(*dm);
    form.show();
    EXPECT_EQ(form.PageControl1->currentWidget(), form.Cadastro);
    press(form, Qt::Key_F2);
    EXPECT_EQ(form.PageControl1->currentWidget(), form.Consulta);
    auto centro = [&form](int column) {
        return form.DBGrdConsulta->visualRect(form.DBGrdConsulta->model()->index(0, column)).center();
    };
    QTest::mouseMove(form.DBGrdConsulta->viewport(), centro(0)); // from another cell: a real move
    QTest::mouseMove(form.DBGrdConsulta->viewport(), centro(1));
    // The hint pairs the column's display label with the text of the cell under the mouse.
    EXPECT_EQ(form.DBGrdConsulta->toolTip(), ui::hintText("Descrição bairro: \r  CENTRO"));
    press(form, Qt::Key_F2);
    EXPECT_EQ(form.PageControl1->currentWidget(), form.Cadastro);
}

TEST_F(CadastroTest, TheCloseQuestionKeepsTheFormOpenOnYesAndDiscardsTheRecordOnNo)
{
    const int linhas = db.count("BAIRRO");
    // Yes keeps the form open with the record still being inserted, for the user to save; No
    // discards it and closes.
    for (const ui::ModalResult answer : {ui::ModalResult::Yes, ui::ModalResult::No}) {
        const bool yes = answer == ui::ModalResult::Yes;
        SCOPED_TRACE(yes ? "Yes" : "No");
        TF_TesteBairro form(*dm);
        form.show();
        press(form, Qt::Key_F5);
        type(form.edtBairro, "vila");
        dialogs.answer(answer);
        // BitBtn4 closes the form; with a record being inserted it first asks whether to save.
        click(form.BitBtn4);
        EXPECT_EQ(dialogs.lastMessage(), "Deseja salvar o registro antes de sair.");
        EXPECT_EQ(form.isVisible(), yes);
        EXPECT_EQ(dm->CdsBairro.state(), yes ? State::Insert : State::Browse);
        // Discards the record the Yes case left, so neither answer stores a row.
        dm->CdsBairro.cancel();
    }
    EXPECT_EQ(db.count("BAIRRO"), linhas);
}

TEST_F(CadastroTest, TheFormsHandlersAreGoneOnceItClosesAndTheModulesAreBack)
{
    int doModulo = 0;
    dm->CdsBairro.beforePost.set([&] { ++doModulo; });
    TF_TesteBairro form(*dm);
    form.show();
    click(form.BitBtn4); // browsing: no question
    EXPECT_FALSE(form.isVisible());
    dm->CdsBairro.insert();
    // The form's insert handler is gone, so no code is numbered.
    EXPECT_TRUE(dm->CdsBairro.field("COD_BAIRRO").isNull());
    dm->CdsBairro.field("COD_BAIRRO").setValue(900);
    dm->CdsBairro.post(); // no name is asked for
    // Only the module's own handler ran, once; the form's name check did not.
    EXPECT_EQ(doModulo, 1);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(CadastroTest, OpeningTheFormShowsEveryRowOfItsSharedDatasets)
{
    dm->CdsBairro.open();
    dm->CdsBairro.setFilter("COD_BAIRRO = 1");
    dm->CdsBairro.setFiltered(true);
    // A row is added behind the dataset's back while it is filtered to one row; showing the form
    // drops the filter and reads again, so row 500 is found.
    db.connection().execute("insert into BAIRRO (COD_BAIRRO, DES_BAIRRO) values (500, 'NOVO')");
    TF_TesteCidade form(*dm);
    TF_TesteBairro bairros(*dm);
    bairros.show();
    EXPECT_FALSE(dm->CdsBairro.isFiltered());
    EXPECT_TRUE(dm->CdsBairro.locate("COD_BAIRRO", {500}));
    // Constructing a form opens nothing; its datasets open when it is shown.
    EXPECT_FALSE(dm->CdsCidade.isActive());
    form.show();
    EXPECT_TRUE(dm->CdsCidade.isActive());
    EXPECT_TRUE(dm->CdsUF.isActive());
}

TEST_F(CadastroTest, AnEmptyEditableCodeIsNumberedAtSaveAndTheChecksAfterItStillRun)
{
    TF_TesteCidade form(*dm);
    form.show();
    const int proximo = contador("COD_CIDADE") + 1;
    press(form, Qt::Key_F5);
    EXPECT_TRUE(dm->CdsCidade.field("COD_CIDADE").isNull());
    // The name check refuses the save, yet the empty code has already been numbered.
    press(form, Qt::Key_F7);
    EXPECT_EQ(dialogs.lastMessage(), "Por favor!!!\rDigite dados do campo - Nome");
    EXPECT_EQ(dialogs.last()->icon, ui::Icon::Information);
    EXPECT_EQ(dm->CdsCidade.field("COD_CIDADE").asInteger(), proximo);
    EXPECT_EQ(QApplication::focusWidget(), form.edtNome);

    type(form.edtNome, "goianira");
    // Now the state's check refuses, and the record stays in insert with focus on the lookup.
    press(form, Qt::Key_F7);
    EXPECT_EQ(dialogs.lastMessage(), "Por favor!!!\rSelecione um registro -   UF");
    EXPECT_EQ(dm->CdsCidade.state(), State::Insert);
    EXPECT_EQ(QApplication::focusWidget(), form.cbxUF);

    form.cbxUF->choose(form.cbxUF->findText("GOIÁS"));
    press(form, Qt::Key_F7);
    EXPECT_EQ(db.scalar("select DES_NOME || ' ' || COD_UF from CIDADE where COD_CIDADE = :C", {proximo}),
              "GOIANIRA GO");
    // The counter advanced once over the three saves.
    EXPECT_EQ(contador("COD_CIDADE"), proximo); // numbered once
}

TEST_F(CadastroTest, ALookupListIsSortedByWhatItShowsAndEnterTakesItsCurrentKey)
{
    TF_TesteCidade form(*dm);
    form.show();
    QStringList primeiros;
    for (dm->CdsUF.first(); primeiros.size() < 4; dm->CdsUF.next())
        primeiros << dm->CdsUF.field("COD_UF").asString();
    // Ordered by the name shown, not by code.
    EXPECT_EQ(primeiros, QStringList({"AC", "AL", "AP", "AM"})); // Acre, Alagoas, Amapá, Amazonas

    press(form, Qt::Key_F5);
    dm->CdsUF.locate("COD_UF", {QString("SC")});
    // Enter takes the key of the lookup dataset's current row, here SC as located before.
    press(form.cbxUF, Qt::Key_Return);
    EXPECT_EQ(dm->CdsCidade.field("COD_UF").asString(), "SC");
    EXPECT_EQ(form.teclasUF, 0) << "the set-up replaced the form's own key handler";
}

TEST_F(CadastroTest, TheSetUpLeavesTheDatasetOfADisabledDataSourceAsItWas)
{
    dm->CdsUF.open();
    dm->CdsUF.setFilter("COD_UF = 'GO'");
    dm->CdsUF.setFiltered(true);
    db.connection().execute("insert into UF (COD_UF, DES_NOM) values ('XX', 'NOVO')");
    TF_TesteCidade form(*dm);
    // A disabled list source is left filtered and not read again, while the form's other sources
    // are still set up.
    form.cbxUF->listSource()->setEnabled(false);
    form.show();
    EXPECT_TRUE(dm->CdsUF.isFiltered()) << "neither unfiltered";
    dm->CdsUF.setFiltered(false);
    EXPECT_FALSE(dm->CdsUF.locate("COD_UF", {QString("XX")})) << "nor read again";
    EXPECT_TRUE(dm->CdsCidade.isActive()) << "the form's other sources are set up";
}

TEST_F(CadastroTest, AnEditOfALookupsColumnRunsNoExitHandlerOfItsOwn)
{
    TF_TesteCidade form(*dm);
    form.show();
    // Activating the window lets the focus moves below send their exit events.
    activate(form);
    // Leaving edtUF, an edit of the lookup's own column, runs no handler; leaving edtPopulacao
    // runs its handler once.
    for (QWidget* w : {form.edtUF, form.edtPopulacao, form.edtNome})
        w->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(form.saidasUF, 0);
    EXPECT_EQ(form.saidasPopulacao, 1);
}

TEST_F(CadastroTest, ARequiredRadioGroupAsksForAChoice)
{
    TF_TesteComprador form(*dm);
    form.show();
    press(form, Qt::Key_F5);
    type(form.edtNome, "ana");
    press(form, Qt::Key_F7);
    EXPECT_EQ(dialogs.lastMessage(), "Por favor!!!\rMarque Situação");
    EXPECT_EQ(dm->CdsComprador.state(), State::Insert);
    // Index 1 is Inativo, stored as N; with the company set at insert, the row reads 1N.
    form.rdgSituacao->setItemIndex(1);
    press(form, Qt::Key_F7);
    EXPECT_EQ(dm->CdsComprador.state(), State::Browse);
    EXPECT_EQ(db.scalar("select COD_EMP || TIP_STA from COMPRADOR where DES_NOM = 'ANA'"), "1N");
}

TEST_F(CadastroTest, PhonesAreStoredWithTheirMaskLiterals)
{
    TF_TesteComprador form(*dm);
    form.show();
    // The phone mask keeps its literals in the stored value: typed 6232345678 is saved as
    // (62)3234-5678.
    EXPECT_EQ(dm->CdsComprador.field("DES_FONE").editMask(), "(99)9999-9999;1;");
    press(form, Qt::Key_F5);
    const QString codigo = form.edtCodigo->text();
    type(form.edtNome, "ana");
    form.rdgSituacao->setItemIndex(0);
    // The home number is typed as 10 digits, the mobile as 11.
    for (auto [edt, digitos] : {std::pair{form.edtFone, "6232345678"}, {form.edtCelular, "62981234567"}}) {
        edt->setFocus(Qt::TabFocusReason); // tabbing in puts the cursor on the mask's first blank
        type(edt, digitos);
    }
    press(form, Qt::Key_F7);
    EXPECT_EQ(
        db.scalar("select DES_FONE || ' ' || DES_CELULAR from COMPRADOR where COD_COMPRADOR = :C", {codigo}),
        "(62)3234-5678 (62)98123-4567");
}

TEST_F(CadastroTest, ACounterFailureIsShownAndLeavesNoNewRecord)
{
    TF_TesteBairro form(*dm);
    form.show();
    // Closing the principal connection makes the counter fail when F5 draws a number.
    DMPrincipal->SQLCnctnPrincipal.close();
    press(form, Qt::Key_F5);
    EXPECT_EQ(dm->CdsBairro.state(), State::Browse);
    // ASSERT stops the test before the next line could dereference a missing dialog.
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_EQ(dialogs.last()->icon, ui::Icon::Error);
}

TEST_F(CadastroTest, EachOpeningMethodRunsItsAction)
{
    DMAcao = std::make_unique<TDMAcao>();
    QStringList executadas;
    for (ui::Action* acao : DMAcao->ActLstAcao.actions())
        acao->setHandler([&executadas, acao] { executadas << acao->name(); });
    using F = TF_CadastroPadrao;
    const std::pair<void (F::*)(), const char*> casos[] = {
        {&F::AbreBairro, "actBairro"},
        {&F::AbreCidade, "actCidade"},
        {&F::AbreUF, "actUF"},
        {&F::AbreTipoCliente, "actTipoCliente"},
        {&F::AbreEmbalagem, "actEmbalagem"},
        {&F::AbreLinhaProduto, "actLinhaProduto"},
        {&F::AbreGerente, "actGerente"},
        {&F::AbreComprador, "actComprador"},
        {&F::AbreTabelaPreco, "actTabelaPreco"},
        {&F::AbrePrazoTabela, "actPrazoTabela"},
        {&F::AbreGeraTabelaVenda, "actGeraTabelaVenda"},
        {&F::AbreCliente, "actCliente"},
        {&F::AbreVendedor, "actVendedor"},
        {&F::AbreBanco, "actBanco"},
        {&F::AbreAgencia, "actAgencia"},
        {&F::AbreConProduto, "actConProduto"},
        {&F::AbrePrazoCondicaoPagamento, "actPrazoCondicaoPagamento"},
        {&F::AbreConProdutoTabelaVenda, "actConProdutoTabelaVenda"}};
    TF_TesteBairro form(*dm);
    for (const auto& [abre, acao] : casos) {
        (form.*abre)();
        // Each opening method triggers exactly one action, the one paired with it.
        EXPECT_EQ(executadas, QStringList{acao});
        executadas.clear();
    }
    TF_TesteCidade cidades(*dm);
    cidades.mnuEstado->trigger(); // the form's "&Auxiliares" menu
    EXPECT_EQ(executadas, QStringList{"actUF"});
    // Reset the global so later tests start without an action module.
    DMAcao.reset();
}

namespace {

// CIDADE on two tab pages: the name on the first, the state on the second.
class TF_TesteCidadeAbas : public TF_CadastroPadrao
{
public:
    // Both tab panels share the bound data source, so edits on either page belong to the same
    // record.
    explicit TF_TesteCidadeAbas(TDMTeste& dm) : m_dm(dm)
    {
        auto* campos = bind(dm.CdsCidade);
        abas = new QTabWidget;
        campos->addRow({}, abas);
        auto* primeira = new ui::FieldPanel(campos->dataSource());
        auto* segunda = new ui::FieldPanel(campos->dataSource());
        abas->addTab(primeira, "&Geral");
        abas->addTab(segunda, "&Estado");
        edtNome = primeira->addEdit("DES_NOME", "Nome").tag(1);
        cbxUF = segunda->addLookup("COD_UF", source(dm.CdsUF), "COD_UF", "DES_NOM", "UF").tag(1);
    }
    QTabWidget* abas;
    ui::DBEdit* edtNome;
    ui::DBLookupComboBox* cbxUF;

protected:
    void FormShow() override
    {
        // The save check is installed when shown, as in the other forms.
        install(m_dm.CdsCidade.beforePost, [this] { CadastroAntesGravar(); });
        TF_CadastroPadrao::FormShow();
    }
    TDMTeste& m_dm;
};

} // namespace

TEST_F(CadastroTest, TheChecksWalkTheControlsInTheOrderTheyWereMadeWhicheverTabIsInFront)
{
    TF_TesteCidadeAbas form(*dm);
    form.resize(400, 300);
    activate(form);
    dm->CdsCidade.insert();
    // A page brought forward moves to the end of its parent's children: the first page, back in
    // front, now comes after the second in the widget tree.
    form.abas->setCurrentIndex(1);
    form.abas->setCurrentIndex(0);
    press(form, Qt::Key_F7);
    // The first tab's name is reported, though its page now comes after the second in the widget
    // tree.
    EXPECT_EQ(dialogs.lastMessage(), "Por favor!!!\rDigite dados do campo - Nome");
    EXPECT_EQ(QApplication::focusWidget(), form.edtNome);
    dm->CdsCidade.cancel();
}

// Written through the system's hook, a save the database refuses loses nothing typed: the user is
// told which key or field, and the record is still being inserted as typed, to be mended.
TEST_F(CadastroTest, ASaveTheDatabaseRefusesKeepsTheRecordAsTyped)
{
    DMAcao = std::make_unique<TDMAcao>();
    // Resets the global action module at scope exit, also when an assertion returns early.
    const auto semAcao = qScopeGuard([] { DMAcao.reset(); });
    // Installs the system's handling of refused saves on the test module.
    DMAcao->ConfiguraDataModule(*dm);
    // The check constraint gives the database a rule to refuse.
    db.connection().execute(
        "alter table CIDADE add constraint CK_CIDADE_POPULACAO check (VLR_POPULACAO >= 0)");
    struct Caso
    {
        const char* oQue;
        const char* codigo;
        const char* populacao;
        QString mensagem;
    };
    // Code 1 is already taken; 3000000000 and 100000000000000000 exceed the column; -5 breaks the
    // check.
    const Caso casos[] = {
        {"a code taken", "1", "10", QString::fromUtf8("Já existe um registro com esta chave: COD_CIDADE 1.")},
        {"too large", "9001", "3000000000", "O valor de VLR_POPULACAO excede o limite da coluna."},
        // Shown as typed, not as "1E17".
        {"far too large", "9004", "100000000000000000",
         "O valor de VLR_POPULACAO excede o limite da coluna."},
        {"a rule", "9002", "-5",
         QString::fromUtf8("O valor de VLR_POPULACAO não atende à regra CK_CIDADE_POPULACAO.")},
    };
    TF_TesteCidade form(*dm);
    form.show();
    const int cidades = db.count("CIDADE");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.oQue);
        dialogs.clear();
        press(form, Qt::Key_F5);
        type(form.edtCodigo, c.codigo);
        type(form.edtNome, "nova cidade");
        // The state is chosen by the name shown in the list.
        form.cbxUF->choose(form.cbxUF->findText("GOIÁS"));
        type(form.edtPopulacao, c.populacao);
        press(form, Qt::Key_F7);
        // Exactly one message per refusal, since the list is cleared at the start of each case.
        EXPECT_EQ(dialogs.messages(), QStringList{c.mensagem});
        EXPECT_EQ(dialogs.last()->icon, ui::Icon::Error);
        EXPECT_EQ(dm->CdsCidade.state(), State::Insert);
        EXPECT_EQ(form.edtCodigo->text(), c.codigo);
        EXPECT_EQ(form.edtNome->text(), "NOVA CIDADE");
        // Everything typed is still in the controls, the name in upper case.
        EXPECT_EQ(form.edtPopulacao->text(), c.populacao);
        EXPECT_EQ(db.count("CIDADE"), cidades);
        // F8 drops the refused record before the next case.
        press(form, Qt::Key_F8);
    }
    // Mended, it is stored.
    dialogs.clear();
    press(form, Qt::Key_F5);
    type(form.edtCodigo, "9003");
    type(form.edtNome, "nova cidade");
    form.cbxUF->choose(form.cbxUF->findText("GOIÁS"));
    type(form.edtPopulacao, "-5");
    press(form, Qt::Key_F7);
    // Replaces the refused -5 in place, keeping the rest of the record as typed.
    typeOver(form.edtPopulacao, "5");
    press(form, Qt::Key_F7);
    // The one message is the first refusal's; the accepted save adds none.
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dm->CdsCidade.state(), State::Browse);
    EXPECT_EQ(db.scalar("select DES_NOME || ' ' || VLR_POPULACAO from CIDADE where COD_CIDADE = 9003"),
              "NOVA CIDADE 5");
}
