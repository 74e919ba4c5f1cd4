#include "DBGrid.h"

#include "Application.h"
#include "Dialogs.h"
#include "Events.h"
#include "FieldLink.h"
#include "GridDelegate.h"
#include "Hint.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStyleOptionHeader>
#include <QToolTip>
#include <cmath>
#include <utility>

namespace ui {

namespace {

// A text column is sized for at most this many characters of its field; longer values show cut,
// whole in the cell's tooltip.
constexpr int WidestTextColumn = 40;
// The width a text is drawn in, to the pixel above: the cells and titles cut a text whose width
// passes their room by a fraction of a pixel.
int textWidth(const QFont& font, const QString& text)
{
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

// The rows whose values a column widens for at once: the first rows of a list as it shows.
constexpr int FittedRows = 30;

// The row indicator: its width is fixed, so the table needs no size measured from every row's
// number (which it asks for again after each row added).
class IndicatorHeader : public QHeaderView
{
public:
    explicit IndicatorHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent)
    {
        setSectionsClickable(true);
        setHighlightSections(true);
    }

    QSize sizeHint() const override
    {
        if (minimumWidth() != maximumWidth())
            return QHeaderView::sizeHint();
        return {minimumWidth(), defaultSectionSize()};
    }
};

// The column titles: their size is measured again only when something it is measured from changed.
// The table asks for it after each row added or read again, and each model reset makes Qt's own
// header forget it: every title was laid out as text again after every row.
class TitleHeader : public QHeaderView
{
public:
    explicit TitleHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
    {
        setSectionsClickable(true);
        setHighlightSections(true);
    }

    QSize sizeHint() const override
    {
        Measured now = measured();
        if (!m_hint.isValid() || !(now == m_measured)) {
            m_hint = QHeaderView::sizeHint();
            m_measured = std::move(now);
        }
        return m_hint;
    }

protected:
    // Titles that do not show the selection look the same whatever rows are selected; Qt's header
    // would paint every title again at each row the cursor moves to.
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override
    {
        if (highlightSections())
            QHeaderView::selectionChanged(selected, deselected);
    }

private:
    // What the size of the titles comes from: the header's font, style and screen, the sort
    // indicator, and each section's visibility and header data.
    struct Measured
    {
        QFont font;
        const QStyle* style = nullptr;
        int dpi = 0;
        bool sorted = false;
        int sortSection = -1;
        Qt::SortOrder order = Qt::AscendingOrder;
        QList<bool> hidden;
        QVariantList data;
        bool operator==(const Measured&) const = default;
    };

    Measured measured() const
    {
        Measured m{font(),
                   style(),
                   logicalDpiY(),
                   isSortIndicatorShown(),
                   sortIndicatorSection(),
                   sortIndicatorOrder(),
                   {},
                   {}};
        if (QAbstractItemModel* titles = model()) {
            for (int i = 0; i < count(); ++i) {
                m.hidden << isSectionHidden(i);
                for (int role : {Qt::DisplayRole, Qt::FontRole, Qt::DecorationRole, Qt::SizeHintRole})
                    m.data << titles->headerData(i, Qt::Horizontal, role);
            }
        }
        return m;
    }

