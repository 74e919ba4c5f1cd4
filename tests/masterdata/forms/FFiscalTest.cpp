// Tax codes, operation codes and the tax codes of a product per state.
#include "CadastrosTeste.h"
#include "masterdata/FCfop.h"
#include "masterdata/FCtf.h"
#include "masterdata/FProdutoFiscal.h"
#include "masterdata/U_DMCadastro.h"

#include <QApplication>
#include <QTest>

using data::State;

TEST_F(CadastrosTest, ATaxCodeWithEveryRateZeroIsSavedButNotWithARateLeftEmpty)
{
    // After a new tax code is saved with every rate zero, the edit clears one rate, so F7 must
    // refuse the empty field while zero was accepted.
    data::ClientDataSet& codigos = DMCadastro->CdsCodigoFiscal;
    TF_Ctf form;
    form.resize(700, 900);
    activate(form);
    const int codigo = contador("COD_CTF") + 1;
    press(form, Qt::Key_F5);
    EXPECT_EQ(form.edtCodigo->text(), QString::number(codigo));
    type(form.edtDescricao, "isenta zona franca");
    // Zero in every rate and reduction counts as filled.
    for (ui::DBEdit* zero : {form.edtAlqFisica, form.edtRedFisica, form.edtAlqJuridica, form.edtRedJuridica,
                             form.edtAlqConsFinal, form.edtRedConsFinal})
        type(zero, "0");
    type(form.edtCstNota, "40");
    type(form.edtCstConsFinal, "40");
    type(form.edtMensagem, "isento");
    // Each CFOP edit gets focus before its combo is used, because the CFOP list is filtered by
    // which edit has focus, as the next test shows.
    form.edtCfopInter->setFocus();
    form.cbxCfopInter->choose(0);
    form.edtCfopEstadual->setFocus();
    form.cbxCfopEstadual->choose(0);
    type(form.edtCstPisCofins, "7");
    type(form.edtCstIpi, "53");
    press(form, Qt::Key_F7);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(codigos.state(), State::Browse);
    // iif folds each group's two kinds into one word, so the check holds whichever item the combo
    // listed first. The 0.00 and 0.0000 forms show the stored scales of the rate and reduction
    // columns.
    EXPECT_EQ(db.scalar("select ALQ_FISICA || '/' || RED_FISICA || '/' || ALQ_JURIDICA_CONSFINAL || '/' || "
                        "iif(i.STA_TIP in ('EI', 'SI'), 'INTER', i.STA_TIP) || '/' || "
                        "iif(e.STA_TIP in ('EE', 'SE'), 'ESTADUAL', e.STA_TIP) from COD_FISCAL c "
                        "join CFOP i on i.COD_CFOP = c.COD_CFOP_INTERESTADUAL "
                        "join CFOP e on e.COD_CFOP = c.COD_CFOP_ESTADUAL where c.COD_CTF = :C",
                        {codigo}),
              "0.00/0.0000/0.00/INTER/ESTADUAL"); // each chosen from its group's list

    press(form, Qt::Key_F6);
    // The field is cleared in the dataset, not the editor, which makes it null rather than zero.
    codigos.field("ALQ_FISICA").clear();
    press(form, Qt::Key_F7);
    EXPECT_EQ(dialogs.lastMessage(), "Por favor!!!\rDigite dados do campo - ALQ_FISICA");
    // Focus goes back to the emptied rate and the row stays in Edit for correction.
    EXPECT_EQ(QApplication::focusWidget(), form.edtAlqFisica);
    EXPECT_EQ(codigos.state(), State::Edit);
}

TEST_F(CadastrosTest, EachCfopGroupOffersItsKindsAndTheListIsWholeAfterTheForm)
{
    data::ClientDataSet& cfops = DMCadastro->CdsCfop;
    // tipos walks the dataset from first to eof, collecting each distinct STA_TIP once, and sorts
    // them so row order does not matter. It leaves the cursor at the end.
    auto tipos = [&] {
        QStringList t;
        for (cfops.first(); !cfops.eof(); cfops.next())
            if (!t.contains(cfops.field("STA_TIP").asString()))
                t << cfops.field("STA_TIP").asString();
        t.sort();
        return t;
    };
    {
        TF_Ctf form;
        activate(form);
        press(form, Qt::Key_F5);
        form.edtCfopInter->setFocus();
        // With focus on the interstate edit, only the EI and SI kinds remain.
        EXPECT_EQ(tipos(), (QStringList{"EI", "SI"}));
        // The row count matches the database count for those kinds, so the filter hides none of
        // them.
        EXPECT_EQ(cfops.recordCount(), db.count("CFOP", "STA_TIP in ('EI', 'SI')"));
        form.edtCfopEstadual->setFocus();
        EXPECT_EQ(tipos(), (QStringList{"EE", "SE"}));
        // The insert is cancelled and the form closed and destroyed inside the block, so the
        // checks after it see the dataset as the form left it.
        press(form, Qt::Key_F8);
        form.close();
    }
    // The CFOP dataset belongs to DMCadastro, so a filter left behind would hide rows from every
    // later user of it.
    EXPECT_FALSE(cfops.isFiltered());
    EXPECT_EQ(cfops.recordCount(), db.count("CFOP"));
}

