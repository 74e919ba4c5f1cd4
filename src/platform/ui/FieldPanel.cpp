#include "FieldPanel.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace ui {

FieldPanel::FieldPanel(data::DataSource* source, QWidget* parent)
    : QWidget(parent), m_source(source), m_layout(new QFormLayout(this))
{}

QString FieldPanel::labelOf(const QString& field) const
{
    data::DataSet* ds = m_source ? m_source->dataSet() : nullptr;
    const data::Field* f = ds ? ds->findField(field) : nullptr;
    return f ? f->displayLabel() : field;
}

void FieldPanel::addRow(const QString& label, QWidget* widget)
{
    if (m_insertAt < 0)
        m_layout->addRow(label, widget);
    else
        m_layout->insertRow(m_insertAt++, label, widget);
}

FieldPanel* FieldPanel::addGroup(const QString& title)
{
    auto* grupo = new QGroupBox(title);
    auto* campos = new FieldPanel(m_source, grupo);
    (new QVBoxLayout(grupo))->addWidget(campos);
    addRow({}, grupo);
    return campos;
}

Made<DBEdit> FieldPanel::addEdit(const QString& field, const QString& label)
{
    auto* edit = new DBEdit(m_source, field);
    addRow(label.isNull() ? labelOf(field) : label, edit);
    return Made<DBEdit>(edit);
}

Made<DBLookupComboBox> FieldPanel::addLookup(const QString& field, data::DataSource* list,
                                             const QString& keyField, const QString& listField,
                                             const QString& label)
{
    auto* combo = new DBLookupComboBox;
    combo->setListSource(list);
    combo->setKeyField(keyField);
    combo->setListField(listField);
    combo->setDataField(field);
    combo->setDataSource(m_source);
    addRow(label.isNull() ? labelOf(field) : label, combo);
    return Made<DBLookupComboBox>(combo);
}

Made<DBCheckBox> FieldPanel::addCheckBox(const QString& field, const QString& checked,
                                         const QString& unchecked, const QString& label)
{
    auto* box = new DBCheckBox(label.isNull() ? labelOf(field) : label, m_source, field);
    box->setValues(checked, unchecked);
    addRow({}, box);
    return Made<DBCheckBox>(box);
}

Made<DBRadioGroup> FieldPanel::addRadioGroup(const QString& field, const QStringList& items,
                                             const QStringList& values, const QString& label)
{
    auto* group = new DBRadioGroup(label.isNull() ? labelOf(field) : label);
    group->setItems(items);
    group->setValues(values);
    group->setDataField(field);
    group->setDataSource(m_source);
    addRow({}, group);
    return Made<DBRadioGroup>(group);
}

Made<DBMemo> FieldPanel::addMemo(const QString& field, const QString& label)
{
    auto* memo = new DBMemo(m_source, field);
    addRow(label.isNull() ? labelOf(field) : label, memo);
    return Made<DBMemo>(memo);
}

} // namespace ui
