#include "Typing.h"

#include "platform/text/Strings.h"

#include <QKeyEvent>

namespace ui {

void Typing::press(QKeyEvent* event, const QString& text,
                   const std::function<void(QKeyEvent*)>& deliver) const
{
    const QString typed = event->text();
    if (typed.size() != 1 || (!upperCase && !filter)) {
        deliver(event);
        return;
    }
    QChar c = typed.at(0);
    if (upperCase) // only to a capital the Windows code page has: "ß" and "µ" stay as typed
        c = text::ansiUpperCase(QString(c)).at(0);
    if (filter)
        c = filter(c, text);
    if (c.isNull()) {
        event->accept();
        return;
    }
    if (c == typed.at(0)) {
        deliver(event);
        return;
    }
    const int key = c.unicode() < 128 && c.isLetterOrNumber() ? c.toUpper().unicode() : event->key();
    QKeyEvent changed(event->type(), key, event->modifiers(), QString(c), event->isAutoRepeat(),
                      event->count());
    deliver(&changed);
    event->setAccepted(changed.isAccepted());
}

} // namespace ui
