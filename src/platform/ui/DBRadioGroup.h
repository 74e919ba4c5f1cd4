#pragma once

// A radio group of one field: item i stands for value i (its text when no values are given).
// A field value no item stands for chooses none. Choosing an item writes its value at once,
// putting a browsing dataset into edit; setting the item from code does the same.
//
//   auto* rdg = new ui::DBRadioGroup("Tipo pessoa", &dsCliente, "TIP_PESSOA", panel);
//   rdg->setItems({"Jurídica", "Física"});
//   rdg->setValues({"J", "F"});

#include "FieldLink.h"
#include "RadioGroup.h"

namespace ui {

class DBRadioGroup : public RadioGroup, public FieldBinding
{
    Q_OBJECT

public:
    explicit DBRadioGroup(const QString& title = {}, QWidget* parent = nullptr);
    DBRadioGroup(const QString& title, data::DataSource* source, const QString& fieldName,
                 QWidget* parent = nullptr);

    const QStringList& values() const { return m_values; }
    void setValues(const QStringList& values);
    // The value of an item (its text when no values are given).
    QString valueOf(int index) const;

private:
    void showField();
    void chosen(int index);

    QStringList m_values;
    bool m_loading = false;
};

} // namespace ui
