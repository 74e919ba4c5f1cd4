// Cash registers, financial history codes, banks and agencies as the user registers them.
#include "CadastrosTeste.h"
#include "masterdata/FAgencia.h"
#include "masterdata/FBanco.h"
#include "masterdata/FCaixa.h"
#include "masterdata/FHistoricoFinanceiro.h"
#include "masterdata/U_DMFinanceiro.h"

#include <QApplication>
#include <functional>
#include <memory>

using data::State;

namespace {

// Tabbing in puts the cursor on the mask's first blank, where the digits go.
void digitaFone(ui::DBEdit* edit, const QString& digitos)
{
    // Activating the edit and then focusing it with a Tab reason puts the cursor on the mask's
    // first blank, so plain digits fill the mask; 6232180450 is stored as (62)3218-0450, as
    // checked below.
    activate(edit);
    edit->setFocus(Qt::TabFocusReason);
    type(edit, digitos);
}

} // namespace

// The new code shows as soon as F5 is pressed, and the focus goes to the company code first.
TEST_F(CadastrosTest, CaixaShowsItsCodeAtOnceAndSavesItsCompany)
{
    TF_Caixa form;
    form.show();
    // One above the counter read before F5.
    const int codigo = contador("COD_CAIXA") + 1;
    press(form, Qt::Key_F5);
    EXPECT_EQ(form.edtCodigo->text(), QString::number(codigo));
    EXPECT_EQ(QApplication::focusWidget(), form.edtEmpresa);
    type(form.edtEmpresa, "1");
    type(form.edtNome, "caixa loja");
    // Item 0 of the situation group is stored as S, as the query below checks.
    marca(form.rdgSituacao, 0);
    // Typing the company code makes the lookup combo show that company's name from EMPRESA.
    EXPECT_EQ(form.cbxEmpresa->currentText(),
              db.scalar("select NOM_RAZAO_SOCIAL from EMPRESA where COD_EMP = 1"));
    press(form, Qt::Key_F7);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    // The columns are joined into one string so a single query checks company, upper-cased name
    // and status.
    EXPECT_EQ(
        db.scalar("select COD_EMP || '/' || NOM_CAIXA || '/' || STA_ATIVO from CAIXA where COD_CAIXA = :C",
                  {codigo}),
        "1/CAIXA LOJA/S");
    EXPECT_EQ(auditados("Inserido", "DspCaixa"), 1);
    // The company column exists in the grid but is hidden.
    EXPECT_FALSE(form.DBGrdConsulta->column(form.DBGrdConsulta->columnOfField("COD_EMP")).visible);
}

TEST_F(CadastrosTest, HistoricoShowsItsCodeAtOnceAndSavesDebitAndBank)
{
    TF_HistoricoFinanceiro form;
    form.show();
    const int codigo = contador("COD_HISTORICO") + 1;
    press(form, Qt::Key_F5);
    EXPECT_EQ(form.edtCodigo->text(), QString::number(codigo));
    EXPECT_EQ(QApplication::focusWidget(), form.edtDescricao);
    type(form.edtDescricao, "tarifa bancaria");
    // Item 0 of both groups gives D and S in the stored row.
    marca(form.rdgTipoContabil, 0);
    marca(form.rdgTipoBancario, 0);
    press(form, Qt::Key_F7);
    // coalesce turns a missing cost center into 0, so the expected text ends in /0.
    EXPECT_EQ(db.scalar("select DES_HISTORICO || '/' || TIP_DEBITO || '/' || TIP_BANCO || '/' || "
                        "coalesce(COD_CENTRO_CUSTO, 0) from HISTORICO_FIN where COD_HISTORICO = :C",
                        {codigo}),
              "TARIFA BANCARIA/D/S/0");
    EXPECT_EQ(auditados("Inserido", "DspHistoricoFin"), 1);
    // The cost center column exists in the grid but is hidden.
    EXPECT_FALSE(form.DBGrdConsulta->column(form.DBGrdConsulta->columnOfField("COD_CENTRO_CUSTO")).visible);
}