TEST_F(CadastrosTest, ACfopIsTypedWithItsDotStoredWithoutItAndMustHaveFourDigits)
{
    TF_Cfop form;
    activate(form);
    press(form, Qt::Key_F5);
    // The mask shows the dot, and the query below finds the code stored as '5101' without it.
    digitaComMascara(form.edtCodigo, "5102");
    EXPECT_EQ(form.edtCodigo->text(), "5.102");
    press(form, Qt::Key_F7);
    EXPECT_EQ(dialogs.lastMessage(), "Por favor!!!\rDigite dados do campo - DES_CFOP");
    type(form.edtDescricao, "venda producao");
    press(form, Qt::Key_F7);
    EXPECT_EQ(dialogs.lastMessage(), "Por favor!!!\rMarque STA_TIP");
    // The third radio item is stored as 'SE', as the query below shows.
    marca(form.rdgTipo, 2);
    marca(form.chkGeraImposto);
    dialogs.clear();
    press(form, Qt::Key_F7);
    // Once every field check passes, the existing demo code 5102 is refused as a duplicate key.
    EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8("Já existe um registro com esta chave: Código 5102."))
        << "5102 is the demo's";

    press(form, Qt::Key_F8);
    press(form, Qt::Key_F5);
    // Only two digits are typed, and the message quotes them as "51".
    digitaComMascara(form.edtCodigo, "51");
    type(form.edtDescricao, "venda producao");
    marca(form.rdgTipo, 2);
    press(form, Qt::Key_F7);
    EXPECT_EQ(dialogs.lastMessage(), "O campo 'COD_CFOP' deve ter os 4 dígitos do C.F.O.P. (51).");
    EXPECT_EQ(QApplication::focusWidget(), form.edtCodigo);
    EXPECT_EQ(DMCadastro->CdsCfop.state(), State::Insert);
    // The edit is cleared first so the new digits are not added to the masked text already there.
    form.edtCodigo->clear();
    digitaComMascara(form.edtCodigo, "5101");
    press(form, Qt::Key_F7);
    EXPECT_EQ(DMCadastro->CdsCfop.state(), State::Browse);
    // STA_GERA_IMPOSTO is read through coalesce because its box was not marked for this row.
    EXPECT_EQ(
        db.scalar("select DES_CFOP || '/' || STA_TIP || '/' || coalesce(STA_GERA_IMPOSTO, '') from CFOP "
                  "where COD_CFOP = '5101'"),
        "VENDA PRODUCAO/SE/");

    // With no code typed, the save names COD_CFOP as required.
    press(form, Qt::Key_F5);
    type(form.edtDescricao, "sem codigo");
    marca(form.rdgTipo, 0);
    press(form, Qt::Key_F7);
    EXPECT_EQ(dialogs.lastMessage(), "O campo 'COD_CFOP' deve ser preenchido");
    press(form, Qt::Key_F8);
}

namespace {

// Two company-1 products with no tax rows are added, so each test starts from zero rows, plus
// helpers to set the regime, count rows and fill a complete row.
class ProdutoFiscalTest : public CadastrosTest
{
protected:
    // Two products of company 1 without tax rows.
    void SetUp() override
    {
        CadastrosTest::SetUp();
        for (int produto : {8100, 8101})
            db.connection().execute("insert into PRODUTO (COD_EMP, COD_PRODUTO, DES_PRODUTO, QTD_UND_CX) "
                                    "values (1, :P, 'SEM FISCAL', 1)",
                                    {produto});
    }
    void simplesNacional(const char* valor)
    {
        // Callers set SIMPLES_NACIONAL before building the form, since the radio's state is
        // checked right after the form is opened.
        db.connection().execute("update EMPRESA set SIMPLES_NACIONAL = :V where COD_EMP = 1", {valor});
    }
    // estados counts the rows for one product and operation in company 1 across every state. After
    // replication it equals the number of UF rows.
    int estados(int produto, int operacao)
    {
        return db.count(
            "PRODUTO_FISCAL",
            QString("COD_EMP = 1 and COD_PRODUTO = %1 and COD_TIP_OPERACAO = %2").arg(produto).arg(operacao));
    }
    // preenche makes a complete row for state GO, operation 2, exit tax code 6 and entry tax code
    // 1. The last three are set on the dataset fields directly.
    void preenche(TF_ProdutoFiscal& form, int produto)
    {
        data::ClientDataSet& fiscais = DMCadastro->CdsProdutoFiscal;
        digitaSobre(form.edtProduto, QString::number(produto));
        digitaSobre(form.edtUf, "go");
        fiscais.field("COD_TIP_OPERACAO").setValue(2);
        fiscais.field("COD_CTF_SAIDA").setValue(6);
        fiscais.field("COD_CTF_ENTRADA").setValue(1);
    }
};

} // namespace

