/*
 * Builds a form-layout panel of data-aware controls on one data source, one row per control,
 * labelled by the field's display label when no label is given. Each add method makes the widget,
 * places it through addRow or addWide, and returns it wrapped in Made for further setup.
 * insertRowsAt moves where the following rows go without changing the order the widgets are made
 * in. A group is a nested panel in a group box, sharing the source but keeping its own insert
 * position.
 */
#include "FieldPanel.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ui {

namespace {

// Everything but the binding is set first, and the field name before the source, the order
// FieldBinding::bind uses too.
DBLookupComboBox* newLookup(data::DataSource* source, const QString& field, data::DataSource* list,
                            const QString& keyField, const QString& listField)
{
    auto* combo = new DBLookupComboBox;
    combo->setListSource(list);
    combo->setKeyField(keyField);
    combo->setListField(listField);
    combo->setDataField(field);
    combo->setDataSource(source);
    return combo;
}

} // namespace

FieldPanel::FieldPanel(data::DataSource* source, QWidget* parent)
    : QWidget(parent), m_source(source), m_layout(new QFormLayout(this))
{}

QString FieldPanel::labelOf(const QString& field) const
{
    // With no source, no dataset, or no such field, the label is the field name itself.
    data::DataSet* ds = m_source ? m_source->dataSet() : nullptr;
    const data::Field* f = ds ? ds->findField(field) : nullptr;
    return f ? f->displayLabel() : field;
}

void FieldPanel::addRow(const QString& label, QWidget* widget)
{
    // Once m_insertAt is set, each row goes in at it and it moves on: three rows added after
    // insertRowsAt(2) land at rows 2, 3 and 4 in the order added.
    if (m_insertAt < 0)
        m_layout->addRow(label, widget);
    else
        m_layout->insertRow(m_insertAt++, label, widget);
}

void FieldPanel::addWide(QWidget* widget)
{
    if (m_insertAt < 0)
        m_layout->addRow(widget);
    else
        m_layout->insertRow(m_insertAt++, widget);
}

FieldPanel* FieldPanel::addGroup(const QString& title)
{
    // Made without a parent; adding it to the layout gives it the panel as parent. The inner panel
    // starts appending (m_insertAt -1) whatever this panel's position is.
    auto* grupo = new QGroupBox(title);
    auto* campos = new FieldPanel(m_source, grupo);
    (new QVBoxLayout(grupo))->addWidget(campos);
    addWide(grupo);
    return campos;
}

Made<DBEdit> FieldPanel::addEdit(const QString& field, const QString& label)
{
    auto* edit = new DBEdit(m_source, field);
    // Only a null label, the default, means the field's label; a non-null empty one such as ""
    // gives a row with no label text.
    addRow(label.isNull() ? labelOf(field) : label, edit);
    return Made<DBEdit>(edit);
}

Made<DBLookupComboBox> FieldPanel::addLookup(const QString& field, data::DataSource* list,
                                             const QString& keyField, const QString& listField,
                                             const QString& label)
{
    DBLookupComboBox* combo = newLookup(m_source, field, list, keyField, listField);
    addRow(label.isNull() ? labelOf(field) : label, combo);
    return Made<DBLookupComboBox>(combo);
}

FieldPanel::CodeLookup FieldPanel::addCodeLookup(const QString& field, data::DataSource* list,
                                                 const QString& keyField, const QString& listField,
                                                 const QString& label, const QString& lookupLabel)
{
    auto* row = new QWidget;
    // Zero margins so the pair lines up with single-control rows; the code edit is capped at 90
    // pixels and the combo, with stretch 1, takes the rest.
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* code = new DBEdit(m_source, field, row);
    code->setMaximumWidth(90);
    layout->addWidget(code);
    // Here an empty lookup label, null or not, means no label at all.
    auto* rotulo = lookupLabel.isEmpty() ? nullptr : new QLabel(lookupLabel, row);
    if (rotulo)
        layout->addWidget(rotulo);
    DBLookupComboBox* combo = newLookup(m_source, field, list, keyField, listField);
    layout->addWidget(combo, 1);
    if (rotulo)
        rotulo->setBuddy(combo); // its & marks the combo's key
    // One row label for the pair: captionOf, climbing from either control, finds it, except that
    // the combo finds its own buddy label first when lookupLabel is given.
    addRow(label.isNull() ? labelOf(field) : label, row);
    return {Made<DBEdit>(code), Made<DBLookupComboBox>(combo)};
}

Made<DBCheckBox> FieldPanel::addCheckBox(const QString& field, const QString& checked,
                                         const QString& unchecked, const QString& label)
{
    // The check box shows the label as its own text, so the row's label column stays empty; the
    // radio group below does the same with its title.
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
