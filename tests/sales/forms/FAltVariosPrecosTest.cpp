// The bulk change of a sale table's prices.
#include "sales/FAltVariosPrecos.h"
#include "TabelasTeste.h"
#include "comum/U_Filtro.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBText.h"
#include "platform/ui/Edit.h"
#include "platform/ui/RadioGroup.h"

#include <QCoreApplication>
#include <QDir>
#include <QProgressBar>
#include <chrono>
#include <thread>

namespace {

// Adds to company 2 a copy of the wholesale table, of product 1 and of its package 0, under the
// same keys as company 1's rows, so that each test can check that a change of company 1 leaves
// that copy alone.
class AltVariosPrecosTest : public TabelasTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs before anything else, so the company 2 rows are added on top of its
        // data.
        TabelasTest::SetUp();
        Filtro.CodTabelaVenda = 2; // the wholesale table; line 1 (GRAOS) has 14 of its packages
        // The same table and package in company 2, which no change of company 1 may touch.
        for (const char* sql :
             {"insert into TABELA_VENDA (COD_EMP, COD_TABELA_VENDA, DES_NOM, TIP_STA) values (2, 2, 'OUTRA', "
              "'S')",
              "insert into PRODUTO (COD_EMP, COD_PRODUTO, DES_PRODUTO, COD_GRUPO_PRODUTO, TIPO_PROD) values "
              "(2, 1, 'ARROZ', 1, 'PA')",
              "insert into EMBALAGEM (COD_EMP, COD_PRODUTO, COD_EMBALAGEM, DES_EMBALAGEM, QTD_A_RETIRAR) "
              "values "
              "(2, 1, 0, 'FD 6UN', 6)",
              "insert into TABELA_PRECO (COD_EMP, COD_TABELA_VENDA, COD_PRODUTO, COD_EMBALAGEM, "
              "COD_PROD_EMB, "
              "VLR_PRECO_AVISTA, PER_DESC) values (2, 2, 1, 0, 10, 9.99, 3)"})
            db.connection().execute(sql);
    }

    // Line 1 typed and searched.
    void pesquisa(TF_AltVariosPrecos& form, const QString& linha = "1")
    {
        // The line code defaults to "1", the line whose 14 packages the wholesale table prices.
        type(form.edtCodLinha, linha);
        click(form.btnPesquisa);
    }
    // The value edit takes digits and a comma only: its text is selected, then typed over.
    static void digitaValor(TF_AltVariosPrecos& form, const QString& valor)
    {
        // Selecting everything before typing makes the new value replace the shown one, for
        // instance "0,00", instead of being added to it.
        activate(form.edtValor);
        form.edtValor->setFocus();
        form.edtValor->selectAll();
        type(form.edtValor, valor);
    }
    // The tests use rdgTipo's items by index: 0 raises the price by a percentage, 1 sets a fixed
    // price and 2 sets the discount percentage.
    void processa(TF_AltVariosPrecos& form, int tipo, const QString& valor)
    {
        marca(form.rdgTipo, tipo);
        digitaValor(form, valor);
        click(form.btnProcessar);
    }
    QString outraEmpresa()
    {
        // Gives company 2's price, discount and last price joined by '/'; "9.99/3.000/" is what
        // the set-up wrote, with no last price, so any other text means that company's row was
        // touched.
        return db.scalar(
            "select VLR_PRECO_AVISTA || '/' || PER_DESC || '/' || coalesce(VLR_PRC_ULTIMO, '') from "
            "TABELA_PRECO where COD_EMP = 2");
    }
    // Every price row of the wholesale table, to see that nothing changed.
    QString tabela2()
    {
        // All of company 1's wholesale rows in one string, ordered by product and package, so that
        // comparing the text before and after a run shows any change, last price included.
        return db.scalar(
            "select list(VLR_PRECO_AVISTA || ':' || PER_DESC || ':' || coalesce(VLR_PRC_ULTIMO, ''), "
            "' ') from (select * from TABELA_PRECO where COD_EMP = 1 and COD_TABELA_VENDA = 2 "
            "order by COD_PRODUTO, COD_EMBALAGEM)");
    }
};

// The current price followed by the three older prices, oldest first, with '' for a NULL, so that
// a run's shift of the history can be read in one string.
const char* const Historico = "VLR_PRECO_AVISTA || '/' || coalesce(VLR_PRC_ENTEPENULTIMO, '') || '/' || "
                              "coalesce(VLR_PRC_PENULTIMO, '') "
                              "|| '/' || coalesce(VLR_PRC_ULTIMO, '')";

} // namespace

