#pragma once

// What a key types in a text widget, changed as the widget asks: letters in upper case, and a key
// filter that sees each typed character (backspace is 8, Enter 13) with the widget's text and gives
// the character to type instead, or a null character to swallow the key.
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

    // Gives the widget (through deliver) the key as changed; nothing when it is swallowed.
    void press(QKeyEvent* event, const QString& text, const std::function<void(QKeyEvent*)>& deliver) const;
};

} // namespace ui
