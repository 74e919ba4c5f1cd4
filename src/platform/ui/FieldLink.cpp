#include "FieldLink.h"

#include <QTabWidget>
#include <QWidget>

namespace ui {

FieldLink::FieldLink(QWidget* control) : QObject(control), m_control(control) {}

void FieldLink::setDataSource(data::DataSource* source)
{
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_source = source;
    if (source) {
        using S = data::DataSource;
        m_connections << connect(source, &S::dataSetChanged, this, &FieldLink::dataChange)
                      << connect(source, &S::dataChanged, this, &FieldLink::dataChange)
                      << connect(source, &S::scrolled, this, &FieldLink::dataChange)
                      << connect(source, &S::fieldChanged, this,
                                 [this](data::Field* f) {
                                     if (!f || f == field())
                                         dataChange();
                                 })
                      << connect(source, &S::stateChanged, this,
                                 [this] {
                                     if (onStateChange)
                                         onStateChange();
                                     dataChange();
                                 })
                      << connect(source, &S::updateRecord, this,
                                 [this] {
                                     if (onUpdateRecord && field())
                                         onUpdateRecord();
                                 })
                      << connect(source, &S::focusRequested, this, [this](data::Field* f) {
                             if (f && f == field())
                                 focus(m_control);
                         });
        connect(source, &QObject::destroyed, this, [this] { setDataSource(nullptr); });
    }
    if (onStateChange)
        onStateChange();
    dataChange();
}

void FieldLink::setFieldName(const QString& name)
{
    m_fieldName = name;
    if (onStateChange)
        onStateChange();
    dataChange();
}

void FieldLink::dataChange()
{
    if (onDataChange)
        onDataChange();
}

data::DataSet* FieldLink::dataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

data::Field* FieldLink::field() const
{
    data::DataSet* ds = dataSet();
    return ds && ds->isActive() && !m_fieldName.isEmpty() ? ds->findField(m_fieldName) : nullptr;
}

bool FieldLink::isEditing() const
{
    return dataSet() && dataSet()->isEditing();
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
