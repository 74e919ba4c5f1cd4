#pragma once

// The integer mark every widget carries (0 unless set), kept as the dynamic property "tag" so a
// style sheet can select on it: [tag="99"].
//
//   ui::setTag(edtCodigo, 3);
//   if (ui::tag(w) == 1) ...

#include <QObject>
#include <QVariant>

namespace ui {

inline int tag(const QObject* object)
{
    return object->property("tag").toInt();
}

inline void setTag(QObject* object, int tag)
{
    object->setProperty("tag", tag);
}

} // namespace ui
