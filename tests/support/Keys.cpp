/*
 * Drives the focused widget with simulated keys and grid cells with simulated clicks, and reads
 * back what a grid shows. keys() parses a sequence into named keys from namedKeys and plain
 * characters, and each goes through pressKey() to whichever widget focused() finds at that moment.
 * Every key and click is followed by processEvents(), so what one posted has run before the next
 * arrives. onScreen(), highlightedRows() and hasKeys() only read the grid's current index,
 * selection and focus, and PrintTo lets gtest print a GridScreen in failure messages.
 */
#include "Keys.h"

#include "platform/data/DataSet.h"
#include "platform/ui/DBGrid.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One entry of the {Name} table: the text between braces and the key and modifiers it presses.
struct NamedKey
{
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

const NamedKey namedKeys[] = {
    {"Return", Qt::Key_Return, Qt::NoModifier},
    {"Enter", Qt::Key_Enter, Qt::KeypadModifier},
    {"Tab", Qt::Key_Tab, Qt::NoModifier},
    {"S+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
    {"Esc", Qt::Key_Escape, Qt::NoModifier},
    {"Insert", Qt::Key_Insert, Qt::NoModifier},
    {"Delete", Qt::Key_Delete, Qt::NoModifier},
    {"C+Delete", Qt::Key_Delete, Qt::ControlModifier},
    {"Up", Qt::Key_Up, Qt::NoModifier},
    {"Down", Qt::Key_Down, Qt::NoModifier},
    {"Left", Qt::Key_Left, Qt::NoModifier},
    {"Right", Qt::Key_Right, Qt::NoModifier},
    {"Home", Qt::Key_Home, Qt::NoModifier},
    {"End", Qt::Key_End, Qt::NoModifier},
    {"PgUp", Qt::Key_PageUp, Qt::NoModifier},
    {"PgDown", Qt::Key_PageDown, Qt::NoModifier},
    {"Backspace", Qt::Key_Backspace, Qt::NoModifier},
    {"C+A", Qt::Key_A, Qt::ControlModifier},
    {"F2", Qt::Key_F2, Qt::NoModifier},
    {"F3", Qt::Key_F3, Qt::NoModifier},
    {"F5", Qt::Key_F5, Qt::NoModifier},
    {"F6", Qt::Key_F6, Qt::NoModifier},
    {"F7", Qt::Key_F7, Qt::NoModifier},
    {"F8", Qt::Key_F8, Qt::NoModifier},
};

// The widget the keyboard's keys go to now: the focused one, or the active window when nothing in
// it has the focus.
QWidget* focused()
{
    QWidget* w = QApplication::focusWidget();
    return w ? w : QApplication::activeWindow();
}

void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text = {})
{
    // Resolved per key, so a key that moved the focus sends the next key to the new widget.
    QWidget* target = focused();
    if (!target) {
        ADD_FAILURE() << "no widget has the focus for the key";
        return;
    }
    // With no text, keyClick sends the bare key; a typed character also carries its text, so
    // editors insert it.
    if (text.isEmpty())
        QTest::keyClick(target, key, modifiers);
    else
        QTest::sendKeyEvent(QTest::Click, target, key, text, modifiers);
    QCoreApplication::processEvents();
}

} // namespace

void keys(const QString& sequence)
{
    for (int i = 0; i < sequence.size(); ++i) {
        const QChar c = sequence[i];
        if (c == u'{') {
            // Setting i to the closing brace lets the loop's ++i resume just after it; "{S+Tab}"
            // yields the name "S+Tab", which presses Key_Backtab with Shift.
            const int end = sequence.indexOf(u'}', i);
            const QString name = sequence.mid(i + 1, end - i - 1);
            i = end;
            bool known = false;
            for (const NamedKey& k : namedKeys) {
                if (name == QLatin1String(k.name)) {
                    pressKey(k.key, k.modifiers);
                    known = true;
                    break;
                }
            }
            if (!known)
                ADD_FAILURE() << "no key named " << name.toStdString();
            continue;
        }
        // The key of a Latin-1 character is its upper-case code (Qt::Key_A, Qt::Key_Atilde, ...).
        const QChar upper = c.toUpper();
        // 'a' becomes 'A' (0x41, Qt::Key_A) and 'ã' becomes 'Ã' (0xC3, Qt::Key_Atilde); a
        // character such as '€' (U+20AC) is past 255, so it goes as Key_unknown with only its
        // text.
        pressKey(upper.unicode() < 256 ? Qt::Key(upper.unicode()) : Qt::Key_unknown, Qt::NoModifier,
                 QString(c));
    }
}

void clickCell(ui::DBGrid* grid, int row, const QString& field)
{
    const QModelIndex cell = grid->model()->index(row, grid->columnOfField(field));
    // An invalid index means the row is outside the model or the field has no valid column, and
    // the test fails without clicking.
    if (!cell.isValid()) {
        ADD_FAILURE() << "no cell at row " << row << " of " << field.toStdString();
        return;
    }
    // visualRect is in viewport coordinates, so the click goes to the viewport, at the cell's
    // centre as drawn.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    QCoreApplication::processEvents();
}

void doubleClickCell(ui::DBGrid* grid, int row, const QString& field)
{
    // The first click goes through clickCell, so a missing cell is reported there; the index is
    // then computed again for the double click.
    clickCell(grid, row, field);
    const QModelIndex cell = grid->model()->index(row, grid->columnOfField(field));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    QCoreApplication::processEvents();
}

GridScreen onScreen(ui::DBGrid* grid)
{
    GridScreen s;
    const QModelIndex current = grid->currentIndex();
    // With no current index the row stays -1 and the column empty; typing is filled only when the
    // current cell's index widget is a QLineEdit.
    s.row = current.isValid() ? current.row() : -1;
    s.column = current.isValid() ? grid->column(current.column()).fieldName : QString();
    if (auto* cell = qobject_cast<QLineEdit*>(current.isValid() ? grid->indexWidget(current) : nullptr))
        s.typing = cell->text();
    s.rows = grid->model()->rowCount();
    return s;
}

QList<int> highlightedRows(ui::DBGrid* grid)
{
    QList<int> rows;
    // selectedIndexes() holds one index per selected cell, so a row shows up once per column;
    // duplicates are dropped and the rows sorted.
    for (const QModelIndex& i : grid->selectionModel()->selectedIndexes())
        if (!rows.contains(i.row()))
            rows << i.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool hasKeys(ui::DBGrid* grid)
{
    QWidget* f = QApplication::focusWidget();
    // A descendant counts, so an open cell editor inside the grid also means the grid has the
    // keys.
    return f && (f == grid || grid->isAncestorOf(f));
}

void PrintTo(const GridScreen& s, std::ostream* os)
{
    *os << "{row " << s.row << ", column " << s.column.toStdString() << ", typing \""
        << s.typing.toStdString() << "\", " << s.rows << " rows}";
}
