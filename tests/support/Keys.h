#pragma once

// A person at the keyboard and the mouse, for grids above all: every key goes to the widget that has
// the focus when it is pressed (QApplication::focusWidget()), wherever the keys before it left the
// focus, and a click lands on a grid's cell where the screen shows it. Nothing is set, posted or
// focused behind the widgets' backs: what the test sees is what the keys did.
//
//   keys("12340{Return}{Return}-5{Return}{Tab}");     // text typed, {Name} a key
//   keys("{Insert}261{S+Tab}{Esc}{C+Delete}{F3}");
//   clickCell(grade, 2, "QTD_PEDIDO");
//   EXPECT_EQ(onScreen(grade), (GridScreen{1, "QTD_PEDIDO", "5", 1}));
//
// Key names: Return, Enter, Tab, S+Tab (Shift+Tab), Esc, Insert, Delete, C+Delete (Ctrl+Del), Up, Down,
// Left, Right, Home, End, PgUp, PgDown, Backspace, F2 to F12, C+A (Ctrl+A). What a key posted runs
// before the next key, as between two keystrokes.

#include <QString>
#include <ostream>

namespace ui {
class DBGrid;
}

// Presses the keys (text and {Name}s) one after the other.
void keys(const QString& sequence);
// A left click at the middle of a cell of a grid (its row counted in the grid, its column by field).
void clickCell(ui::DBGrid* grid, int row, const QString& field);
// A double click there: its first click, then the second (which opens the cell for typing).
void doubleClickCell(ui::DBGrid* grid, int row, const QString& field);

// What a person sees of a grid: the row the cursor is on (the highlighted row, which the dataset
// edits), the column of the cell that has the keys, the text of that cell while it is typed into
// (empty when no cell is open) and the number of rows.
struct GridScreen
{
    int row = -1;
    QString column; // the field of the current column
    QString typing; // the open cell's text
    int rows = 0;
    bool operator==(const GridScreen&) const = default;
};
GridScreen onScreen(ui::DBGrid* grid);
// The rows the grid highlights (selects), and whether the keys are in the grid (or its open cell).
QList<int> highlightedRows(ui::DBGrid* grid);
bool hasKeys(ui::DBGrid* grid);

void PrintTo(const GridScreen& s, std::ostream* os);
