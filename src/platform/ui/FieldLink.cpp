#include "FieldLink.h"

#include <QTabWidget>
#include <QWidget>

namespace ui {

FieldLink::FieldLink(QWidget* control) : QObject(control), m_control(control), m_data(this)
{
    m_data.onDataSetChange = [this] { changed(true); };
    m_data.onStateChange = [this] { changed(true); };
    m_data.onDataChange = [this] { changed(false); };
    m_data.onScroll = [this] { changed(false); };
    m_data.onFieldChange = [this](data::Field* f) {
        if (!f || f == field())
            changed(false);
    };
    m_data.onUpdateRecord = [this] {
        if (onUpdateRecord && field())
            onUpdateRecord();
    };
    m_data.onFocusRequest = [this](data::Field* f) {
        if (f && f == field() && takesFocusRequests)
            focus(m_control);
    };
}

void FieldLink::setFieldName(const QString& name)
{
    m_fieldName = name;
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
    if (!isEditing())
        dataSet()->edit();
    return isEditing();
}

void FieldLink::focus(QWidget* widget)
{
    // A widget on a tab page that is not shown cannot take the focus: show its pages first.
    for (QWidget* page = widget; page && page->parentWidget(); page = page->parentWidget()) {
        auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget());
        if (tabs && tabs->indexOf(page) >= 0)
            tabs->setCurrentWidget(page);
    }
    if (widget->isVisible() && widget->isEnabled())
        widget->setFocus(Qt::OtherFocusReason);
}

} // namespace ui
