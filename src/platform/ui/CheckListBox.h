#pragma once

// A list of texts, each with a tick box.
//
//   lst->setItems(columnTitles);
//   lst->setAllChecked(true);
//   for (const QString& title : lst->checkedItems()) ...

#include <QListWidget>

namespace ui {

class CheckListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit CheckListBox(QWidget* parent = nullptr);

    void setItems(const QStringList& items);
    bool isChecked(int index) const;
    void setChecked(int index, bool checked);
    void setAllChecked(bool checked);
    QStringList checkedItems() const;
};

} // namespace ui
