/*
 * Stands in for the screen's dialogs while it lives: the constructor installs it as
 * Dialogs::current() and the destructor puts the previous one back, so nested scripts unwind in
 * reverse order. Each dialog is first recorded and told to onShown, then take pops the front
 * answer if it is of the type that dialog expects. A missing or mistyped answer is added to
 * m_unexpected, told to onUnexpected and left in the queue, and the dialog ends cancelled. Message
 * boxes with only OK take no answer.
 */
#include "DialogScript.h"

#include "Form.h"

#include <QApplication>

namespace ui {

namespace {

// Names a dialog kind inside the texts passed to fail.
QString kindName(DialogScript::Kind kind)
{
    switch (kind) {
    case DialogScript::Kind::Message:
        return "message box";
    case DialogScript::Kind::Input:
        return "input prompt";
    case DialogScript::Kind::OpenFile:
        return "open-file dialog";
    case DialogScript::Kind::SaveFile:
        return "save-file dialog";
    case DialogScript::Kind::Form:
        return "modal form";
    }
    return {};
}

} // namespace

// Installed in the initializer, so m_previous holds whatever was current before this script.
DialogScript::DialogScript() : m_previous(Dialogs::install(this)) {}

DialogScript::~DialogScript()
{
    Dialogs::install(m_previous);
}

void DialogScript::answer(ModalResult button)
{
    m_answers << Answer(button);
}

void DialogScript::answerInput(const QString& text)
{
    m_answers << Answer(InputAnswer{true, text});
}

void DialogScript::cancelInput()
{
    // A cancelled input is consumed like any other InputAnswer, keeping the scripted order.
    m_answers << Answer(InputAnswer{false, {}});
}

void DialogScript::answerFile(const QString& path)
{
    m_answers << Answer(FileAnswer{path});
}

void DialogScript::answerForm(std::function<void(Form&)> f)
{
    m_answers << Answer(FormAnswer(std::move(f)));
}

QStringList DialogScript::messages() const
{
    QStringList texts;
    for (const Shown& s : m_shown)
        if (s.kind == Kind::Message)
            texts << s.text;
    return texts;
}

QString DialogScript::lastMessage() const
{
    const QStringList texts = messages();
    return texts.isEmpty() ? QString() : texts.constLast();
}

const DialogScript::Shown* DialogScript::last() const
{
    return m_shown.isEmpty() ? nullptr : &m_shown.constLast();
}

void DialogScript::clear()
{
    m_shown.clear();
    m_answers.clear();
    m_unexpected.clear();
}

void DialogScript::fail(const QString& what)
{
    m_unexpected << what;
    if (onUnexpected)
        onUnexpected(what);
}

template <typename T> std::optional<T> DialogScript::take(const QString& what)
{
    // Only the front answer is looked at: one of the wrong kind is not skipped, so it stays in the
    // queue for the next dialog.
    if (m_answers.isEmpty() || !std::holds_alternative<T>(m_answers.constFirst())) {
        fail("unexpected " + what);
        return std::nullopt;
    }
    return std::get<T>(m_answers.takeFirst());
}

void DialogScript::record(const Shown& shown)
{
    m_shown << shown;
    if (onShown)
        onShown(shown);
}

ModalResult DialogScript::message(const Message& message)
{
    record(Shown{Kind::Message, message.caption, message.text, message.icon, message.buttons, {}});
    // A plain OK box returns at once and takes nothing from the queue.
    if (message.buttons == Buttons::Ok)
        return ModalResult::Ok;
    const bool yesNo = message.buttons == Buttons::YesNo;
    const auto button = take<ModalResult>("question: " + message.text);
    // Yes/No accepts Yes or No, OkCancel accepts Ok or Cancel; any other ModalResult is consumed
    // but reported, and the dialog gives No or Cancel.
    const QList<ModalResult> allowed =
        yesNo ? QList{ModalResult::Yes, ModalResult::No} : QList{ModalResult::Ok, ModalResult::Cancel};
    if (button && allowed.contains(*button))
        return *button;
    if (button)
        fail("answer that is not a button of the question: " + message.text);
    return yesNo ? ModalResult::No : ModalResult::Cancel;
}

bool DialogScript::input(const QString& caption, const QString& prompt, QString& value)
{
    record(Shown{Kind::Input, caption, prompt, Icon::None, Buttons::OkCancel, {}});
    const auto answer = take<InputAnswer>("input prompt: " + prompt);
    if (!answer || !answer->ok)
        return false;
    value = answer->text;
    return true;
}

QString DialogScript::fileDialog(Kind kind, const FileRequest& request)
{
    // The request is kept in Shown.file so a test can check its title, filter and proposed name.
    record(Shown{kind, request.title, {}, Icon::None, Buttons::OkCancel, request});
    const auto answer = take<FileAnswer>(kindName(kind) + ": " + request.title);
    // A missing answer gives an empty path, the same as a cancelled dialog.
    return answer ? answer->path : QString();
}

QString DialogScript::openFile(const FileRequest& request)
{
    return fileDialog(Kind::OpenFile, request);
}

QString DialogScript::saveFile(const FileRequest& request)
{
    return fileDialog(Kind::SaveFile, request);
}

ModalResult DialogScript::runModal(Form& form)
{
    const QString name = form.metaObject()->className();
    record(Shown{Kind::Form, name, form.windowTitle(), Icon::None, Buttons::Ok, {}});
    form.show();
    // A form that closed itself during show returns its result without taking an answer.
    if (!form.isVisible()) // it ended while being shown: nothing to answer
        return form.modalResult();
    // Made active so QApplication::activeWindow() is this form while the handler runs.
    QApplication::setActiveWindow(&form);
    const auto handler = take<FormAnswer>(kindName(Kind::Form) + ": " + name);
    if (handler)
        (*handler)(form);
    // A form still showing has not ended: it is hidden and counted as Cancel. It is reported only
    // when a handler ran, since a missing handler was already reported by take.
    if (form.isVisible()) {
        if (handler)
            fail(name + " still open after its script");
        form.hide();
        return ModalResult::Cancel;
    }
    return form.modalResult();
}

} // namespace ui