    mutable QSize m_hint;
    mutable Measured m_measured;
};

} // namespace

DBGrid::DBGrid(QWidget* parent) : QTableView(parent), m_model(this)
{
    setHorizontalHeader(new TitleHeader(this));
    setVerticalHeader(new IndicatorHeader(this));
    setModel(&m_model);
    setItemDelegate(new GridDelegate(this));
    setMouseTracking(true);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setFixedWidth(fontMetrics().horizontalAdvance("▶") + 10);
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->setMouseTracking(true);
        header->viewport()->installEventFilter(this);
    }
    // What the handlers of these signals throw ends here, reported: it must not cross the views.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { Application::guard([&] { emit titleClicked(column); }); });
    // A column the user drags to another width keeps it, through the rows read again.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (!m_sizing && m_dragging && width > 0 && column < m_model.columns().size()) {
            m_dragged[m_model.columns()[column].fieldName.toUpper()] = width;
            // The last column takes the room the others leave, once the drag has set this one.
            QMetaObject::invokeMethod(this, &DBGrid::fillWidth, Qt::QueuedConnection);
        }
    });
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& i) { Application::guard([&] { emit cellClicked(i.column()); }); });
    connect(&m_model, &DataSetModel::cursorMoved, this, &DBGrid::followCursor);
    connect(&m_model, &QAbstractItemModel::dataChanged, this, &DBGrid::refreshOpenCell);
    connect(&m_model, &DataSetModel::indicatorChanged, this, &DBGrid::paintIndicator);
    connect(&m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        if (currentIndex().isValid())
            m_columnField = m_model.columns().value(currentIndex().column()).fieldName;
    });
    connect(&m_model, &QAbstractItemModel::modelReset, this, &DBGrid::layoutColumns);
    // A value changed, typed or read that its column cannot show whole widens the column, once the
    // work of the event is done (a row's fields are set one by one). Rows shown again all at once (a
    // row posted into a sorted view, an aggregate's change) have changed only at the current row:
    // the others were measured as they came or changed.
    connect(&m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                if (from.row() == to.row()) {
                    fitLater(from.row(), to.row());
                } else if (const data::DataSet* ds = dataSet()) {
                    const int current = ds->viewIndex();
                    if (current >= from.row() && current <= to.row())
                        fitLater(current, current);
                }
            });
    connect(&m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { fitLater(first, last); });
    // Before the row is posted, the text of an open cell is written into its field.
    connect(&m_model, &DataSetModel::updateRecord, this, [this] {
        if (QWidget* editor = indexWidget(currentIndex()))
            commitData(editor);
    });
    // A field's focus request: a grid on screen takes the focus in the field's column, when it shows
    // one (a grid on a tab page behind leaves it to the field's other controls).
    connect(&m_model, &DataSetModel::focusRequested, this, [this](data::Field* f, bool* taken) {
        const int column = f ? columnOfField(f->name()) : -1;
        if (column < 0 || isColumnHidden(column) || !isVisible() || !FieldLink::canFocus(this))
            return;
        setFocus(Qt::OtherFocusReason);
        setCurrentColumn(column);
        if (QWidget* editor = indexWidget(currentIndex())) // the cell being typed into keeps the keys
            editor->setFocus(Qt::OtherFocusReason);
        *taken = true;
    });
    // A field is called by the title of its column, when the grid is on screen and shows one.
    connect(&m_model, &DataSetModel::captionRequested, this, [this](const data::Field* f, QString* caption) {
        const int column = f ? columnOfField(f->name()) : -1;
        if (column >= 0 && !isColumnHidden(column) && isVisible())
            *caption = m_model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().trimmed();
    });
    onExit(this, [this] { cancelUntouchedInsert(); });
    setOptions(DefaultOptions);
}

void DBGrid::setOptions(Options options)
{
    m_options = options;
    horizontalHeader()->setVisible(options & Titles);
    verticalHeader()->setVisible(options & Indicator);
    horizontalHeader()->setSectionResizeMode(options & ColumnResize ? QHeaderView::Interactive
                                                                    : QHeaderView::Fixed);
    setShowGrid(options & (ColLines | RowLines));
    setTabKeyNavigation(options & Tabs);
    setSelectionBehavior(options & RowSelect ? SelectRows : SelectItems);
    setSelectionMode(options & MultiSelect ? ExtendedSelection : SingleSelection);
    m_model.setReadOnly(!(options & Editing));
    setEditTriggers(options & Editing ? AnyKeyPressed | EditKeyPressed | DoubleClicked : NoEditTriggers);
}

int DBGrid::addColumn(const QString& fieldName, const QString& title, int width)
{
    QList<GridColumn> columns = m_model.hasOwnColumns() ? m_model.columns() : QList<GridColumn>();
    GridColumn c;
    c.fieldName = fieldName;
    c.title = title;
    c.width = width;
    columns << c;
    m_model.setColumns(columns);
    return int(columns.size()) - 1;
}

