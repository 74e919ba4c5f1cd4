/*
 * Applies a widget's typing rules to single key presses and to pasted pieces. apply upper-cases
 * one character and then filters it. press rewrites, passes on or swallows a key event before the
 * widget gets it, and typeIn runs a whole piece through apply against the text growing around it.
 */
#include "Typing.h"

#include "platform/text/Strings.h"

#include <QKeyEvent>

namespace ui {

bool Typing::typesCharacter(const QKeyEvent* event)
{
    const QString typed = event->text();
    return typed.size() == 1 && typed.at(0).isPrint() &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

QChar Typing::apply(QChar c, const QString& text) const
{
    if (upperCase) // only to a capital the Windows code page has: "ß" and "µ" stay as typed
        c = text::ansiUpperCase(QString(c)).at(0);
    return filter ? filter(c, text) : c;
}

void Typing::press(QKeyEvent* event, const QString& text,
                   const std::function<void(QKeyEvent*)>& deliver) const
{
    if (!changesText() || !typesCharacter(event)) {
        deliver(event);
        return;
    }
    const QChar typed = event->text().at(0);
    const QChar c = apply(typed, text);
    if (c.isNull()) {
        event->accept();
        return;
    }
    if (c == typed) {
        deliver(event);
        return;
    }
    // An ASCII letter or digit gets its upper-case code as the key, which matches Qt's key codes.
    // So 'a' filtered to 'b' is sent with key 'B', and any other character keeps the original key.
    const int key = c.unicode() < 128 && c.isLetterOrNumber() ? c.toUpper().unicode() : event->key();
    QKeyEvent changed(event->type(), key, event->modifiers(), QString(c), event->isAutoRepeat(),
                      event->count());
    deliver(&changed);
    // The original event takes the copy's accepted state, so the caller sees what the widget did.
    event->setAccepted(changed.isAccepted());
}

QString Typing::typeIn(const QString& piece, const QString& before, const QString& after,
                       const std::function<bool(QChar)>& accepts) const
{
    QString kept;
    for (const QChar typed : piece) {
        QChar c = typed;
        if (typed.isPrint())
            c = apply(typed, before + kept + after);
        else if (filter)
            c = QChar();
        if (!c.isNull() && (!accepts || accepts(c)))
            kept += c;
    }
    return kept;
}

} // namespace ui
