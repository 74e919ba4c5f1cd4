/*
 * Ties a widget to one named field through a DataLink, turning the link's callbacks into the two
 * the widget sets: onStateChange then onDataChange when the dataset or its state changes, and
 * onDataChange alone for a data change, a scroll or a change of this field. field() looks the
 * field up by name on every call, so it follows the dataset as it opens, closes or is swapped.
 * Focus and caption requests from the dataset are answered only for this field, and only when the
 * widget can be reached. The static helpers find a widget's label and bring forward the tab pages
 * that hide it.
 */
#include "FieldLink.h"

#include <QFormLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QWidget>

namespace ui {

FieldLink::FieldLink(QWidget* control) : QObject(control), m_control(control), m_data(this)
{
    m_data.onDataSetChange = [this] { changed(true); };
    m_data.onStateChange = [this] { changed(true); };
    m_data.onDataChange = [this] { changed(false); };
    m_data.onScroll = [this] { changed(false); };
    // A null field stands for the whole record; any other field counts only when it is the bound
    // one.
    m_data.onFieldChange = [this](data::Field* f) {
        if (!f || f == field())
            changed(false);
    };
    m_data.onUpdateRecord = [this] {
        if (onUpdateRecord && field())
            onUpdateRecord();
    };
    // taken is set only when this link moves the focus, so another link can still answer;
    // takesFocusRequests false lets a widget decline.
    m_data.onFocusRequest = [this](data::Field* f, bool* taken) {
        if (f && f == field() && takesFocusRequests && canFocus(m_control)) {
            focus(m_control);
            *taken = true;
        }
    };
    m_data.onCaptionRequest = [this](const data::Field* f, QString* caption) {
        if (f && f == field() && canFocus(m_control)) // one the user can reach
            *caption = captionOf(m_control);
    };
}

QString FieldLink::captionOf(const QWidget* widget)
{
    // The label whose buddy it is, or the label of the form row it stands in.
    const QLabel* found = nullptr;
    // Every label in the window is searched; when several have this buddy, the last one found
    // wins.
    const QList<QLabel*> labels = widget->window()->findChildren<QLabel*>();
    for (const QLabel* label : labels)
        if (label->buddy() == widget)
            found = label;
    // Climbs toward the window, trying each ancestor as a field of its parent's form layout, so a
    // widget nested in a row container still gets that row's label.
    for (const QWidget* w = widget; !found && w && !w->isWindow(); w = w->parentWidget())
        if (auto* form =
                qobject_cast<QFormLayout*>(w->parentWidget() ? w->parentWidget()->layout() : nullptr))
            found = qobject_cast<const QLabel*>(form->labelForField(const_cast<QWidget*>(w)));
    if (!found)
        return {};
    static const QRegularExpression mnemonic(QStringLiteral("&(.)"));
    // Each & with the character after it becomes that character: "&Bairro:" gives "Bairro:", then
    // the colon is chopped to give "Bairro"; "&&" gives "&".
    QString text = found->text().replace(mnemonic, QStringLiteral("\\1")).trimmed();
    if (text.endsWith(u':'))
        text.chop(1);
    return text.trimmed();
}

void FieldLink::setFieldName(const QString& name)
{
    m_fieldName = name;
    // A new name may give another field or none, so it is reported as a state change too.
    changed(true);
}

void FieldLink::changed(bool state)
{
    if (state && onStateChange)
        onStateChange();
    if (onDataChange)
        onDataChange();
}

data::Field* FieldLink::field() const
{
    data::DataSet* ds = dataSet();
    return ds && ds->isActive() && !m_fieldName.isEmpty() ? ds->findField(m_fieldName) : nullptr;
}

bool FieldLink::canModify() const
{
    const data::Field* f = field();
    return f && !f->isReadOnly() && f->kind() != data::FieldKind::Calculated &&
           f->kind() != data::FieldKind::Aggregate && f->kind() != data::FieldKind::Lookup;
}

bool FieldLink::edit()
{
    if (!canModify())
        return false;
    // The state is read back rather than assumed, so a dataset that stays out of edit gives false.
    if (!isEditing())
        dataSet()->edit();
    return isEditing();
}

namespace {

// A tab page: hidden while another page is shown, yet it can be brought forward.
bool isTabPage(const QWidget* widget)
{
    // A QTabWidget keeps its pages in an inner stack, so a page's grandparent is the tab widget; a
    // page whose tab is hidden cannot be brought forward.
    const QWidget* stack = widget->parentWidget();
    const auto* tabs = qobject_cast<const QTabWidget*>(stack ? stack->parentWidget() : nullptr);
    return tabs && tabs->indexOf(widget) >= 0 && tabs->isTabVisible(tabs->indexOf(widget));
}

} // namespace

bool FieldLink::canFocus(const QWidget* widget)
{
    if (!widget->isEnabled() || widget->focusPolicy() == Qt::NoFocus)
        return false;
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w->isHidden() && !isTabPage(w))
            return false;
    return true;
}

void FieldLink::focus(QWidget* widget)
{
    // A widget on a tab page that is not shown cannot take the focus: show its pages first.
    for (QWidget* page = widget; page && page->parentWidget(); page = page->parentWidget()) {
        auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget());
        if (tabs && tabs->indexOf(page) >= 0)
            tabs->setCurrentWidget(page);
    }
    // Checked after the pages are brought forward; a widget that still is not visible gets no
    // focus.
    if (widget->isVisible() && widget->isEnabled())
        widget->setFocus(Qt::OtherFocusReason);
}

} // namespace ui
