// The entry types: numbered from the counter, both CFOPs required, one audit row a save.
#include "EntradasTeste.h"

#include "comum/U_DMAcao.h"
#include "fiscal/FTipoEntrada.h"
#include "fiscal/U_DMEntrada.h"
#include "platform/ui/Action.h"

#include <QApplication>

TEST_F(EntradasTest, TipoEntradaNumbersItsCodeStartsWithoutTitlesAndAuditsTheSave)
{
    // abreForm checks that the action opens a form of this class with this title.
    abreForm({DMAcao->actTipoEntrada, "TF_TipoEntrada", "Z.V.K - [Cadastro de Tipo de Entrada Nota Fiscal]"});
    // Each pass expects the counter plus one as its code and one more insert audit, so the audit
    // count equals the pass number.
    for (int vez = 1; vez <= 2; ++vez) { // the form opened twice hooks the module once
        SCOPED_TRACE(vez);
        TF_TipoEntrada form;
        form.show();
        // The expected code is read from the counter before F5 takes it.
        const int codigo = contador("COD_TIP_ENTRADA") + 1;
        press(form, Qt::Key_F5);
        EXPECT_EQ(form.edtCodigo->text(), QString::number(codigo));
        EXPECT_EQ(form.chkCadastraTitulo->checkState(), Qt::Unchecked);
        EXPECT_EQ(QApplication::focusWidget(), form.edtDescricao);
        type(form.edtDescricao, vez == 1 ? "devolucao" : "transferencia");
        type(form.edtCfopEstadual, "1202");
        type(form.edtCfopInter, "2202");
        // Only the second pass checks the title box, so it is stored as S; the first stays N.
        // Descriptions are stored in upper case.
        if (vez == 2)
            marca(form.chkCadastraTitulo);
        press(form, Qt::Key_F7);
        EXPECT_EQ(db.scalar("select DES_TIP || '/' || COD_CFOP_ESTADUAL || '/' || COD_CFOP_INTER || '/' || "
                            "SIT_GERAR_TITULO from TIP_ENTRADA where COD_TIP_ENTRADA = :C",
                            {codigo}),
                  vez == 1 ? "DEVOLUCAO/1202/2202/N" : "TRANSFERENCIA/1202/2202/S");
        EXPECT_EQ(auditados("Inserido", "DspTipEntrada"), vez);
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    }
}

TEST_F(EntradasTest, TipoEntradaRequiresTheDescriptionAndBothCfopsInOrder)
{
    TF_TipoEntrada form;
    form.show();
    press(form, Qt::Key_F5);
    const int antes = db.count("TIP_ENTRADA");
    // The fields are filled one at a time. Each save before the last is refused with the message
    // naming the next empty field.
    exigeEmOrdem(
        form, DMEntrada->CdsTipEntrada,
        {{"DES_TIP", "DEVOLUCAO", "Por favor!!!\rDigite dados do campo - Descrição tipo"},
         {"COD_CFOP_ESTADUAL", "1202", "Por favor!!!\rDigite dados do campo - Código c.f.op. estadual"},
         {"COD_CFOP_INTER", "2202", "Por favor!!!\rDigite dados do campo - Código c.f.op. inter"}});
    EXPECT_EQ(db.count("TIP_ENTRADA"), antes + 1); // only the last save went through
}

// With the interstate CFOP empty, the save shows its message and puts the focus on that box. The
// record stays in Insert and no row or audit is written.
TEST_F(EntradasTest, TipoEntradaRefusesAnEmptyCfopWithTheFocusOnIt)
{
    TF_TipoEntrada form;
    form.show();
    press(form, Qt::Key_F5);
    const int antes = db.count("TIP_ENTRADA");
    type(form.edtDescricao, "devolucao");
    type(form.edtCfopEstadual, "1202");
    press(form, Qt::Key_F7);
    EXPECT_EQ(dialogs.lastMessage(),
              QString::fromUtf8("Por favor!!!\rDigite dados do campo - Código c.f.op. inter"));
    EXPECT_EQ(QApplication::focusWidget(), form.edtCfopInter);
    EXPECT_EQ(DMEntrada->CdsTipEntrada.state(), data::State::Insert);
    EXPECT_EQ(db.count("TIP_ENTRADA"), antes);
    EXPECT_EQ(auditados("Inserido", "DspTipEntrada"), 0);
}