TEST_F(CadastrosTest, CashRegisterAndHistoryAskForWhatIsMissingInTheOrderOfTheForm)
{
    struct Caso
    {
        // Each case builds its own form and fills all but one required value; the message names
        // the one left out.
        std::function<std::unique_ptr<TF_CadastroPadrao>()> cria;
        std::function<void(TF_CadastroPadrao&)> preenche;
        const char* mensagem;
    };
    // These adapters cast the base form to the concrete one; the cast is valid only because each
    // row pairs a creator with the filler of the same class.
    auto caixa = [](auto passo) {
        return [passo](TF_CadastroPadrao& f) { passo(static_cast<TF_Caixa&>(f)); };
    };
    auto historico = [](auto passo) {
        return [passo](TF_CadastroPadrao& f) { passo(static_cast<TF_HistoricoFinanceiro&>(f)); };
    };
    auto novaCaixa = [] { return std::make_unique<TF_Caixa>(); };
    auto novoHistorico = [] { return std::make_unique<TF_HistoricoFinanceiro>(); };
    // For the cash register, the company, name and status are left out in turn; for the history,
    // the description, debit type and bank type are.
    const Caso casos[] = {
        {novaCaixa, caixa([](TF_Caixa& f) {
             type(f.edtNome, "caixa");
             marca(f.rdgSituacao, 0);
         }),
         "Por favor!!!\rSelecione um registro -   Código empresa"},
        {novaCaixa, caixa([](TF_Caixa& f) {
             type(f.edtEmpresa, "1");
             marca(f.rdgSituacao, 0);
         }),
         "Por favor!!!\rDigite dados do campo - Nome caixa"},
        {novaCaixa, caixa([](TF_Caixa& f) {
             type(f.edtEmpresa, "1");
             type(f.edtNome, "caixa");
         }),
         "Por favor!!!\rMarque Status ativo"},
        {novoHistorico, historico([](TF_HistoricoFinanceiro& f) {
             marca(f.rdgTipoContabil, 1);
             marca(f.rdgTipoBancario, 1);
         }),
         "Por favor!!!\rDigite dados do campo - Descrição historico"},
        {novoHistorico, historico([](TF_HistoricoFinanceiro& f) {
             type(f.edtDescricao, "juros");
             marca(f.rdgTipoBancario, 1);
         }),
         "Por favor!!!\rMarque Tipo debito"},
        {novoHistorico, historico([](TF_HistoricoFinanceiro& f) {
             type(f.edtDescricao, "juros");
             marca(f.rdgTipoContabil, 1);
         }),
         "Por favor!!!\rMarque Tipo banco"},
    };
    // The two tables are counted together before the loop, and after it the total must be the
    // same.
    const int linhas = db.count("CAIXA") + db.count("HISTORICO_FIN");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        dialogs.clear();
        // Each form is destroyed at the end of its iteration.
        const auto form = c.cria();
        form->show();
        press(*form, Qt::Key_F5);
        c.preenche(*form);
        press(*form, Qt::Key_F7);
        EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8(c.mensagem));
        // Every missing-value message uses the Information icon.
        EXPECT_EQ(dialogs.last()->icon, ui::Icon::Information);
        // F8 discards the row in the shared data module, so the next case starts from Browse.
        press(*form, Qt::Key_F8);
    }
    EXPECT_EQ(db.count("CAIXA") + db.count("HISTORICO_FIN"), linhas);
    // No refused save leaves an audit row.
    EXPECT_EQ(auditados(), 0);
}

TEST_F(CadastrosTest, BancoStartsWithoutStatusAndIsSavedOnceOneIsMarked)
{
    TF_Banco form;
    form.show();
    press(form, Qt::Key_F5);
    // No status item is marked (-1) when a new bank is opened.
    EXPECT_EQ(form.rdgStatus->itemIndex(), -1);
    // The bank number is typed by the user; it does not come from a counter.
    type(form.edtCodigo, "748");
    type(form.edtNome, "sicredi");
    press(form, Qt::Key_F7);
    // Without a status the row stays in insert and nothing reaches the table.
    EXPECT_EQ(dialogs.lastMessage(), "Por favor!!!\rMarque Status ativo");
    EXPECT_EQ(DMFinanceiro->CdsBanco.state(), State::Insert);
    EXPECT_EQ(db.count("BANCO", "COD_BANCO = 748"), 0);

    // Marking item 0 stores S, and the save then goes through with exactly one audit row.
    marca(form.rdgStatus, 0);
    press(form, Qt::Key_F7);
    EXPECT_EQ(DMFinanceiro->CdsBanco.state(), State::Browse);
    EXPECT_EQ(db.scalar("select NOM_BANCO || '/' || STA_ATIVO from BANCO where COD_BANCO = 748"),
              "SICREDI/S");
    EXPECT_EQ(auditados("Inserido", "DspBanco"), 1);
    EXPECT_EQ(auditados(), 1);
}