void DBGrid::setColumn(int index, const GridColumn& column)
{
    if (!m_model.setColumn(index, column) || m_widths.size() != m_model.columns().size())
        return;
    // A title of another weight may need more room than its column has.
    const int title = -titleRoom(index, 0);
    if (title > m_widths[index]) {
        m_widths[index] = title;
        fillWidth();
    }
}

void DBGrid::setColumnVisible(const QString& fieldName, bool visible)
{
    const int index = columnOfField(fieldName);
    GridColumn c = column(index);
    c.visible = visible;
    setColumn(index, c);
}

void DBGrid::moveColumn(int from, int to)
{
    QList<GridColumn> columns = m_model.columns();
    if (from < 0 || from >= columns.size() || to < 0 || to >= columns.size())
        return;
    columns.move(from, to);
    m_model.setColumns(columns);
}

int DBGrid::columnOfField(const QString& fieldName) const
{
    const QList<GridColumn>& columns = m_model.columns();
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void DBGrid::setCurrentColumn(int index)
{
    // The row the dataset stands on, not the one the view may still show as current: a column asked
    // for while the dataset refuses to leave its row (a check's focus) must not move it there.
    const data::DataSet* ds = dataSet();
    const int row =
        ds && ds->viewIndex() >= 0 ? ds->viewIndex() : (currentIndex().isValid() ? currentIndex().row() : -1);
    setCurrentIndex(m_model.index(qMax(row, 0), index));
}

bool DBGrid::moveToCell(const QModelIndex& cell)
{
    data::DataSet* ds = dataSet();
    if (!cell.isValid())
        return false;
    if (!ds || !ds->isActive() || cell.row() == ds->viewIndex()) {
        setCurrentIndex(cell);
        return true;
    }
    if (!closeOpenCell())
        return false;
    // The row chosen by what it holds: posting or cancelling the row left may move the rows.
    const data::Bookmark chosen = ds->viewBookmark(cell.row());
    const bool moved = Application::guard([&] {
        const QScopedValueRollback moving(m_moving, true);
        ds->checkBrowseMode();
        if (chosen.isValid() && ds->bookmarkValid(chosen))
            ds->gotoBookmark(chosen);
        else
            ds->setViewIndex(cell.row());
    });
    if (!moved) {
        followCursor();
        return false;
    }
    setCurrentIndex(m_model.index(qMax(ds->viewIndex(), 0), cell.column()));
    return true;
}

bool DBGrid::isTabStop(int column) const
{
    return column >= 0 && column < m_model.columnCount() && !isColumnHidden(column);
}

int DBGrid::nextTabStop(int from, bool forward) const
{
    for (int i = forward ? from + 1 : from - 1; i >= 0 && i < m_model.columnCount(); i += forward ? 1 : -1)
        if (isTabStop(i))
            return i;
    return -1;
}

void DBGrid::tab(bool forward)
{
    if (const int next = nextTabStop(currentColumn(), forward); next >= 0) {
        setCurrentColumn(next);
        return;
    }
    const int wrap = nextTabStop(forward ? -1 : m_model.columnCount(), forward);
    data::DataSet* ds = dataSet();
    if (!ds || !ds->isActive() || wrap < 0)
        return;
    if (!closeOpenCell())
        return;
    const bool untouched = ds->state() == data::State::Insert && !ds->isModified();
    const bool lastRow = ds->viewIndex() >= ds->viewCount() - 1;
    const bool moved = Application::guard([&] {
        const QScopedValueRollback moving(m_moving, true);
        if (untouched) {
            // A new row nobody typed into: given up when there are rows after it, kept at the end.
            if (!forward || !lastRow)
                ds->cancel();
        } else if (forward) {
            ds->next(); // posts the row through its checks
            if (ds->eof() && (m_options & Editing) && ds->canModify())
                ds->append();
        } else {
            ds->prior();
        }
    });
    if (!moved) {
        followCursor();
        return;
    }
    followCursor();
    setCurrentColumn(wrap);
}

void DBGrid::layoutColumns()
{
    for (int i = 0; i < m_model.columns().size(); ++i)
        setColumnHidden(i, !m_model.columns()[i].visible);
    // A grid not in sight (its form being built, a column at a time; a tab not shown) is measured
    // once it shows.
    if (isVisible())
        fitColumns();
    else
        m_fitOnShow = true;
    followCursor();
}

void DBGrid::fitColumns()
{
    m_fitOnShow = false;
    const QScopedValueRollback sizing(m_sizing, true);
    m_widths.clear();
    m_rowsToFit.clear(); // the rows are measured afresh below
    for (int i = 0; i < m_model.columns().size(); ++i) {
        const GridColumn& c = m_model.columns()[i];
        const int title = -titleRoom(i, 0);
        m_widths << qMax(c.width >= 0 ? c.width : displayWidth(i), title);
    }
    fitRows(0, m_model.rowCount() - 1);
    fillWidth();
    // Titles of another height (a title of two lines) are laid out again, whether or not a width
    // changed with them.
    if (horizontalHeader()->isVisible() &&
        horizontalHeader()->sizeHint().height() != horizontalHeader()->height())
        updateGeometries();
}

void DBGrid::showEvent(QShowEvent* event)
{
    if (m_fitOnShow)
        fitColumns();
    QTableView::showEvent(event);
}

void DBGrid::fitLater(int first, int last)
{
    if (first < 0)
        return;
    for (int row = first; row <= qMin(last, first + FittedRows - 1); ++row)
        if (!m_rowsToFit.contains(row))
            m_rowsToFit << row;
    if (!m_fitQueued) {
        m_fitQueued = true;
        QMetaObject::invokeMethod(this, &DBGrid::fitChangedRows, Qt::QueuedConnection);
    }
}

void DBGrid::fitChangedRows()
{
    m_fitQueued = false;
    const QList<int> rows = std::exchange(m_rowsToFit, {});
    for (const int row : rows)
        if (row < m_model.rowCount())
            fitRows(row, row);
}

void DBGrid::fitRows(int first, int last)
{
    if (m_widths.size() != m_model.columns().size() || first < 0)
        return;
    last = qMin(last, first + FittedRows - 1);
    bool wider = false;
    // Cells mostly share the grid's font: its metrics are made once.
    const QFont gridFont = font();
    const QFontMetricsF gridMetrics(gridFont);
    for (int column = 0; column < m_widths.size(); ++column) {
        if (isColumnHidden(column))
            continue;
        for (int row = first; row <= last; ++row) {
            const QString text = m_model.index(row, column).data().toString();
            if (text.isEmpty())
                continue;
            int indent = -1;
            const QFont font = cellFont(row, column, &indent);
            const int width = font == gridFont ? int(std::ceil(gridMetrics.horizontalAdvance(text)))
                                               : textWidth(font, text);
            const int need = width + cellMargins(indent);
            if (need > m_widths[column]) {
                m_widths[column] = need;
                wider = true;
            }
        }
    }
    if (wider && !m_sizing)
        fillWidth();
}

void DBGrid::fillWidth()
{
    if (m_widths.size() != m_model.columns().size())
        return;
    const QScopedValueRollback sizing(m_sizing, true);
    // The grid's own room counts once it is laid out on screen.
    const int room = isVisible() ? viewport()->width() : 0;
    int last = -1;
    for (int i = 0; i < m_widths.size(); ++i)
        if (!isColumnHidden(i))
            last = i;
    int used = 0;
    for (int i = 0; i < m_widths.size(); ++i) {
        if (isColumnHidden(i))
            continue;
        const auto dragged = m_dragged.constFind(m_model.columns()[i].fieldName.toUpper());
        int width = m_widths[i];
        if (dragged != m_dragged.constEnd())
            width = *dragged;
        else if (room > 0)
            width = qMin(width, room);
        if (i == last && room > 0 && dragged == m_dragged.constEnd())
            width = qMax(width, room - used);
        used += width;
        setColumnWidth(i, width);
    }
}

int DBGrid::displayWidth(int column) const
{
    const data::Field* f = m_model.fieldAt(column);
    int indent = -1;
    const QFont font = cellFont(m_model.rowCount() > 0 ? 0 : -1, column, &indent);
    const QFontMetricsF fm(font);
    int value = 0;
    if (!f) {
        value = int(std::ceil(10 * fm.averageCharWidth()));
    } else if (const db::Value sample = f->sampleValue(); !sample.isNull()) {
        value = textWidth(font, DataSetModel::cellText(*f, sample));
    } else {
        // Texts by the average width of capitals, as the system's data is typed, and room for one
        // more: a value of wide letters fills its field's width.
        static const QString capitals = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        const double capital = fm.horizontalAdvance(capitals) / double(capitals.size());
        value = int(std::ceil((qMin(f->displayWidth(), WidestTextColumn) + 1) * capital));
    }
    return value + cellMargins(indent);
}

int DBGrid::titleRoom(int column, int width) const
{
    // The room the title's text has in a section that wide, less the text's own width: negative
    // by what the text lacks (the width a column of no width lacks is the whole need).
    const QHeaderView* header = horizontalHeader();
    QFont font = header->font();
    if (const QVariant f = m_model.headerData(column, Qt::Horizontal, Qt::FontRole); f.canConvert<QFont>())
        font = f.value<QFont>().resolve(font);
    QStyleOptionHeader option;
    option.initFrom(header);
    option.state |= QStyle::State_Horizontal;
    option.rect = QRect(0, 0, width, header->height());
    option.section = column;
    option.text = m_model.titleOf(column);
    option.fontMetrics = QFontMetrics(font);
    if (header->isSortIndicatorShown())
        option.sortIndicator = QStyleOptionHeader::SortDown;
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, &option, header);
    const int text = textWidth(font, option.text);
    if (width <= 0) {
        // What a section needs: the text between its margins, beside a sort indicator.
        const int indicator = option.sortIndicator != QStyleOptionHeader::None
                                  ? header->sizeHint().height() / 2 + 2 * margin
                                  : 0;
        return -(text + 2 * margin + indicator);
    }
    return header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header).width() - text;
}