// Typed as a person types it: Ctrl+A over "0,00" and 10 is ten, not a hundred; a click back into
// "10,00" and 5 is five.
TEST_F(AltVariosPrecosTest, TheValueIsTypedOverAsAPersonTypesIt)
{
    TF_AltVariosPrecos form;
    form.show();
    activate(form);
    form.edtValor->setFocus(Qt::OtherFocusReason);
    // Puts the cursor at the end with nothing selected, so the Ctrl+A that follows is the only
    // thing that selects the text.
    form.edtValor->end(false);
    press(form.edtValor, Qt::Key_A, Qt::ControlModifier);
    type(form.edtValor, "10");
    EXPECT_EQ(form.edtValor->text(), "10");
    // Moving the focus to another edit is what makes the value edit show its formatted text.
    form.edtCodLinha->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.edtValor->text(), "10,00"); // as it is left
    // A mouse click alone, with no Ctrl+A, has to leave the whole text to be replaced, or the "5"
    // would be added to "10,00".
    click(form.edtValor);
    type(form.edtValor, "5");
    EXPECT_EQ(form.edtValor->text(), "5");
}

TEST_F(AltVariosPrecosTest, APercentageRaisesEveryRowOfTheLineAndShiftsTheHistory)
{
    // Gives product 1's package 0 a price of 9.99 and a full history (3, 2, 1), so that both the
    // rounding and the shift of the history can be checked.
    db.connection().execute(
        "update TABELA_PRECO set VLR_PRECO_AVISTA = 9.99, VLR_PRC_ENTEPENULTIMO = 3, "
        "VLR_PRC_PENULTIMO = 2, VLR_PRC_ULTIMO = 1 where COD_EMP = 1 and COD_TABELA_VENDA = 2 "
        "and COD_PRODUTO = 1 and COD_EMBALAGEM = 0");
    // 10.15 raised by 10% is 11.165, which tests how a half is rounded.
    db.connection().execute("update TABELA_PRECO set VLR_PRECO_AVISTA = 10.15 where COD_EMP = 1 and "
                            "COD_TABELA_VENDA = 2 and COD_PRODUTO = 1 and COD_EMBALAGEM = 1");
    TF_AltVariosPrecos form;
    form.show();
    // The value edit starts at zero, so Processar is disabled before any search.
    EXPECT_EQ(form.edtValor->text(), "0,00");
    EXPECT_FALSE(form.btnProcessar->isEnabled());
    pesquisa(form);
    data::ClientDataSet& lista = DMCadastro->cdsAltVariosPrecos;
    // The search lists only company 1's rows of table 2; the loop below checks that the company 2
    // copy is not among them.
    ASSERT_EQ(lista.recordCount(), 14);
    for (lista.first(); !lista.eof(); lista.next())
        EXPECT_EQ(lista.field("COD_EMP").asString() + "/" + lista.field("COD_TABELA_VENDA").asString(),
                  "1/2");
    EXPECT_EQ(form.dbtTabela->text(), "TABELA ATACADO");
    EXPECT_FALSE(form.btnProcessar->isEnabled()); // the value is still 0
    digitaValor(form, "10");
    // The artifacts folder is created first, because saving the picture fails when the folder does
    // not exist.
    QDir().mkpath(QStringLiteral(ZVK_BINARY_DIR) + "/artifacts");
    form.resize(900, 600);
    EXPECT_TRUE(form.grab().save(QStringLiteral(ZVK_BINARY_DIR) + "/artifacts/alt_varios_precos.png"));

    click(form.btnProcessar);
    EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8("Preços alterados com sucesso")});
    // The progress bar counts one step for each listed row, and it ends full.
    EXPECT_EQ(form.pgbProgresso->maximum(), 14);
    EXPECT_EQ(form.pgbProgresso->value(), 14);
    // After a successful run the list is closed, so Processar goes back to disabled until the next
    // search.
    EXPECT_FALSE(lista.isActive());
    EXPECT_FALSE(form.btnProcessar->isEnabled());
    // The old price 9.99 moves into VLR_PRC_ULTIMO, 1 into PENULTIMO and 2 into ENTEPENULTIMO, and
    // 3 is dropped.
    EXPECT_EQ(preco(2, 1, 0, Historico), "10.99/2.00/1.00/9.99"); // 10,989
    // Here the older prices were NULL; they shift as empty, and only the old 10.15 is kept.
    EXPECT_EQ(preco(2, 1, 1, Historico), "11.17///10.15");        // 11,165: half away from zero
    EXPECT_EQ(preco(2, 2, 0, "VLR_PRECO_AVISTA"), "68.99");       // 62,72 + 6,272
    // The company 2 copy still has its own price, discount and empty last price.
    EXPECT_EQ(outraEmpresa(), "9.99/3.000/");
}

