// Product lines and product situations.
#include "CadastrosTeste.h"
#include "masterdata/FLinhaProduto.h"
#include "masterdata/FSituacaoProduto.h"
#include "masterdata/U_DMCadastro.h"

using data::State;

// Each save attempt here is F7. The first two are refused, and the message names the single field
// that is missing. The name is checked before the supplier.
TEST_F(CadastrosTest, ALineStartsActiveInCompanyOneAndNeedsItsNameAndSupplier)
{
    TF_LinhaProduto form;
    form.show();
    // The counter is read before F5 because the insert takes the next value from it. With the
    // counter at 7, for example, the code box must show "8".
    const int codigo = contador("COD_GRUPO_PRODUTO") + 1;
    press(form, Qt::Key_F5);
    EXPECT_EQ(form.edtCodigo->text(), QString::number(codigo));
    EXPECT_EQ(form.edtEmpresa->text(), "1");
    EXPECT_EQ(form.rdgStatus->itemIndex(), 0);
    press(form, Qt::Key_F7);
    EXPECT_EQ(dialogs.lastMessage(), "Por favor!!!\rDigite dados do campo - DES_NOM");
    type(form.edtNome, "temperos");
    press(form, Qt::Key_F7);
    EXPECT_EQ(dialogs.lastMessage(), "Por favor!!!\rSelecione um registro -   COD_FORNECEDOR");
    form.cbxFornecedor->choose(form.cbxFornecedor->findText("ACUCAR E ALIMENTOS RIO VERDE S/A"));
    press(form, Qt::Key_F7);
    EXPECT_EQ(DMCadastro->CdsGrupoProduto.state(), State::Browse);
    // The row stores the name in capitals, although "temperos" was typed in lower case. It also
    // stores the chosen supplier as code 6, and status index 0 as 'S'.
    EXPECT_EQ(db.scalar("select COD_EMP || '/' || DES_NOM || '/' || COD_FORNECEDOR || '/' || TIP_STA "
                        "from GRUPO_PRODUTO where COD_GRUPO_PRODUTO = :C",
                        {codigo}),
              "1/TEMPEROS/6/S");
    // Exactly one "Inserido" audit row is expected for this data set provider, so a save that
    // inserted twice would fail here.
    EXPECT_EQ(auditados("Inserido", "DspGrupoProduto"), 1);
}

TEST_F(CadastrosTest, ASituationStartsForbiddingNothingAndItsBoxesStoreSOrN)
{
    TF_SituacaoProduto form;
    form.show();
    // The new code is expected as the COD_SIT_PRODUTO counter plus one, read before F5 for the
    // same reason as for product lines.
    const int codigo = contador("COD_SIT_PRODUTO") + 1;
    press(form, Qt::Key_F5);
    EXPECT_EQ(form.edtCodigo->text(), QString::number(codigo));
    EXPECT_FALSE(form.chkProibeVenda->isChecked());
    EXPECT_FALSE(form.chkProibeCompra->isChecked());
    press(form, Qt::Key_F7);
    EXPECT_EQ(dialogs.lastMessage(), "Por favor!!!\rDigite dados do campo - DES_SIT_PRODUTO");
    type(form.edtDescricao, "em falta");
    // Only the purchase box is ticked. The concatenation reads description, SIT_VENDA, SIT_COMPRA,
    // so the expected text is "EM FALTA" followed by "N" for sale and "S" for purchase.
    marca(form.chkProibeCompra);
    press(form, Qt::Key_F7);
    EXPECT_EQ(db.scalar("select DES_SIT_PRODUTO || SIT_VENDA || SIT_COMPRA from SIT_PRODUTO "
                        "where COD_SIT_PRODUTO = :C",
                        {codigo}),
              "EM FALTANS");
    // F6 reopens the same row. Each marca flips its box, so sale goes from N to S and purchase
    // from S to N, giving "SN". The boxes keep those states after the save.
    press(form, Qt::Key_F6);
    marca(form.chkProibeVenda);
    marca(form.chkProibeCompra);
    press(form, Qt::Key_F7);
    EXPECT_EQ(
        db.scalar("select SIT_VENDA || SIT_COMPRA from SIT_PRODUTO where COD_SIT_PRODUTO = :C", {codigo}),
        "SN");
    EXPECT_TRUE(form.chkProibeVenda->isChecked());
    EXPECT_FALSE(form.chkProibeCompra->isChecked());
}