QFont DBGrid::cellFont(int row, int column, int* indent) const
{
    *indent = -1;
    if (!m_cellStyle || row < 0 || row >= m_model.rowCount())
        return font();
    const GridColumn c = m_model.columns().value(column);
    CellStyle style;
    style.row = row;
    style.column = column;
    style.gridColumn = &c;
    style.selected = selectionModel() && selectionModel()->isSelected(m_model.index(row, column));
    style.font = font();
    style.dataSet = dataSet();
    m_cellStyle(style);
    *indent = style.textIndent;
    return style.font;
}

int DBGrid::cellMargins(int indent) const
{
    // As the cells draw their text: from the indent the cell style asked for, or inside the style's
    // margins on both sides; a cell is drawn beside its grid line.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    return (indent >= 0 ? indent + margin : 2 * margin) + (showGrid() ? 1 : 0);
}

QString DBGrid::cutText(const Cell& cell) const
{
    if (cell.column < 0 || cell.column >= m_model.columnCount() || cell.row >= m_model.rowCount())
        return {};
    const int width = columnWidth(cell.column);
    if (cell.row < 0)
        return titleRoom(cell.column, width) < 0 ? m_model.titleOf(cell.column) : QString();
    const QString text = m_model.index(cell.row, cell.column).data().toString();
    int indent = -1;
    const QFont font = cellFont(cell.row, cell.column, &indent);
    return textWidth(font, text) > width - cellMargins(indent) ? text : QString();
}

