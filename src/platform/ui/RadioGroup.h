#pragma once

// A group box of radio buttons, one per item, laid out down the columns.
//
//   auto* rdgTipo = new ui::RadioGroup("Tipo", panel);
//   rdgTipo->setItems({"Física", "Jurídica"});
//   rdgTipo->setColumns(2);
//   if (rdgTipo->itemIndex() == -1) ...        // nothing chosen

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;

namespace ui {

class RadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    explicit RadioGroup(const QString& title = {}, QWidget* parent = nullptr);

    QStringList items() const { return m_items; }
    void setItems(const QStringList& items);
    int columns() const { return m_columns; }
    void setColumns(int columns);
    // -1: no item chosen.
    int itemIndex() const;
    void setItemIndex(int index);
    QString itemText() const;

signals:
    // The chosen item changed, by the user or by code.
    void itemIndexChanged(int index);

private:
    void arrange();

    QStringList m_items;
    int m_columns = 1;
    QButtonGroup* m_buttons;
    QGridLayout* m_layout;
};

} // namespace ui