TEST_F(CadastrosTest, BancoWhoseNumberIsTakenIsRefusedByTheDatabaseAndTheListIsAsStored)
{
    TF_Banco form;
    form.show();
    const int linhas = DMFinanceiro->CdsBanco.recordCount();
    press(form, Qt::Key_F5);
    // Bank 341 already exists, so the database refuses the key.
    type(form.edtCodigo, "341");
    type(form.edtNome, "outro itau");
    marca(form.rdgStatus, 1);
    press(form, Qt::Key_F7);
    EXPECT_EQ(dialogs.lastMessage(),
              QString::fromUtf8("Já existe um registro com esta chave: Código banco 341."));
    EXPECT_EQ(DMFinanceiro->CdsBanco.state(), State::Insert) << "still typed, to be mended";
    EXPECT_EQ(form.edtNome->text(), "OUTRO ITAU");
    // After cancelling, the list has its earlier count and bank 341 keeps its name in the list; in
    // the table its name and status joined read ITAUS.
    press(form, Qt::Key_F8);
    EXPECT_EQ(DMFinanceiro->CdsBanco.recordCount(), linhas);
    EXPECT_EQ(DMFinanceiro->CdsBanco.lookup("COD_BANCO", {341}, "NOM_BANCO").toString(), "ITAU");
    EXPECT_EQ(db.scalar("select NOM_BANCO || STA_ATIVO from BANCO where COD_BANCO = 341"), "ITAUS");
}

TEST_F(CadastrosTest, AgenciaStartsActiveAndKeepsThePhoneMasks)
{
    TF_Agencia form;
    form.show();
    press(form, Qt::Key_F5);
    // A new agency starts with the status item Ativo marked.
    EXPECT_EQ(form.rdgStatus->itemText(), "Ativo");
    // Choosing the bank by name fills the bank code box with 237.
    escolhe(form.cbxBanco, "BRADESCO");
    EXPECT_EQ(form.edtBanco->text(), "237");
    type(form.edtAgencia, "0450");
    type(form.edtGerente, "marta souza");
    digitaFone(form.edtFone, "6232180450");
    digitaFone(form.edtFax, "6232180451");
    digitaFone(form.edtFoneGerente, "6232181585");
    type(form.edtDigito, "3");
    press(form, Qt::Key_F7);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    // The phones are stored with the mask's literals, and the status is S.
    EXPECT_EQ(
        db.scalar("select NOM_GERENTE || '/' || DES_FONE || '/' || DES_FAX || '/' || DES_FONE_GERENTE || "
                  "'/' || STA_ATIVO || '/' || DIGITO_AGENCIA from AGENCIA where COD_BANCO = 237 and "
                  "COD_AGENCIA = '0450'"),
        "MARTA SOUZA/(62)3218-0450/(62)3218-0451/(62)3218-1585/S/3");
    EXPECT_EQ(auditados("Inserido", "DspAgencia"), 1);
}

TEST_F(CadastrosTest, AgenciaWithoutFaxIsRefusedNamingTheColumn)
{
    TF_Agencia form;
    form.show();
    press(form, Qt::Key_F5);
    // Here the bank code is typed, not chosen in the combo.
    type(form.edtBanco, "237");
    type(form.edtAgencia, "0450");
    type(form.edtGerente, "marta souza");
    digitaFone(form.edtFone, "6232180450");
    press(form, Qt::Key_F7);
    // This message names the raw column DES_FAX, not a label, and the focus moves to the fax box.
    EXPECT_EQ(dialogs.lastMessage(), "Por favor!!!\rDigite dados do campo - DES_FAX");
    EXPECT_EQ(QApplication::focusWidget(), form.edtFax);
    EXPECT_EQ(DMFinanceiro->CdsAgencia.state(), State::Insert);
    EXPECT_EQ(db.count("AGENCIA", "COD_AGENCIA = '0450'"), 0);
}