void DBGrid::paintIndicator(int first, int last)
{
    QHeaderView* header = verticalHeader();
    header->headerDataChanged(Qt::Vertical, first, last);
    // Qt paints again the rows' places in the whole list, not in sight: once the rows are scrolled,
    // the marks are painted where they now show.
    if (header->offset() == 0 || first < 0 || last >= header->count())
        return;
    const int top = header->sectionViewportPosition(first);
    const int bottom = header->sectionViewportPosition(last) + header->sectionSize(last);
    header->viewport()->update(0, top, header->viewport()->width(), bottom - top);
}

void DBGrid::followCursor()
{
    data::DataSet* ds = dataSet();
    const int row = ds ? ds->viewIndex() : -1;
    if (row < 0 || row >= m_model.rowCount())
        return;
    if (currentIndex().isValid() && currentIndex().row() == row)
        return;
    m_following = true;
    const auto done = qScopeGuard([this] { m_following = false; });
    int column = currentIndex().isValid() ? currentIndex().column() : qMax(columnOfField(m_columnField), 0);
    while (column < m_model.columnCount() - 1 && isColumnHidden(column))
        ++column;
    setCurrentIndex(m_model.index(row, column));
}

void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    data::DataSet* ds = dataSet();
    if (!m_following && !m_moving && ds && current.isValid() && current.row() != ds->viewIndex()) {
        // Leaving a row posts it; a refused post keeps the cursor and the grid where they were.
        // The error is reported here, not thrown through the item view.
        if (!Application::guard([&] { ds->setViewIndex(current.row()); }))
            QMetaObject::invokeMethod(this, &DBGrid::followCursor, Qt::QueuedConnection);
    }
    // A column is left and another entered only when the cell moves: the rows read again (a model
    // reset) put the grid back in the column it stood in, which is neither.
    if (current.isValid() && current.column() != m_column) {
        const int left = std::exchange(m_column, current.column());
        Application::guard([&] {
            if (left >= 0)
                emit columnExited(left);
            emit columnEntered(current.column());
        });
    }
}

