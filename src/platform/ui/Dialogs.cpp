/*
 * Implements the on-screen dialogs with Qt widgets, together with the free functions callers use.
 * current() returns the installed Dialogs, or a file-level screen object when none is installed;
 * install swaps that pointer and returns the old one. Each free function goes through current(),
 * so an installed script receives exactly the calls the screen would. Texts pass through
 * screenText before display, and qtFilter turns the pipe-separated description/pattern pairs of a
 * FileRequest into a Qt filter string.
 */
#include "Dialogs.h"

#include "Application.h"
#include "Form.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {

// The default used when nothing is installed; a plain Dialogs shows real widgets.
Dialogs screen;
Dialogs* installed = nullptr;

QMessageBox::Icon boxIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Error:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::None:
        break;
    }
    // Icon::None maps to no icon.
    return QMessageBox::NoIcon;
}

// "Imagens|*.bmp;*.jpg|Planilha|xls" -> "Imagens (*.bmp *.jpg);;Planilha (*.xls)". A bare
// extension is taken as the files with that extension.
QString qtFilter(const QString& filter)
{
    const QStringList parts = filter.split('|');
    QStringList out;
    // Pairs are read two at a time, and a trailing description without patterns is dropped; e.g.
    // "Planilha|.xls" gives "Planilha (*.xls)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (QString pattern : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
            pattern = pattern.trimmed();
            // A pattern with a wildcard is kept as it is.
            if (!pattern.contains('*') && !pattern.contains('?'))
                pattern = "*." + pattern.mid(pattern.startsWith('.') ? 1 : 0);
            patterns << pattern;
        }
        out << parts[i] + " (" + patterns.join(' ') + ")";
    }
    return out.join(";;");
}

QString runFileDialog(const FileRequest& request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.initialDir,
                       qtFilter(request.filter));
    dialog.setAcceptMode(mode);
    // Opening needs an existing file; saving accepts any name, and the default suffix is added to
    // a name typed without extension.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.defaultExt);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // Cancel, or acceptance with no file selected, both give an empty path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

Dialogs& Dialogs::current()
{
    return installed ? *installed : screen;
}

Dialogs* Dialogs::install(Dialogs* dialogs)
{
    // The old pointer comes back so the caller can restore it later.
    return std::exchange(installed, dialogs);
}

ModalResult Dialogs::message(const Message& message)
{
    QMessageBox box(boxIcon(message.icon), message.caption, screenText(message.text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    switch (message.buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        // Escape closes the box with its negative button: Ok, Cancel or No.
        box.setEscapeButton(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        break;
    }
    // Yes, No and Cancel get their own captions while Ok keeps the default text; box.button gives
    // nullptr for buttons not on this box, and those are skipped.
    const std::pair<QMessageBox::StandardButton, QString> captions[] = {
        {QMessageBox::Yes, "&Sim"}, {QMessageBox::No, "&Não"}, {QMessageBox::Cancel, "Cancelar"}};
    for (const auto& [button, caption] : captions)
        if (QAbstractButton* b = box.button(button))
            b->setText(caption);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return ModalResult::Yes;
    case QMessageBox::No:
        return ModalResult::No;
    case QMessageBox::Cancel:
        return ModalResult::Cancel;
    // Ok and any other exec result count as Ok.
    default:
        return ModalResult::Ok;
    }
}

bool Dialogs::input(const QString& caption, const QString& prompt, QString& value)
{
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), caption, screenText(prompt),
                                               QLineEdit::Normal, value, &ok);
    if (ok)
        value = text;
    return ok;
}

QString Dialogs::openFile(const FileRequest& request)
{
    return runFileDialog(request, QFileDialog::AcceptOpen);
}

QString Dialogs::saveFile(const FileRequest& request)
{
    return runFileDialog(request, QFileDialog::AcceptSave);
}

ModalResult Dialogs::runModal(Form& form)
{
    // A form may end while it is being shown (from its show event): no loop then.
    form.show();
    if (!form.isVisible())
        return form.modalResult();
    // exec is called on the QDialog base, and its int result is taken as a ModalResult.
    return ModalResult(form.QDialog::exec());
}

ModalResult messageBox(const QString& text, Icon icon, Buttons buttons, const QString& caption)
{
    // A null caption means the application title; an empty but non-null one is kept as given.
    return Dialogs::current().message(
        {caption.isNull() ? Application::title() : caption, text, icon, buttons});
}

void showMessage(const QString& text)
{
    messageBox(text);
}

bool inputQuery(const QString& caption, const QString& prompt, QString& value)
{
    return Dialogs::current().input(caption, prompt, value);
}

QString inputBox(const QString& caption, const QString& prompt, const QString& defaultValue)
{
    QString value = defaultValue;
    // On cancel the default is returned even though inputQuery leaves value untouched.
    return inputQuery(caption, prompt, value) ? value : defaultValue;
}

QString openFileName(const FileRequest& request)
{
    return Dialogs::current().openFile(request);
}

QString saveFileName(const FileRequest& request)
{
    return Dialogs::current().saveFile(request);
}

bool confirmDeletion()
{
    // Only OK confirms; Cancel or Escape gives false.
    return messageBox("Excluir o registro?", Icon::Question, Buttons::OkCancel) == ModalResult::Ok;
}

QString screenText(const QString& text)
{
    QString out = text;
    // CRLF pairs are replaced first, so each pair becomes one line break, not two.
    out.replace("\r\n", "\n");
    out.replace('\r', '\n');
    return out;
}

} // namespace ui
