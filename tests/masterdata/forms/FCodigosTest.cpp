// The small code tables: client types, collection document types and credit situations.
#include "CadastrosTeste.h"
#include "masterdata/FSituacaoCredito.h"
#include "masterdata/FTipoCliente.h"
#include "masterdata/FTipoDocumento.h"
#include "masterdata/U_DMCadastro.h"

#include <QApplication>

using data::State;

// A new client type gets the next code and company 1, with the company name shown from EMPRESA,
// status Ativo and focus in the description.
TEST_F(CadastrosTest, TipoClienteStartsActiveForCompanyOneAndSavesItsChanges)
{
    TF_TipoCliente form;
    form.show();
    const int codigo = contador("COD_TIP_CLIENTE") + 1;
    press(form, Qt::Key_F5);
    EXPECT_EQ(form.edtCodigo->text(), QString::number(codigo));
    EXPECT_EQ(form.edtEmpresa->text(), "1");
    EXPECT_EQ(form.cbxEmpresa->currentText(),
              db.scalar("select NOM_RAZAO_SOCIAL from EMPRESA where COD_EMP = 1"));
    EXPECT_EQ(form.rdgStatus->itemText(), "Ativo");
    EXPECT_EQ(QApplication::focusWidget(), form.edtDescricao);
    type(form.edtDescricao, "atacado");
    press(form, Qt::Key_F7);
    const QString linha =
        "select COD_EMP || '/' || DES_NOM || '/' || TIP_STA from TIP_CLIENTE where COD_TIP_CLIENTE = :C";
    // The description is stored in upper case with status S; after F6 and the edit, the status
    // becomes N.
    EXPECT_EQ(db.scalar(linha, {codigo}), "1/ATACADO/S");
    EXPECT_EQ(auditados("Inserido", "DspTipoCliente"), 1);

    press(form, Qt::Key_F6);
    // Index 1 of the status group stores N.
    marca(form.rdgStatus, 1);
    press(form, Qt::Key_F7);
    EXPECT_EQ(db.scalar(linha, {codigo}), "1/ATACADO/N");
    // The insert and the change leave one audit row each, two in all.
    EXPECT_EQ(auditados("Alterado", "DspTipoCliente"), 1);
    EXPECT_EQ(auditados(), 2);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(CadastrosTest, TipoDocumentoStartsWithoutBankSlipAndTakesNoMoreThanItsColumn)
{
    TF_TipoDocumento form;
    form.show();
    const int codigo = contador("COD_TIP_DOC") + 1;
    press(form, Qt::Key_F5);
    EXPECT_EQ(form.edtCodigo->text(), QString::number(codigo));
    EXPECT_EQ(form.rdgEmiteBoleto->itemText(), "Não");
    type(form.edtDescricao, "transferencia bancaria pix"); // 26 letters for a column of 20
    // The edit both upper-cases the text and cuts it at 20 characters, so the cut text is what
    // gets stored.
    EXPECT_EQ(form.edtDescricao->text(), "TRANSFERENCIA BANCAR");
    // Index 0 of the bank-slip group stores S, while the default shown is Não.
    marca(form.rdgEmiteBoleto, 0);
    press(form, Qt::Key_F7);
    EXPECT_EQ(db.scalar("select COD_EMP || '/' || DES_TIP_DOC || '/' || STA_EMITE_BOLETO from TIP_DOCUMENTO "
                        "where COD_TIP_DOC = :C",
                        {codigo}),
              "1/TRANSFERENCIA BANCAR/S");
    EXPECT_EQ(auditados("Inserido", "DspTipoDocumento"), 1);
}

TEST_F(CadastrosTest, SituacaoCreditoStartsForbiddingNothingAndSavesTheTickedOptions)
{
    TF_SituacaoCredito form;
    form.show();
    const int codigo = contador("COD_SIT_CREDITO") + 1;
    press(form, Qt::Key_F5);
    EXPECT_EQ(form.edtCodigo->text(), QString::number(codigo));
    // All three options start unchecked; clicking only chkProibeCheque stores sale, cheque and
    // cash flags as N, S, N.
    for (const ui::DBCheckBox* chk : {form.chkProibeVenda, form.chkProibeCheque, form.chkSomenteDinheiro})
        EXPECT_EQ(chk->checkState(), Qt::Unchecked) << chk->text().toStdString();
    type(form.edtDescricao, "sem cheque");
    click(form.chkProibeCheque);
    press(form, Qt::Key_F7);
    EXPECT_EQ(db.scalar("select DES_NOME || '/' || SIT_PRB_VENDA || SIT_PRB_CHEQUE || SIT_PRB_DINHEIRO "
                        "from SIT_CREDITO where COD_SIT_CREDITO = :C",
                        {codigo}),
              "SEM CHEQUE/NSN");
    EXPECT_EQ(auditados("Inserido", "DspSitCredito"), 1);
}

TEST_F(CadastrosTest, CodeTablesRequireTheirDescriptionsButTheCreditSituation)
{
    struct Caso
    {
        // A factory, so each case builds its own form; the form is destroyed at the end of its
        // iteration.
        std::function<std::unique_ptr<TF_CadastroPadrao>()> cria;
        const char* tabela;
        const char* mensagem; // none: saved without a description
    };
    const Caso casos[] = {
        {[] { return std::make_unique<TF_TipoCliente>(); }, "TIP_CLIENTE",
         "Por favor!!!\rDigite dados do campo - Descrição nome"},
        {[] { return std::make_unique<TF_TipoDocumento>(); }, "TIP_DOCUMENTO",
         "Por favor!!!\rDigite dados do campo - Descrição tipo documento"},
        {[] { return std::make_unique<TF_SituacaoCredito>(); }, "SIT_CREDITO", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabela);
        dialogs.clear();
        const int linhas = db.count(c.tabela);
        const auto form = c.cria();
        form->show();
        press(*form, Qt::Key_F5);
        press(*form, Qt::Key_F7);
        // An empty expected message marks the table that saves without a description; any other
        // case is refused, adds no row and is cancelled with F8.
        const bool recusa = *c.mensagem;
        EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(db.count(c.tabela), linhas + (recusa ? 0 : 1));
        if (recusa)
            press(*form, Qt::Key_F8);
    }
}