bool DBGrid::runKeyHandler(QKeyEvent* event)
{
    const auto& handler = event->type() == QEvent::KeyPress ? onKeyPress : onKeyRelease;
    if (!handler)
        return false;
    event->ignore();
    handler(event);
    const bool taken = event->isAccepted();
    event->accept();
    return taken;
}

void DBGrid::keyPressEvent(QKeyEvent* event)
{
    if (runKeyHandler(event))
        return;
    data::DataSet* ds = dataSet();
    const bool editable = ds && (m_options & Editing);
    if (editable && event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier)) {
        if (!ds->isEmpty() && (!(m_options & ConfirmDelete) || confirmDeletion()))
            ds->remove();
        return;
    }
    if (editable && event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
        ds->insert();
        return;
    }
    if (ds && event->key() == Qt::Key_Escape && ds->isEditing()) {
        ds->cancel();
        return;
    }
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) && (m_options & Tabs) &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        tab(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        return;
    }
    const bool onLastRow = ds && ds->isActive() && ds->viewIndex() >= ds->viewCount() - 1;
    if (onLastRow && event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier) {
        downFromLastRow();
        return;
    }
    if (ds && ds->isEditing() && rowMove(event))
        return;
    if (onLastRow && event->key() == Qt::Key_PageDown && !ds->isEditing()) {
        // A page further on, through the rows the dataset reads meanwhile.
        ds->moveBy(qMax(1, viewport()->height() / qMax(1, rowHeight(currentIndex().row()))));
        return;
    }
    QTableView::keyPressEvent(event);
}

bool DBGrid::rowMove(QKeyEvent* event)
{
    CursorAction action;
    const bool control = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Up:
        action = MoveUp;
        break;
    case Qt::Key_Down:
        action = MoveDown;
        break;
    case Qt::Key_PageUp:
        action = MovePageUp;
        break;
    case Qt::Key_PageDown:
        action = MovePageDown;
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (!control)
            return false; // within the row
        action = event->key() == Qt::Key_Home ? MoveHome : MoveEnd;
        break;
    default:
        return false;
    }
    if ((event->modifiers() & Qt::ShiftModifier) && (m_options & MultiSelect))
        return false;
    const QModelIndex target = moveCursor(action, event->modifiers());
    if (!target.isValid() || target.row() == currentIndex().row())
        return false;
    moveToCell(target);
    return true;
}

void DBGrid::keyReleaseEvent(QKeyEvent* event)
{
    if (!runKeyHandler(event))
        QTableView::keyReleaseEvent(event);
}

DBGrid::Cell DBGrid::cellAt(QPoint viewportPos) const
{
    return {columnAt(viewportPos.x()), rowAt(viewportPos.y())};
}

void DBGrid::mousePressEvent(QMouseEvent* event)
{
    data::DataSet* ds = dataSet();
    const QModelIndex target = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && ds && ds->isEditing() && target.isValid() &&
        target.row() != ds->viewIndex()) {
        if (!moveToCell(target))
            return; // the row being edited could not be left: the click is spent
        if (ds->viewIndex() != target.row())
            return; // the rows moved: the grid stands on the row chosen, whose place changed
    }
    QTableView::mousePressEvent(event);
}