TEST_F(AltVariosPrecosTest, AFixedValueLeavesARowAlreadyAtThatPriceAlone)
{
    // This row is already at the fixed price that will be typed, and its history 1/2/3 is known.
    db.connection().execute(
        "update TABELA_PRECO set VLR_PRECO_AVISTA = 5, VLR_PRC_ENTEPENULTIMO = 1, "
        "VLR_PRC_PENULTIMO = 2, VLR_PRC_ULTIMO = 3 where COD_EMP = 1 and COD_TABELA_VENDA = 2 "
        "and COD_PRODUTO = 1 and COD_EMBALAGEM = 1");
    TF_AltVariosPrecos form;
    form.show();
    pesquisa(form);
    processa(form, 1, "5");
    // All 14 rows end at 5, the row that was already there included.
    EXPECT_EQ(db.count("TABELA_PRECO", "COD_EMP = 1 and COD_TABELA_VENDA = 2 and VLR_PRECO_AVISTA = 5"), 14);
    // The row that was already at 5 keeps its history, unshifted, because it was not updated.
    EXPECT_EQ(preco(2, 1, 1, Historico), "5.00/1.00/2.00/3.00");
    // A row that did change moves its old price, 172.80, into its last price.
    EXPECT_EQ(preco(2, 1, 0, "VLR_PRC_ULTIMO"), "172.80");
    EXPECT_EQ(outraEmpresa(), "9.99/3.000/");
}

TEST_F(AltVariosPrecosTest, TheDiscountChangeTakesUpTo99)
{
    TF_AltVariosPrecos form;
    form.show();
    pesquisa(form);
    const QString antes = tabela2();
    // A discount of 100 is refused by the field's validation, and the message names the field.
    processa(form, 2, "100");
    EXPECT_TRUE(dialogs.lastMessage().contains(
        QString::fromUtf8("não é um valor válido para o campo 'Percentual desconto'")))
        << dialogs.lastMessage().toStdString();
    EXPECT_EQ(tabela2(), antes);

    // The recorded messages are cleared so that the next check sees only what the second run
    // shows.
    dialogs.clear();
    // The comma is the decimal separator: "7,5" is stored as 7.5.
    processa(form, 2, "7,5");
    EXPECT_EQ(dialogs.messages(), QStringList{"% de desconto alterados com sucesso"});
    EXPECT_EQ(db.count("TABELA_PRECO", "COD_EMP = 1 and COD_TABELA_VENDA = 2 and PER_DESC = 7.5"), 14);
    EXPECT_EQ(outraEmpresa(), "9.99/3.000/");
}

TEST_F(AltVariosPrecosTest, ProcessarNeedsRowsAndAValueAboveZero)
{
    TF_AltVariosPrecos form;
    form.show();
    // A value above zero is typed before any search; Processar stays disabled because no rows are
    // listed.
    digitaValor(form, "5");
    EXPECT_FALSE(form.btnProcessar->isEnabled()); // nothing listed yet
    pesquisa(form);
    EXPECT_TRUE(form.btnProcessar->isEnabled());
    digitaValor(form, "0");
    EXPECT_FALSE(form.btnProcessar->isEnabled()); // a 0 typed after the search
    // Changing the type keeps the rule: with the value at 0, the discount option does not enable
    // Processar.
    marca(form.rdgTipo, 2);
    EXPECT_FALSE(form.btnProcessar->isEnabled());

    marca(form.rdgTipo, 1);
    digitaValor(form, "1500");
    form.btnProcessar->setFocus(); // the value is shown in its format when left
    // In the pt-BR format '.' groups thousands and ',' separates the decimals.
    EXPECT_EQ(form.edtValor->text(), "1.500,00");
    click(form.btnProcessar);
    // With the fixed price option, product 3's package 0 gets 1500.00.
    EXPECT_EQ(preco(2, 3, 0, "VLR_PRECO_AVISTA"), "1500.00");
}

