#pragma once

// A check box of one field: ticked when the field holds valueChecked, clear for valueUnchecked
// (letter case aside), and partly ticked for anything else. Clicking it writes the value at once,
// putting a browsing dataset into edit.
//
//   auto* chk = new ui::DBCheckBox("Ativo", &dsCliente, "TIP_STA", panel);
//   chk->setValues("S", "N");

#include "FieldLink.h"

#include <QCheckBox>

namespace ui {

class DBCheckBox : public QCheckBox, public FieldBinding
{
    Q_OBJECT

public:
    explicit DBCheckBox(const QString& caption = {}, QWidget* parent = nullptr);
    DBCheckBox(const QString& caption, data::DataSource* source, const QString& fieldName,
               QWidget* parent = nullptr);

    void setValues(const QString& checked, const QString& unchecked);

protected:
    void nextCheckState() override;

private:
    void showField();

    QString m_checked = "True";
    QString m_unchecked = "False";
};

} // namespace ui
