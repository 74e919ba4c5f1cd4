#pragma once

// The dialogs of a test: installed while it lives, it records every dialog the code opens (what
// the user would have seen) and answers from a script instead of waiting for a user.
//
//   ui::DialogScript dialogs;
//   dialogs.answer(ui::ModalResult::No);          // the next question
//   dialogs.answerInput("12");                     // the next input prompt, with OK
//   dialogs.answerForm([](ui::Form& f) { ...; f.setModalResult(ui::ModalResult::Ok); });
//   ... the code under test runs ...
//   EXPECT_EQ(dialogs.lastMessage(), "Por favor!!!\rSelecione um registro -   Cidade");
//
// A box with only OK needs no answer. Any other dialog takes the next scripted answer, which must
// be of its kind; a dialog without one is unexpected: it is reported to onUnexpected (a test fails
// there) and ends as cancelled.

#include "Dialogs.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <optional>
#include <variant>

namespace ui {

class DialogScript : public Dialogs
{
public:
    enum class Kind
    {
        Message,
        Input,
        OpenFile,
        SaveFile,
        Form
    };

    // One dialog as the user saw it.
    struct Shown
    {
        Kind kind;
        QString caption; // file dialog: title; form: class name
        QString text;    // message text or input prompt
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
        FileRequest file;
    };

    DialogScript();
    ~DialogScript() override;
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    void answer(ModalResult button);
    void answerInput(const QString& text);
    void cancelInput();
    void answerFile(const QString& path); // an empty path cancels
    // The next modal form is shown (not modally) and handed to f, which ends it. A form that ends
    // while being shown takes no answer.
    void answerForm(std::function<void(Form&)> f);

    const QList<Shown>& shown() const { return m_shown; }
    QStringList messages() const; // texts of the message boxes, in order
    QString lastMessage() const;  // "" when no box was shown
    const Shown* last() const;    // the last dialog of any kind
    int pendingAnswers() const { return int(m_answers.size()); }
    void clear();

    std::function<void(const QString& what)> onUnexpected;
    // Called as each dialog is shown, before it is answered: what stood at that moment can be checked.
    std::function<void(const Shown& shown)> onShown;
    const QStringList& unexpected() const { return m_unexpected; }

    ModalResult message(const Message& message) override;
    bool input(const QString& caption, const QString& prompt, QString& value) override;
    QString openFile(const FileRequest& request) override;
    QString saveFile(const FileRequest& request) override;
    ModalResult runModal(Form& form) override;

private:
    struct InputAnswer
    {
        bool ok;
        QString text;
    };
    struct FileAnswer
    {
        QString path;
    };
    using FormAnswer = std::function<void(Form&)>;
    using Answer = std::variant<ModalResult, InputAnswer, FileAnswer, FormAnswer>;

    // The next answer when it is of the dialog's kind; otherwise the dialog is unexpected.
    template <typename T> std::optional<T> take(const QString& what);
    void fail(const QString& what);
    void record(const Shown& shown); // kept, and told to onShown
    QString fileDialog(Kind kind, const FileRequest& request);

    Dialogs* m_previous;
    QList<Shown> m_shown;
    QList<Answer> m_answers;
    QStringList m_unexpected;
};

} // namespace ui
