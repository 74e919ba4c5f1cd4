// The freight-bill form: one instance, marked when it closes with OK, showing no values and writing
// nothing.
#include "EntradasTeste.h"

#include "fiscal/FFreteEntrada.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Tag.h"

#include <QLabel>

// The form lives in F_FreteEntrada between calls. A plain close leaves its tag at 0, and a close
// with Ok sets it to 1. The audit and payable counts taken first show that neither call writes
// anything.
TEST_F(EntradasTest, FreteEntradaIsOneFormMarkedOnOkAndWritesNothing)
{
    const int auditoria = auditados();
    const int parcelas = db.count("CONTA_PAGAR");
    ui::Form* primeira = nullptr;
    dialogs.answerForm([&](ui::Form& f) {
        primeira = &f;
        auto& frete = static_cast<TF_FreteEntrada&>(f);
        EXPECT_EQ(f.windowTitle(), "Z.V.K. - [Cadastro no Contas a pagar de conhecimento de frete]");
        for (QLabel* valor : {frete.lblEmpresa, frete.lblFornecedor, frete.lblConhecimento,
                              frete.lblDataEmissao, frete.lblValorFrete})
            EXPECT_EQ(valor->text(), "");
        // The observation box is bound to no field, so what is typed into it is stored nowhere.
        EXPECT_EQ(frete.edtObservacao->field(), nullptr);
        type(frete.edtObservacao, "frete de marco");
        savePicture(f, "frete_entrada.png");
        f.close();
    });
    ShowFreteEntrada();
    ASSERT_NE(F_FreteEntrada, nullptr);
    EXPECT_EQ(ui::tag(F_FreteEntrada.get()), 0);

    dialogs.answerForm([&](ui::Form& f) {
        // The same pointer proves the second call shows the kept instance rather than a new one.
        EXPECT_EQ(&f, primeira); // the same form, not freed
        f.setModalResult(ui::ModalResult::Ok);
    });
    ShowFreteEntrada();
    EXPECT_EQ(ui::tag(F_FreteEntrada.get()), 1);
    EXPECT_EQ(auditados(), auditoria);
    EXPECT_EQ(db.count("CONTA_PAGAR"), parcelas);
    // Resetting frees the kept form so the next test starts without it.
    F_FreteEntrada.reset();
}
