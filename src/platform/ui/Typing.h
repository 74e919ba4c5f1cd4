#pragma once

// What a key types in a text widget, changed as the widget asks: letters in upper case, and a key
// filter that sees each printable character typed with the widget's text and gives the character to
// type instead, or a null character to swallow the key. Editing keys (Backspace, Delete, Return, Tab,
// Escape) and every Ctrl or Alt combination (select all, copy, paste, cut) are never filtered; what
// is pasted or dropped goes through the same rules, character by character (typeIn).
//
//   edtValor->setKeyFilter([](QChar key, const QString& text) { return FiltraTeclaDecimal(key, text); });

#include <QChar>
#include <QString>
#include <functional>

class QKeyEvent;

namespace ui {

using KeyFilter = std::function<QChar(QChar key, const QString& text)>;

struct Typing
{
    bool upperCase = false;
    KeyFilter filter;

    // Whether the key types a character the rules see: printable, without Ctrl or Alt.
    static bool typesCharacter(const QKeyEvent* event);
    // Gives the widget (through deliver) the key as changed; nothing when it is swallowed.
    void press(QKeyEvent* event, const QString& text, const std::function<void(QKeyEvent*)>& deliver) const;
    // What typing each character of piece between before and after would leave there: upper-cased,
    // filtered against the text as it grows, and refused where accepts (when given) says no. With a
    // filter, characters that are not printable are left out.
    QString typeIn(const QString& piece, const QString& before, const QString& after,
                   const std::function<bool(QChar)>& accepts = {}) const;
    bool changesText() const { return upperCase || bool(filter); }

private:
    QChar apply(QChar c, const QString& text) const;
};

} // namespace ui
