#include "GridDelegate.h"

#include "Application.h"
#include "DBGrid.h"
#include "Edit.h"

#include "platform/data/DataSet.h"
#include "platform/data/EditMask.h"
#include "platform/data/Error.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>

namespace ui {

namespace {

QIcon ellipsisIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, "…");
    return QIcon(pixmap);
}

} // namespace

GridDelegate::GridDelegate(DBGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const
{
    if (!m_grid->beginEdit(index))
        return nullptr;
    const data::Field* field = m_grid->columnField(index.column());
    if (field && field->kind() == data::FieldKind::Lookup) {
        // The values its lookup shows, one to pick.
        auto* choices = new QComboBox(parent);
        choices->setFrame(false);
        data::DataSet* target = field->lookupDataSet();
        if (const data::Field* result =
                target && target->isActive() ? target->findField(field->lookupResultField()) : nullptr)
            for (int i = 0; i < target->viewCount(); ++i)
                choices->addItem(result->formatValue(target->viewValue(i, *result)));
        return choices;
    }
    auto* editor = new Edit(parent);
    editor->setFrame(false);
    editor->setUpperCase(m_grid->typing().upperCase);
    editor->setKeyFilter(m_grid->typing().filter);
    if (const data::Field* f = m_grid->columnField(index.column()); f && !f->editMask().isEmpty())
        editor->setInputMask(data::EditMask(f->editMask()).qtInputMask());
    if (m_grid->column(index.column()).ellipsis) {
        QAction* button = editor->addAction(ellipsisIcon(), QLineEdit::TrailingPosition);
        const int column = index.column();
        connect(button, &QAction::triggered, m_grid, [grid = m_grid, column] {
            Application::guard([&] { emit grid->editButtonClicked(column); });
        });
    }
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* choices = qobject_cast<QComboBox*>(editor)) {
        choices->setCurrentIndex(choices->findText(index.data(Qt::EditRole).toString()));
        return;
    }
    auto* edit = static_cast<Edit*>(editor);
    edit->setText(index.data(Qt::EditRole).toString());
    edit->setModified(false);
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* choices = qobject_cast<QComboBox*>(editor)) {
        if (choices->currentText() != index.data(Qt::EditRole).toString())
            model->setData(index, choices->currentText(), Qt::EditRole);
        return;
    }
    auto* edit = static_cast<Edit*>(editor);
    if (!edit->isModified())
        return;
    try {
        // A masked text goes with its literals; the field's mask decides what is stored.
        model->setData(index, edit->inputMask().isEmpty() ? edit->text() : edit->displayText(), Qt::EditRole);
        edit->setModified(false);
    } catch (...) {
        // Refused (nothing may cross the item view): the cell shows what the field holds now, or the
        // text the field could not read as it was typed, ready to be typed over, and the reason is told.
        m_refused = true;
        if (!data::isConversionError(std::current_exception()))
            setEditorData(editor, index);
        edit->selectAll();
        Application::reportException(std::current_exception());
    }
}

bool GridDelegate::commit(QWidget* editor)
{
    m_refused = false;
    emit commitData(editor);
    return !m_refused;
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    if (m_textIndent < 0 || opt.text.isEmpty()) {
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        return;
    }
    // The cell without its text, then the text at the indent the cell style asked for.
    const QString text = opt.text;
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    QPalette::ColorGroup grupo = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (grupo == QPalette::Normal && !(opt.state & QStyle::State_Active))
        grupo = QPalette::Inactive;
    const QRect area = opt.rect.adjusted(m_textIndent, 0, 0, 0);
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(grupo, opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                : QPalette::Text));
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(opt.font).elidedText(text, opt.textElideMode, area.width()));
    painter->restore();
}

void GridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    m_textIndent = -1;
    if (!m_grid->cellStyle())
        return;
    const GridColumn column = m_grid->column(index.column());
    CellStyle style;
    style.row = index.row();
    style.column = index.column();
    style.gridColumn = &column;
    style.selected = option->state & QStyle::State_Selected;
    style.font = option->font;
    style.dataSet = m_grid->dataSet();
    m_grid->cellStyle()(style);
    m_textIndent = style.textIndent;
    option->font = style.font;
    if (style.text.isValid()) {
        option->palette.setColor(QPalette::Text, style.text);
        option->palette.setColor(QPalette::HighlightedText, style.text);
    }
    if (style.background.isValid()) {
        option->backgroundBrush = style.background;
        option->palette.setColor(QPalette::Highlight, style.background);
    }
}

void GridDelegate::closeCell(QWidget* editor)
{
    // The keys stay with the grid. The view gives them back only when the application counts the
    // editor as focused, which it does not while its window is not the active one (a message box
    // just closed, no window manager to hand the activation back).
    const bool keys = editor->window()->focusWidget() == editor;
    emit closeEditor(editor, NoHint);
    if (keys && !m_grid->hasFocus())
        m_grid->setFocus(Qt::OtherFocusReason);
}

bool GridDelegate::cellKey(QWidget* editor, QKeyEvent* key)
{
    auto* edit = qobject_cast<Edit*>(editor);
    const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && plain &&
        (m_grid->options() & DBGrid::Tabs)) {
        // The cell's text first (a refused text keeps the cell open), then the grid's own Tab.
        if ((!edit || edit->isModified()) && !commit(editor))
            return true;
        closeCell(editor);
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        Application::guard([&] { m_grid->tab(forward); });
        return true;
    }
    if (key->key() == Qt::Key_Escape && edit) {
        if (edit->isModified()) {
            // What was typed in the cell is taken back; the row stays as it was.
            setEditorData(edit, m_grid->currentIndex());
            closeCell(editor);
            return true;
        }
        closeCell(editor);
        Application::guard([&] {
            if (data::DataSet* ds = m_grid->dataSet(); ds && ds->isEditing())
                ds->cancel();
        });
        return true;
    }
    // The other keys that leave the cell take its text first: a refused text keeps the cell open.
    return edit && edit->isModified() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           !commit(edit);
}

bool GridDelegate::eventFilter(QObject* editor, QEvent* event)
{
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        m_grid->runKeyHandler(static_cast<QKeyEvent*>(event)))
        return true;
    if (event->type() == QEvent::KeyPress &&
        cellKey(static_cast<QWidget*>(editor), static_cast<QKeyEvent*>(event)))
        return true;
    // In a list of choices the keys that move between rows move the grid, as in a text cell; Alt+Down
    // still drops the list down.
    if (auto* key = static_cast<QKeyEvent*>(event); event->type() == QEvent::KeyPress &&
                                                    qobject_cast<QComboBox*>(editor) &&
                                                    key->modifiers() == Qt::NoModifier) {
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            QCoreApplication::sendEvent(m_grid, event);
            return true;
        default:
            break;
        }
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}

} // namespace ui
