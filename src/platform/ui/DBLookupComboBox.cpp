#include "DBLookupComboBox.h"

#include "Application.h"
#include "Hint.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QScopeGuard>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QToolTip>

namespace ui {

namespace {

// The list drops down below its box, as a list: the menu-like popup of some styles lays a list of
// one row over the box as a grey box that looks disabled.
class DropDownStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        // The other hints as the application's style gives them (its hint pauses).
        const QStyle* application = QApplication::style();
        return application != this ? application->styleHint(hint, option, widget, returned)
                                   : QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

QStyle* dropDownStyle()
{
    // One for every box of the run (a widget does not own the style set on it).
    static QPointer<DropDownStyle> style;
    if (!style) {
        style = new DropDownStyle;
        style->setParent(qApp);
    }
    return style;
}

} // namespace

DBLookupComboBox::DBLookupComboBox(QWidget* parent) : QComboBox(parent), FieldBinding(this), m_list(this)
{
    setStyle(dropDownStyle());
    setModel(m_list.model());
    m_link.onDataChange = [this] { showKey(); };
    connect(&m_list, &LookupList::rebuilt, this, [this] {
        setupView();
        showKey();
    });
    connect(this, &QComboBox::activated, this, [this](int row) {
        if (!m_loading)
            Application::guard([&] { choose(row); });
    });
}

void DBLookupComboBox::setupView()
{
    // Several list fields: a table drops down, one column per field. Built as the list drops down:
    // most lists never do, and a list closed and read again would build one at each change.
    m_tableView = m_list.columnCount() > 1;
}

void DBLookupComboBox::buildView()
{
    m_droppedDown = true;
    if (m_tableView != m_viewIsTable) {
        m_viewIsTable = m_tableView;
        if (!m_tableView) {
            setView(new QListView(this));
        } else {
            auto* grid = new QTableView(this);
            grid->horizontalHeader()->hide();
            grid->verticalHeader()->hide();
            grid->setSelectionBehavior(QAbstractItemView::SelectRows);
            grid->setShowGrid(false);
            grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
            setView(grid);
        }
    }
    if (m_dropDownWidth > 0)
        view()->setMinimumWidth(m_dropDownWidth);
}

void DBLookupComboBox::setDropDownWidth(int pixels)
{
    m_dropDownWidth = pixels;
    // Asking for the view would build the combo's drop-down: set as it drops down, unless it did.
    if (m_droppedDown && m_viewIsTable == m_tableView)
        view()->setMinimumWidth(pixels);
}

db::Value DBLookupComboBox::keyValue() const
{
    if (dataSource())
        return field() ? field()->value() : db::Value();
    return m_keyValue;
}

void DBLookupComboBox::setKeyValue(const db::Value& key)
{
    m_keyValue = key;
    showKey();
    emit keyValueChanged();
}

void DBLookupComboBox::showKey()
{
    m_loading = true;
    const auto done = qScopeGuard([this] { m_loading = false; });
    const db::Value key = keyValue();
    int row = m_list.rowOfKey(key);
    // A key beyond the rows a list read so far: the list reads the rest.
    if (row < 0 && !key.isNull() && m_list.readAll())
        row = m_list.rowOfKey(key);
    const QString before = currentText();
    setCurrentIndex(row);
    m_list.locate(key);
    if (currentText() != before)
        updateGeometry(); // the width it asks for follows the text it shows
}

QSize DBLookupComboBox::textSize() const
{
    if (currentText().isEmpty())
        return {};
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The label is drawn a pixel in from each side of the edit field.
    const QSize text(fontMetrics().horizontalAdvance(currentText()) + 2, fontMetrics().height());
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, this);
}

bool DBLookupComboBox::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && !currentText().isEmpty()) {
        QStyleOptionComboBox option;
        initStyleOption(&option);
        const QRect field =
            style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        // The label is drawn a pixel in from each side of the field.
        if (QFontMetricsF(font()).horizontalAdvance(currentText()) > field.width() - 2) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), hintText(currentText()), this);
            return true;
        }
    }
    return QComboBox::event(event);
}

QSize DBLookupComboBox::sizeHint() const
{
    return QComboBox::sizeHint().expandedTo(textSize());
}

QSize DBLookupComboBox::minimumSizeHint() const
{
    const QSize least = QComboBox::minimumSizeHint();
    return m_readOnly ? least.expandedTo(textSize()) : least;
}

void DBLookupComboBox::choose(int row)
{
    const db::Value key = row >= 0 ? m_list.keyAt(row) : db::Value();
    if (!dataSource()) {
        setKeyValue(key);
        return;
    }
    if (m_readOnly || !m_link.edit()) {
        showKey();
        return;
    }
    field()->setValue(key);
    showKey();
    emit keyValueChanged();
}

void DBLookupComboBox::showPopup()
{
    if (m_readOnly)
        return;
    emit dropDown();
    m_list.readAll(); // the whole list drops down
    buildView();
    QComboBox::showPopup();
    if (QWidget* popup = view()->window(); popup != m_popup && popup != window()) {
        m_popup = popup;
        popup->installEventFilter(this);
    }
}

bool DBLookupComboBox::eventFilter(QObject* watched, QEvent* event)
{
    // A press outside the open list closes it (the list's own work); the control pressed on takes
    // the focus, as it would had no list been open.
    if (watched == m_popup && event->type() == QEvent::MouseButtonPress) {
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        QWidget* target = m_popup->geometry().contains(at) ? nullptr : QApplication::widgetAt(at);
        while (target && !(target->focusPolicy() & Qt::ClickFocus) && !target->isWindow())
            target = target->parentWidget();
        if (target && target != this && !isAncestorOf(target) && target->window() == window() &&
            target->isEnabled() && (target->focusPolicy() & Qt::ClickFocus)) {
            QPointer<QWidget> clicked(target);
            QMetaObject::invokeMethod(
                this,
                [clicked] {
                    if (!clicked || !clicked->isVisible())
                        return;
                    if (!clicked->window()->isActiveWindow()) // the closed list left no window active
                        clicked->window()->activateWindow();
                    clicked->setFocus(Qt::MouseFocusReason);
                },
                Qt::QueuedConnection);
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void DBLookupComboBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        choose(-1);
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

} // namespace ui
