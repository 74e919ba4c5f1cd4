#pragma once

// How one cell of a data grid is drawn, for the grid's cell-style handler to change before the
// default drawing: its font, colours and the text's indent. The handler reads the values of the row
// being drawn through value(); the dataset's cursor does not move.
//
//   grid->setCellStyle([](ui::CellStyle& s) {
//       if (s.value("STA_IMPRESSO").toString() == "S")
//           s.text = QColor(255, 0, 0);
//   });

#include "GridColumn.h"
#include "platform/data/DataSet.h"

#include <QColor>
#include <QFont>

namespace ui {

struct CellStyle
{
    int row = -1;
    int column = -1;
    const GridColumn* gridColumn = nullptr;
    bool selected = false; // drawn highlighted
    QFont font;
    QColor text;       // invalid: the grid's own
    QColor background; // invalid: the grid's own
    // The text drawn left-aligned this many pixels from the cell's left edge; -1: where the style puts it.
    int textIndent = -1;
    data::DataSet* dataSet = nullptr;

    db::Value value(const QString& fieldName) const
    {
        const data::Field* f = dataSet ? dataSet->findField(fieldName) : nullptr;
        return f ? dataSet->viewValue(row, *f) : db::Value();
    }
};

} // namespace ui
