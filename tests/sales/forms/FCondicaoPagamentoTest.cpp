// Payment conditions and their installment days.
#include "sales/FCondicaoPagamento.h"
#include "TabelasTeste.h"
#include "comum/U_Filtro.h"
#include "masterdata/U_DMCadastro.h"
#include "sales/FPrazoCondicaoPagamento.h"

using data::State;

TEST_F(TabelasTest, CondicaoPagamentoNewIsNumberedNeedsItsAverageTermThenOpensItsDays)
{
    TF_CondicaoPagamento form;
    form.show();
    // The new code is the counter's value plus one.
    const int codigo = contador("COD_COND_PGTO") + 1;
    press(form, Qt::Key_F5);
    EXPECT_EQ(form.edtCodigo->text(), QString::number(codigo));
    escolhe(form.cbxTabela, "TABELA ATACADO");
    escolhe(form.cbxPrazo, "30/60 DD");
    type(form.edtDescricao, "atacado 30/60");
    type(form.edtValorMinimo, "100");
    press(form, Qt::Key_F7);
    // Without an average term the save is refused: the record stays in insert and nothing is
    // written.
    EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8("Por favor!!!\rInforme o prazo médio da condição"));
    EXPECT_EQ(DMCadastro->CdsCondPgto.state(), State::Insert);
    EXPECT_EQ(db.count("COND_PGTO", QString("COD_COND_PGTO = %1").arg(codigo)), 0);

    dialogs.clear();
    int diasDe = -1;
    // Records the condition that Filtro hands to the days form when that form opens.
    dialogs.answerForm([&](ui::Form& f) {
        ASSERT_NE(qobject_cast<TF_PrazoCondicaoPagamento*>(&f), nullptr);
        diasDe = Filtro.CodCondPgto;
        f.close();
    });
    // With an average term of 45 the save goes through, shows its message and then opens the days
    // form for the new code.
    type(form.edtPrazoMedio, "45");
    press(form, Qt::Key_F7);
    EXPECT_EQ(dialogs.messages(),
              QStringList{QString::fromUtf8("Cadastrar os prazos em dias desta condição !")});
    EXPECT_EQ(diasDe, codigo);
    // The description is saved in upper case, the table is 2 and the term is "30/60 DD", 100.00
    // and 45.
    EXPECT_EQ(db.scalar("select DES_COND_PGTO || '/' || COD_TABELA_VENDA || '/' || DES_PRZ_TABELA || '/' || "
                        "VLR_MINIMO || '/' || PRZ_MEDIO from COND_PGTO where COD_COND_PGTO = :C",
                        {codigo}),
              "ATACADO 30/60/2/30/60 DD/100.00/45");
    // The insert writes one audit record through DspCondPgto.
    EXPECT_EQ(auditados("Inserido", "DspCondPgto"), 1);
}

TEST_F(TabelasTest, CondicaoPagamentoEditedOpensItsOwnDaysAndARefusedPostOpensNothing)
{
    TF_CondicaoPagamento form;
    form.show();
    ASSERT_TRUE(DMCadastro->CdsCondPgto.locate("COD_COND_PGTO", {3}));
    press(form, Qt::Key_F6);
    digitaSobre(form.edtValorMinimo, "350");
    // The days form opens for condition 3, the one edited, and lists its two days.
    dialogs.answerForm([](ui::Form& f) {
        EXPECT_EQ(Filtro.CodCondPgto, 3); // the condition edited, not the last row
        EXPECT_EQ(DMCadastro->CdsCondPgtoPrz.recordCount(), 2);
        f.close();
    });
    press(form, Qt::Key_F7);
    // VLR_MINIMO 350.00 followed by the unchanged term "28/56 DD" reads "350.0028/56 DD".
    EXPECT_EQ(db.scalar("select VLR_MINIMO || DES_PRZ_TABELA from COND_PGTO where COD_COND_PGTO = 3"),
              "350.0028/56 DD"); // the same table keeps its term

    // The counter gives a code already taken: the database refuses the new condition.
    db.connection().execute("update CONTROLE_NUM set VLR_CODIGO = 0 where COD_EMP = 1 and DES_CODIGO = "
                            "'COD_COND_PGTO'");
    dialogs.clear();
    press(form, Qt::Key_F5);
    escolhe(form.cbxTabela, "TABELA GERAL VAREJO");
    escolhe(form.cbxPrazo, "A VISTA");
    type(form.edtDescricao, "repetida");
    type(form.edtPrazoMedio, "0");
    press(form, Qt::Key_F7);
    ASSERT_EQ(dialogs.shown().size(), 1); // the database's message only; no days form
    EXPECT_EQ(dialogs.last()->icon, ui::Icon::Error);
    // The existing condition 1 is left as it was.
    EXPECT_EQ(db.scalar("select DES_COND_PGTO from COND_PGTO where COD_COND_PGTO = 1"), "A VISTA");
}

TEST_F(TabelasTest, CondicaoPagamentoANewTableEmptiesTheTermAndListsItsTerms)
{
    TF_CondicaoPagamento form;
    form.show();
    ASSERT_TRUE(DMCadastro->CdsCondPgto.locate("COD_COND_PGTO", {2}));
    press(form, Qt::Key_F6);
    data::ClientDataSet& prazos = DMCadastro->CdsPrzTabela;
    // Editing starts with the terms unfiltered.
    EXPECT_FALSE(prazos.isFiltered()); // editing starts from every term
    // Choosing another table clears the chosen term and narrows the term list, and the combo box,
    // to that table's two terms.
    escolhe(form.cbxTabela, "TABELA ATACADO");
    EXPECT_TRUE(DMCadastro->CdsCondPgto.field("DES_PRZ_TABELA").isNull());
    EXPECT_EQ(form.cbxPrazo->currentText(), "");
    QStringList nomes;
    for (prazos.first(); !prazos.eof(); prazos.next())
        nomes << prazos.field("DES_PRZ").asString();
    EXPECT_EQ(nomes, QStringList({"30/60 DD", "A VISTA"}));
    EXPECT_EQ(form.cbxPrazo->count(), 2);

    // "&Prazo" while editing: the message, and the edit goes on.
    TabelasTest::aciona(form.Prazo);
    EXPECT_EQ(dialogs.lastMessage(),
              QString::fromUtf8("Necessário salvar o registro atual,\rpara se cadastrar os prazos."));
    EXPECT_EQ(DMCadastro->CdsCondPgto.state(), State::Edit);
    // Once F8 has left the edit state, "&Prazo" opens the days form for condition 2.
    press(form, Qt::Key_F8);
    fechaProximos(1);
    TabelasTest::aciona(form.Prazo);
    EXPECT_EQ(abertos, QStringList{"TF_PrazoCondicaoPagamento"});
    EXPECT_EQ(Filtro.CodCondPgto, 2);
}
