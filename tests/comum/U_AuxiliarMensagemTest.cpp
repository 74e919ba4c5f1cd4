// The standard message boxes and the modal opening of a form, seen through the dialog script.
#include "comum/U_Auxiliar.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/Form.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Every box is expected to carry the application title set here as its caption. onUnexpected turns
// any dialog or form the test did not script into a test failure.
class U_AuxiliarMensagemTest : public ::testing::Test
{
protected:
    U_AuxiliarMensagemTest()
    {
        ui::Application::setTitle("Título da aplicação");
        dialogs.onUnexpected = [](const QString& what) { ADD_FAILURE() << what.toStdString(); };
    }
    // Requires exactly one box; in a void helper the ASSERT returns only from the helper, and the
    // remaining checks in the test still run.
    void esperaCaixa(const QString& texto, ui::Buttons botoes)
    {
        ASSERT_EQ(dialogs.shown().size(), 1);
        const ui::DialogScript::Shown& caixa = dialogs.shown().first();
        EXPECT_EQ(caixa.text, texto);
        EXPECT_EQ(caixa.caption, "Título da aplicação");
        EXPECT_EQ(caixa.icon, ui::Icon::Information);
        EXPECT_EQ(caixa.buttons, botoes);
    }

    ui::DialogScript dialogs;
};

TEST_F(U_AuxiliarMensagemTest, MensagemAbortaShowsTheTextThenAbortsSilently)
{
    // The box is recorded before ui::Abort is thrown, so esperaCaixa can inspect it afterwards.
    EXPECT_THROW(MensagemAborta("Informe o cliente!"), ui::Abort);
    esperaCaixa("Informe o cliente!", ui::Buttons::Ok);
}

TEST_F(U_AuxiliarMensagemTest, ConfirmaIsTrueOnlyOnYes)
{
    dialogs.answer(ui::ModalResult::Yes);
    EXPECT_TRUE(Confirma("Confirma a exclusão?"));
    esperaCaixa("Confirma a exclusão?", ui::Buttons::YesNo);
    // Clearing empties the record of shown boxes, and the next answer then serves the second call.
    dialogs.clear();
    dialogs.answer(ui::ModalResult::No);
    EXPECT_FALSE(Confirma("Confirma a exclusão?"));
}

// The static counter tracks live instances across the whole program, so a test can see whether
// AbreFormModal freed the form it created; every test that creates one returns it to 0.
class FormContado : public ui::Form
{
public:
    FormContado() { ++vivos; }
    ~FormContado() override { --vivos; }
    static inline int vivos = 0;
};

class FormQueNaoAbre : public ui::Form
{
public:
    // A form whose construction fails, which tests the path where the form is never built.
    FormQueNaoAbre() { throw std::runtime_error("sem conexão"); }
};

TEST_F(U_AuxiliarMensagemTest, AbreFormModalShowsANewFormAndFreesIt)
{
    bool mostrado = false;
    dialogs.answerForm([&](ui::Form& form) {
        // Inside the scripted show, the form is expected to be a FormContado and the only one
        // alive; setting the modal result ends the modal loop.
        mostrado = dynamic_cast<FormContado*>(&form) != nullptr && FormContado::vivos == 1;
        form.setModalResult(ui::ModalResult::Ok);
    });
    ui::Form* referencia = nullptr;
    AbreFormModal<FormContado>(referencia);
    EXPECT_TRUE(mostrado);
    EXPECT_EQ(FormContado::vivos, 0);
    // The pointer is still null after the call, so nothing points to the freed form.
    EXPECT_EQ(referencia, nullptr);
}

TEST_F(U_AuxiliarMensagemTest, AbreFormModalDoesNothingWhenTheReferenceHoldsAForm)
{
    FormContado existente;
    // The pointer passed is not null, so no new form is created or shown.
    AbreFormModal<FormContado>(&existente); // an unexpected form would fail through the script
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(FormContado::vivos, 1);
}

TEST_F(U_AuxiliarMensagemTest, AbreFormModalTurnsFailuresIntoASilentAbort)
{
    // A runtime_error from the constructor reaches the caller as ui::Abort.
    EXPECT_THROW(AbreFormModal<FormQueNaoAbre>(nullptr), ui::Abort);

    dialogs.answerForm([](ui::Form&) { throw std::runtime_error("falha ao mostrar"); });
    EXPECT_THROW(AbreFormModal<FormContado>(nullptr), ui::Abort);
    // The count is back to 0 even though showing threw, so the form is freed on that path as well.
    EXPECT_EQ(FormContado::vivos, 0);
}

} // namespace