TEST_F(AltVariosPrecosTest, ARefusedRowLeavesEveryRowAsItWasAndTheListForAnotherTry)
{
    // The trigger raises an exception on any update of product 4's rows, so the run fails partway
    // through the list.
    db.connection().execute("create exception E_TESTE 'Preço recusado pelo teste'");
    db.connection().execute("create trigger T_TESTE for TABELA_PRECO active before update position 10 as "
                            "begin if (new.COD_PRODUTO = 4) then exception E_TESTE; end");
    TF_AltVariosPrecos form;
    form.show();
    pesquisa(form);
    const QString antes = tabela2();
    // Raises prices by 10%, which reaches product 4 and is refused there.
    processa(form, 0, "10");
    // Only the refusal is shown; no success message follows it.
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.lastMessage().contains(QString::fromUtf8("Preço recusado pelo teste")))
        << dialogs.lastMessage().toStdString();
    // The rows updated before product 4 are undone as well, so the whole run is a single
    // transaction.
    EXPECT_EQ(tabela2(), antes);
    // The list stays open with all 14 rows and Processar stays enabled, so the user can run it
    // again.
    EXPECT_EQ(DMCadastro->cdsAltVariosPrecos.recordCount(), 14);
    EXPECT_TRUE(form.btnProcessar->isEnabled());
}

TEST_F(AltVariosPrecosTest, AnEmptyLineCodeIsNotANumber)
{
    TF_AltVariosPrecos form;
    form.show();
    // Searching with an empty line code fails when the text is converted to a number, and the list
    // is never opened.
    click(form.btnPesquisa);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8("'' não é um número inteiro válido"));
    EXPECT_FALSE(DMCadastro->cdsAltVariosPrecos.isActive());
}

TEST_F(AltVariosPrecosTest, ARowAnotherWorkstationIsChangingIsWaitedFor)
{
    // The other workstation holds the first listed row (ARROZ PARBOILIZADO 1KG, FD 10UN), then rolls
    // back (the bulk change goes on) or commits (its change wins: all is rolled back and reported).
    for (const bool outraGrava : {false, true}) {
        // Labels each pass so that a failure names the case that ran.
        SCOPED_TRACE(outraGrava ? "commit" : "rollback");
        TF_AltVariosPrecos form;
        form.show();
        pesquisa(form);
        const QString precoAntes = preco(2, 3, 0, "VLR_PRECO_AVISTA");
        const QString outroAntes = preco(2, 1, 0, "VLR_PRECO_AVISTA");
        // A transaction on the test's own connection updates product 3's package 0 row and keeps
        // it locked until the thread below ends it.
        db::Connection& outra = db.connection();
        outra.startTransaction();
        outra.execute("update TABELA_PRECO set PER_DESC = 4 where COD_EMP = 1 and COD_TABELA_VENDA = 2 and "
                      "COD_PRODUTO = 3 and COD_EMBALAGEM = 0");
        // The thread waits until the form's update is seen running in MON$STATEMENTS (state 1,
        // active), trying at most 500 times 10 ms, and then ends the other transaction either way.
        std::thread termina([&] {
            // The polling uses a connection of its own, opened with the test database's
            // parameters.
            db::Connection olheiro;
            olheiro.open(db.params());
            for (int i = 0;
                 i < 500 &&
                 olheiro.scalar("select count(*) from MON$STATEMENTS where MON$STATE = 1 and "
                                "MON$SQL_TEXT starting with 'update TABELA_PRECO set VLR_PRC_ULTIMO'")
                         .toInt() == 0;
                 ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            outraGrava ? outra.commit() : outra.rollback();
        });
        dialogs.clear();
        // This call blocks on the locked row until the thread commits or rolls back.
        processa(form, 0, "10");
        // The join makes sure that the other transaction has ended before anything is checked.
        termina.join();
        ASSERT_EQ(dialogs.messages().size(), 1);
        if (outraGrava) {
            // In the user's words; the engine's ("update conflicts with concurrent update") are logged.
            EXPECT_EQ(dialogs.lastMessage(),
                      QString::fromUtf8("O registro foi alterado por outra estação; grave novamente."));
            // The committed change wins: the row keeps its old price together with the other
            // workstation's discount of 4.
            EXPECT_EQ(preco(2, 3, 0, "VLR_PRECO_AVISTA || '/' || PER_DESC"), precoAntes + "/4.000");
            // Product 1's row was updated earlier in the run and was rolled back with the rest.
            EXPECT_EQ(preco(2, 1, 0, "VLR_PRECO_AVISTA"), outroAntes);
            EXPECT_TRUE(form.btnProcessar->isEnabled()); // the list stays for another try
        } else {
            EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8("Preços alterados com sucesso"));
            // After the rollback the run goes on: the old price moves into the last price, and the
            // discount stays at 3, the value before the other transaction.
            EXPECT_EQ(preco(2, 3, 0, "VLR_PRC_ULTIMO || '/' || PER_DESC"), precoAntes + "/3.000");
            EXPECT_NE(preco(2, 1, 0, "VLR_PRECO_AVISTA"), outroAntes);
        }
    }
}
