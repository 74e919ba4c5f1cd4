#pragma once

// Message boxes, questions, input prompts and file dialogs. Every one goes through the object that
// Dialogs::current() returns: the screen, or the DialogScript a test installed, which records what
// the user would have seen and gives the scripted answers.
//
//   ui::messageBox("Selecione um cliente.");                               // caption: the title
//   if (ui::messageBox("Confirma?", ui::Icon::Information, ui::Buttons::YesNo) == ui::ModalResult::Yes)
//   QString code;
//   if (!ui::inputQuery("Informe o código para próximo item", "Código", code)) return;
//
// A carriage return inside a text is a line break.

#include "ModalResult.h"

#include <QString>

namespace ui {

class Form;

enum class Icon
{
    None,
    Information,
    Warning,
    Error,
    Question
};
enum class Buttons
{
    Ok,
    OkCancel,
    YesNo
};

struct Message
{
    QString caption;
    QString text;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
};

struct FileRequest
{
    QString title;
    QString filter;     // "Imagens|*.bmp;*.jpg;*.jpeg|Todos|*.*": description and patterns in pairs
    QString initialDir; // folder shown first
    QString fileName;   // name proposed
    QString defaultExt; // added to a typed name without extension ("xls")
};

class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // The installed dialogs, or the screen when none is installed.
    static Dialogs& current();
    // Installs dialogs (not owned); nullptr puts the screen back. Returns the previous ones.
    static Dialogs* install(Dialogs* dialogs);

    virtual ModalResult message(const Message& message);
    // OK gives true and leaves the typed text in value; cancel gives false and leaves value alone.
    virtual bool input(const QString& caption, const QString& prompt, QString& value);
    // The chosen file's full path, or an empty text when cancelled.
    virtual QString openFile(const FileRequest& request);
    virtual QString saveFile(const FileRequest& request);
    // Runs a form's modal loop (Form::showModal comes here) and gives its modal result.
    virtual ModalResult runModal(Form& form);
};

// A message box captioned with the application title unless a caption is given.
ModalResult messageBox(const QString& text, Icon icon = Icon::None, Buttons buttons = Buttons::Ok,
                       const QString& caption = {});
// A plain box with the text and OK, captioned with the application title.
void showMessage(const QString& text);
bool inputQuery(const QString& caption, const QString& prompt, QString& value);
// The typed text, or defaultValue when cancelled.
QString inputBox(const QString& caption, const QString& prompt, const QString& defaultValue);
QString openFileName(const FileRequest& request);
QString saveFileName(const FileRequest& request);

// The data controls' own question before a row is deleted: true on OK.
bool confirmDeletion();

// A text for the screen: carriage returns become line breaks.
QString screenText(const QString& text);

} // namespace ui