// A complete row saved with replication on is copied to every state. A row missing its state is
// refused before any copy is made.
TEST_F(ProdutoFiscalTest, AStateRowIsReplicatedToEveryOtherStateWhenComplete)
{
    ASSERT_EQ(estados(8100, 2), 0);
    TF_ProdutoFiscal form;
    activate(form);
    // With the demo company's regime, replication starts checked and enabled.
    EXPECT_TRUE(form.rbReplica->isChecked());
    EXPECT_TRUE(form.rbReplica->isEnabled());
    press(form, Qt::Key_F5);
    EXPECT_EQ(form.edtEmpresa->text(), "1");
    // Incomplete: refused before anything is replicated.
    type(form.edtProduto, "8100");
    press(form, Qt::Key_F7);
    // Only the product was typed, so the state is the missing field and no row for it exists yet.
    EXPECT_EQ(dialogs.lastMessage(), "Por favor!!!\rSelecione um registro -   COD_UF");
    EXPECT_EQ(estados(8100, 2), 0);
    EXPECT_FALSE(dialogs.messages().contains("Produtos replicados para todos os estados !"));

    preenche(form, 8100);
    dialogs.clear();
    press(form, Qt::Key_F7);
    EXPECT_EQ(dialogs.messages(), QStringList{"Produtos replicados para todos os estados !"});
    EXPECT_EQ(DMCadastro->CdsProdutoFiscal.state(), State::Browse);
    // One row per UF row: the GO row typed here plus one copy for each other state, all with the
    // same operation and tax codes.
    EXPECT_EQ(estados(8100, 2), db.count("UF"));
    EXPECT_EQ(db.count("PRODUTO_FISCAL",
                       "COD_PRODUTO = 8100 and COD_TIP_OPERACAO = 2 and COD_CTF_SAIDA = 6 and "
                       "COD_CTF_ENTRADA = 1 and COD_UF <> 'GO'"),
              db.count("UF") - 1);
    // Only one insert goes through the DspProdutoFiscal audit, so the copies are not posted from
    // the dataset.
    EXPECT_EQ(auditados("Inserido", "DspProdutoFiscal"), 1) << "the replicated rows are the database's";
}

TEST_F(ProdutoFiscalTest, ReplicationIsOfferedUnderTheSimplifiedRegimeOnlyAndADoubleClickClearsIt)
{
    {
        // With the regime set to 'N' before the form opens, replication is off and disabled, and a
        // save writes the single row.
        simplesNacional("N");
        TF_ProdutoFiscal form;
        activate(form);
        EXPECT_FALSE(form.rbReplica->isChecked());
        EXPECT_FALSE(form.rbReplica->isEnabled());
        press(form, Qt::Key_F5);
        preenche(form, 8100);
        press(form, Qt::Key_F7);
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
        EXPECT_EQ(estados(8100, 2), 1);
    }
    simplesNacional("S");
    TF_ProdutoFiscal form;
    activate(form);
    // The click lands on the button's indicator. As with any Qt radio button, clicking it while it
    // is checked leaves it checked.
    click(form.rbReplica, QPoint(8, form.rbReplica->height() / 2));
    EXPECT_TRUE(form.rbReplica->isChecked()) << "a click does not clear it";
    // A double click is what clears it, so the save for 8101 writes only its own row.
    QTest::mouseDClick(form.rbReplica, Qt::LeftButton, {}, QPoint(8, form.rbReplica->height() / 2));
    EXPECT_FALSE(form.rbReplica->isChecked());
    press(form, Qt::Key_F5);
    preenche(form, 8101);
    press(form, Qt::Key_F7);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(estados(8101, 2), 1);
}

TEST_F(ProdutoFiscalTest, AStoredRowShowsItsProductAndTheListFollowsTheCompanyTyped)
{
    data::ClientDataSet& fiscais = DMCadastro->CdsProdutoFiscal;
    TF_ProdutoFiscal form;
    activate(form);
    // locate takes the key field names joined by ';' and the values in the same order.
    ASSERT_TRUE(fiscais.locate("COD_EMP;COD_PRODUTO;COD_UF;COD_TIP_OPERACAO", {1, 2, "GO", 4}));
    EXPECT_EQ(form.cbxProduto->currentText(), "ARROZ TIPO 1 AGULHINHA 1KG");
    press(form, Qt::Key_F6);
    // Typing company 2 and tabbing out filters the product lookup to that company, which has no
    // products here.
    digitaSobre(form.edtEmpresa, "2");
    press(form.edtEmpresa, Qt::Key_Tab);
    EXPECT_EQ(DMCadastro->CdsProduto.filter(), "COD_EMP = 2");
    EXPECT_EQ(DMCadastro->CdsProduto.recordCount(), 0);
    // Cancelling and closing the form must lift the product filter.
    press(form, Qt::Key_F8);
    form.close();
    EXPECT_FALSE(DMCadastro->CdsProduto.isFiltered());
}
