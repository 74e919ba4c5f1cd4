/*
 * Tests ui::DialogScript, which becomes the current Dialogs while it exists. It records each
 * message box, prompt and file dialog the code shows, and answers them from answers queued
 * beforehand. The fixture sets the application title, which boxes without a caption of their own
 * use. It also collects each unexpected dialog through onUnexpected instead of failing at once.
 * The tests cover the order in which answers are used, dialogs that find no matching answer ending
 * as cancelled and reported, and a nested script giving the screen back when it is deleted.
 */
#include "platform/ui/DialogScript.h"
#include "platform/ui/Application.h"

#include <gtest/gtest.h>

namespace {

struct DialogScriptTest : ::testing::Test
{
    ui::DialogScript dialogs;
    QStringList unexpected;

    DialogScriptTest()
    {
        // Becomes the caption of boxes shown without one, as the first box below checks.
        ui::Application::setTitle("Z.V.K - Faturamento");
        dialogs.onUnexpected = [this](const QString& what) { unexpected << what; };
    }
};

} // namespace

TEST_F(DialogScriptTest, RecordsEachBoxAsTheUserSawItAndAnswersQuestionsInOrder)
{
    dialogs.answer(ui::ModalResult::Yes);
    dialogs.answer(ui::ModalResult::No);
    QStringList seen; // each dialog as it is shown, with the answers still waiting for it
    dialogs.onShown = [&](const ui::DialogScript::Shown& s) {
        // The count is taken as the dialog is shown, before it takes its answer. The plain message
        // takes none (2), the first question still sees 2, and the second sees 1.
        seen << s.text + ' ' + QString::number(dialogs.pendingAnswers());
    };
    ui::showMessage("Erro na impressão da movimentação.");
    EXPECT_EQ(ui::messageBox("Deseja salvar?", ui::Icon::Information, ui::Buttons::YesNo),
              ui::ModalResult::Yes);
    EXPECT_EQ(ui::messageBox("Continuar?", ui::Icon::Warning, ui::Buttons::YesNo, "Atenção"),
              ui::ModalResult::No);

    // Shown keeps every dialog, including the plain message that needed no answer.
    ASSERT_EQ(dialogs.shown().size(), 3);
    const auto& plain = dialogs.shown()[0];
    EXPECT_EQ(plain.caption, "Z.V.K - Faturamento");
    EXPECT_EQ(plain.icon, ui::Icon::None);
    EXPECT_EQ(plain.buttons, ui::Buttons::Ok);
    EXPECT_EQ(dialogs.shown()[1].icon, ui::Icon::Information);
    EXPECT_EQ(dialogs.shown()[2].caption, "Atenção");
    EXPECT_EQ(dialogs.shown()[2].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(dialogs.lastMessage(), "Continuar?");
    // Both queued answers were used by the two questions.
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
    EXPECT_EQ(seen,
              (QStringList{"Erro na impressão da movimentação. 2", "Deseja salvar? 2", "Continuar? 1"}));
    EXPECT_TRUE(unexpected.isEmpty());
}

TEST_F(DialogScriptTest, ADialogWithoutItsAnswerIsUnexpectedAndEndsCancelled)
{
    struct Case
    {
        const char* name;
        // Returns true when the dialog ended as a cancelled dialog of its kind.
        std::function<bool()> cancelled;
    };
    const Case cases[] = {
        {"question",
         [] {
             return ui::messageBox("Excluir?", ui::Icon::Question, ui::Buttons::YesNo) == ui::ModalResult::No;
         }},
        {"OK or cancel",
         [] {
             return ui::messageBox("Gravar?", ui::Icon::None, ui::Buttons::OkCancel) ==
                    ui::ModalResult::Cancel;
         }},
        {"input",
         [] {
             QString value = "7";
             // A cancelled query returns false and leaves the caller's value as it was.
             return !ui::inputQuery("Z.V.K", "Código", value) && value == "7";
         }},
        {"file",
         [] {
             // A cancelled open-file dialog gives an empty file name.
             return ui::openFileName({"Carregar Imagem", "Imagens|*.jpg", {}, {}, {}}).isEmpty();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unexpected.clear();
        EXPECT_TRUE(c.cancelled());
        // Each unanswered dialog is reported exactly once.
        EXPECT_EQ(unexpected.size(), 1);
    }
    // An answer of the wrong kind is not taken by another dialog.
    unexpected.clear();
    // The queued input answer is left for a prompt, so the question ends with No and is reported.
    dialogs.answerInput("12");
    EXPECT_EQ(ui::messageBox("Excluir?", ui::Icon::Question, ui::Buttons::YesNo), ui::ModalResult::No);
    EXPECT_EQ(unexpected.size(), 1);
    // A button the question does not have.
    dialogs.clear();
    dialogs.answer(ui::ModalResult::Ok);
    // OK is not one of a Yes/No box's buttons, so the question ends with No and is reported.
    EXPECT_EQ(ui::messageBox("Excluir?", ui::Icon::Question, ui::Buttons::YesNo), ui::ModalResult::No);
    EXPECT_EQ(dialogs.unexpected().size(), 1);
}

TEST_F(DialogScriptTest, InputPromptsAndFileDialogsTakeTheirAnswers)
{
    // The answers are queued in the order of the calls below: a value for the query, a cancel for
    // the input box, a path for the open dialog, and an empty name for the save dialog.
    dialogs.answerInput("15");
    dialogs.cancelInput();
    dialogs.answerFile("/tmp/foto.jpg");
    dialogs.answerFile("");

    QString value = "0";
    EXPECT_TRUE(
        ui::inputQuery("Z.V.K - [Informar / Alterar Comissão do pedido]", "Digite o percentual!!!", value));
    EXPECT_EQ(value, "15");
    // A cancelled input box returns the default it was given.
    EXPECT_EQ(ui::inputBox("Informe o código para próximo item", "Código", "1"), "1"); // cancelled
    EXPECT_EQ(ui::openFileName({"Carregar Imagem", "Imagens|*.bmp;*.jpg", {}, {}, {}}), "/tmp/foto.jpg");
    const ui::FileRequest save{"Salvar planilha", "(Excel .xls)|xls", "/tmp/Planilhas", "Planilha_ZVK",
                               "xls"};
    EXPECT_EQ(ui::saveFileName(save), "");

    ASSERT_EQ(dialogs.shown().size(), 4);
    EXPECT_EQ(dialogs.shown()[0].kind, ui::DialogScript::Kind::Input);
    EXPECT_EQ(dialogs.shown()[0].text, "Digite o percentual!!!");
    EXPECT_EQ(dialogs.shown()[3].kind, ui::DialogScript::Kind::SaveFile);
    // The record keeps the whole file request, so its suggested name can be checked.
    EXPECT_EQ(dialogs.shown()[3].file.fileName, "Planilha_ZVK");
    EXPECT_EQ(dialogs.lastMessage(), "") << "prompts and file dialogs are not message boxes";
    EXPECT_TRUE(unexpected.isEmpty());
}

TEST_F(DialogScriptTest, TheScreenIsBackWhenTheScriptEnds)
{
    // Constructing a second script makes it the current one. Deleting it restores the fixture's
    // script.
    auto* inner = new ui::DialogScript;
    EXPECT_EQ(&ui::Dialogs::current(), inner);
    delete inner;
    EXPECT_EQ(&ui::Dialogs::current(), &dialogs);
}

TEST(ScreenText, CarriageReturnsAreLineBreaks)
{
    // A lone carriage return and a CR LF pair both become one line feed.
    EXPECT_EQ(ui::screenText("Por favor!!!\rDigite dados\r\nfim"), "Por favor!!!\nDigite dados\nfim");
}
