#pragma once

// One column of a data grid: the field it shows and how its title and cells look.

#include <QColor>
#include <QString>

namespace ui {

struct GridColumn
{
    QString fieldName;
    QString title;         // empty: the field's display label
    int width = -1;        // pixels; -1: from the field's display width
    bool visible = true;   // a hidden column keeps its place
    bool readOnly = false; // its cells cannot be edited
    bool ellipsis = false; // the cell editor has a button (editButtonClicked)
    Qt::Alignment titleAlignment = Qt::AlignLeft;
    QColor titleColor; // invalid: the header's own
    bool titleBold = false;
};

} // namespace ui
