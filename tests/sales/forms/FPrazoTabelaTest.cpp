// The terms of a sale table.
#include "sales/FPrazoTabela.h"
#include "TabelasTeste.h"
#include "comum/U_Filtro.h"
#include "masterdata/U_DMCadastro.h"

#include <QApplication>

using data::State;

namespace {

// F5, then (when a new term was started) its name and interest typed into its panel, and F7.
void novoPrazo(TF_PrazoTabela& form, const QString& nome, const QString& juros)
{
    // When F5 leaves the terms dataset out of Insert, as it does once the table holds seven terms,
    // nothing is typed. The caller then checks the message.
    press(form, Qt::Key_F5);
    if (DMCadastro->CdsPrzTabela.state() != data::State::Insert)
        return;
    ASSERT_NE(form.edtDescricao(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), form.edtDescricao()); // the name is typed at once
    type(form.edtDescricao(), nome);
    // The interest is typed with a decimal comma: "5,5" is read back from the database as 5.50.
    type(form.edtJuros(), juros);
    press(form, Qt::Key_F7);
}

} // namespace

TEST_F(TabelasTest, PrazoTabelaShowsTheTermsOfItsTableAndKeepsSevenAtMost)
{
    Filtro.CodTabelaVenda = 2;
    {
        TF_PrazoTabela form;
        form.show();
        EXPECT_EQ(DMCadastro->CdsPrzTabela.recordCount(), 2); // A VISTA and 30/60 DD of table 2
    }
    Filtro.CodTabelaVenda = 1; // four terms, and two more
    // Table 1 has four terms, so these two inserts bring it to six and leave room for one more.
    for (const char* nome : {"35 DD", "42 DD"})
        db.connection().execute(
            "insert into PRZ_TABELA (COD_TABELA_VENDA, COD_EMP, DES_PRZ, PER_JURO) values (1, 1, :N, 2)",
            {nome});
    TF_PrazoTabela form;
    form.show();
    data::ClientDataSet& prazos = DMCadastro->CdsPrzTabela;
    ASSERT_EQ(prazos.recordCount(), 6);
    novoPrazo(form, "60 dd", "5,5");
    EXPECT_EQ(prazos.state(), State::Browse);
    // The name was typed as "60 dd" but is found as '60 DD', so it is saved in upper case.
    EXPECT_EQ(db.scalar("select PER_JURO from PRZ_TABELA where COD_EMP = 1 and COD_TABELA_VENDA = 1 and "
                        "DES_PRZ = '60 DD'"),
              "5.50");
    EXPECT_EQ(auditados("Inserido", "DspPrzTabela"), 1);

    // An eighth term is refused with the limit message; the dataset goes back to Browse and both
    // it and the table keep seven rows.
    novoPrazo(form, "90 DD", "8");
    EXPECT_EQ(
        dialogs.lastMessage(),
        QString::fromUtf8("Permitido apenas 7(Sete) registros de prazo para cálculo da tabela de preço!!!"));
    EXPECT_EQ(prazos.state(), State::Browse);
    EXPECT_EQ(prazos.recordCount(), 7);
    EXPECT_EQ(db.count("PRZ_TABELA", "COD_TABELA_VENDA = 1"), 7);
}

TEST_F(TabelasTest, PrazoTabelaRefusesATermNameTwiceAndKeepsItAsTyped)
{
    Filtro.CodTabelaVenda = 2;
    TF_PrazoTabela form;
    form.show();
    novoPrazo(form, "A VISTA", "1");
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last()->icon, ui::Icon::Error);
    EXPECT_EQ(dialogs.lastMessage(),
              QString::fromUtf8("Já existe um registro com esta chave: Código da empresa 1, Código da tabela "
                                "de venda 2, Descrição A VISTA."));
    EXPECT_EQ(DMCadastro->CdsPrzTabela.state(), State::Insert) << "still typed, to be mended";
    // F8 gives up the refused insert: table 2 keeps its two terms, and A VISTA keeps its 0.00
    // interest rather than the 1 typed.
    press(form, Qt::Key_F8);
    EXPECT_EQ(DMCadastro->CdsPrzTabela.recordCount(), 2);
    EXPECT_EQ(db.scalar("select PER_JURO from PRZ_TABELA where COD_TABELA_VENDA = 2 and DES_PRZ = 'A VISTA'"),
              "0.00");
}

TEST_F(TabelasTest, PrazoTabelaRenamedTakesTheConditionsOfItsTableAlong)
{
    // Table 2 has a term of the same name: its conditions stay.
    db.connection().execute(
        "insert into PRZ_TABELA (COD_TABELA_VENDA, COD_EMP, DES_PRZ, PER_JURO) values (2, 1, '28 DD', 2)");
    // Condition 90 belongs to table 2 and names table 2's own '28 DD', so renaming table 1's term
    // must leave it alone.
    db.connection().execute("insert into COND_PGTO (COD_COND_PGTO, DES_COND_PGTO, DES_PRZ_TABELA, "
                            "COD_TABELA_VENDA, PRZ_MEDIO) values (90, 'ATACADO 28', '28 DD', 2, 28)");
    Filtro.CodTabelaVenda = 1;
    TF_PrazoTabela form;
    form.show();
    ASSERT_TRUE(DMCadastro->CdsPrzTabela.locate("DES_PRZ", {"28 DD"}));
    // F6 edits the located term, its name is typed over, and F7 saves it.
    press(form, Qt::Key_F6);
    digitaSobre(form.edtDescricao(), "30 DD");
    press(form, Qt::Key_F7);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    // Condition 2 takes the new name, condition 90 keeps '28 DD', and table 1 has no '28 DD' left.
    EXPECT_EQ(db.scalar("select DES_PRZ_TABELA from COND_PGTO where COD_COND_PGTO = 2"), "30 DD");
    EXPECT_EQ(db.scalar("select DES_PRZ_TABELA from COND_PGTO where COD_COND_PGTO = 90"), "28 DD");
    EXPECT_EQ(db.count("PRZ_TABELA", "COD_TABELA_VENDA = 1 and DES_PRZ = '28 DD'"), 0);
    EXPECT_EQ(auditados("Alterado", "DspPrzTabela"), 1);
}