void DBGrid::mouseMoveEvent(QMouseEvent* event)
{
    QTableView::mouseMoveEvent(event);
    emit mouseMoved(cellAt(event->position().toPoint()));
}

bool DBGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == horizontalHeader()->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            m_dragging = true;
            break;
        case QEvent::MouseButtonRelease:
            m_dragging = false;
            break;
        case QEvent::ToolTip: {
            auto* help = static_cast<QHelpEvent*>(event);
            if (showTip(help, {horizontalHeader()->logicalIndexAt(help->pos()), -1},
                        horizontalHeader()->viewport()))
                return true;
            break;
        }
        default:
            break;
        }
    }
    if (event->type() == QEvent::MouseMove) {
        const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (watched == horizontalHeader()->viewport())
            emit mouseMoved({horizontalHeader()->logicalIndexAt(pos), -1});
        else if (watched == verticalHeader()->viewport())
            emit mouseMoved({-1, verticalHeader()->logicalIndexAt(pos)});
    }
    return QTableView::eventFilter(watched, event);
}

bool DBGrid::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (showTip(help, cellAt(help->pos()), viewport()))
            return true;
        // The grid's own hint follows the mouse over the cells (set by a mouse-move handler).
        if (!toolTip().isEmpty()) {
            QToolTip::showText(help->globalPos(), toolTip(), viewport());
            return true;
        }
    }
    const bool handled = QTableView::viewportEvent(event);
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
        fillWidth();
    return handled;
}

bool DBGrid::showTip(const QHelpEvent* event, const Cell& cell, QWidget* over)
{
    // A text its column cuts shows whole, unless the grid's own hint already shows it.
    const QString cut = cutText(cell);
    if (cut.isEmpty() || toolTip().contains(cut.toHtmlEscaped()))
        return false;
    QToolTip::showText(event->globalPos(), hintText(cut), over);
    return true;
}

db::Value DBGrid::rowValue(int row, const QString& fieldName) const
{
    data::DataSet* ds = dataSet();
    const data::Field* f = ds ? ds->findField(fieldName) : nullptr;
    return f ? ds->viewValue(row, *f) : db::Value();
}

QList<data::Bookmark> DBGrid::selectedRows() const
{
    QList<data::Bookmark> marks;
    data::DataSet* ds = dataSet();
    if (!ds)
        return marks;
    QList<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        rows << i.row();
    std::sort(rows.begin(), rows.end());
    for (int row : rows)
        if (const data::Bookmark b = ds->viewBookmark(row); b.isValid())
            marks << b;
    return marks;
}

bool DBGrid::closeOpenCell()
{
    QWidget* editor = indexWidget(currentIndex());
    if (!editor)
        return true;
    auto* cells = static_cast<GridDelegate*>(itemDelegate());
    if (!cells->commit(editor))
        return false;
    cells->closeCell(editor);
    return true;
}

void DBGrid::refreshOpenCell()
{
    // What the user is typing stays; a cell only opened shows what its field now holds.
    auto* cell = qobject_cast<QLineEdit*>(indexWidget(currentIndex()));
    if (cell && !cell->isModified() && cell->text() != currentIndex().data(Qt::EditRole).toString())
        itemDelegate()->setEditorData(cell, currentIndex());
}

void DBGrid::downFromLastRow()
{
    data::DataSet* ds = dataSet();
    if (!closeOpenCell()) // what the cell holds goes into the row first
        return;
    if (ds->state() == data::State::Insert && !ds->isModified())
        return;
    ds->next(); // posts the row; reads more rows when there are more to read
    if (ds->eof() && (m_options & Editing) && ds->canModify())
        ds->append();
}

void DBGrid::cancelUntouchedInsert()
{
    data::DataSet* ds = dataSet();
    if ((m_options & CancelOnExit) && ds && ds->state() == data::State::Insert && !ds->isModified())
        ds->cancel();
}

} // namespace ui
