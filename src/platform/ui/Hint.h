#pragma once

// Hints as the system writes them: plain text with carriage returns for line breaks, never read as
// markup ("Tecla  <F3>\r\n Busca produtos" shows its <F3>).
//
//   ui::setHint(grdItens, "Tecla  <F3>\r\n Busca produtos");

#include "Dialogs.h"

#include <QWidget>

namespace ui {

inline QString hintText(const QString& text)
{
    if (text.isEmpty())
        return {};
    return "<p style='white-space:pre'>" + screenText(text).toHtmlEscaped().replace('\n', "<br>") + "</p>";
}

inline void setHint(QWidget* widget, const QString& text)
{
    widget->setToolTip(hintText(text));
}

} // namespace ui
