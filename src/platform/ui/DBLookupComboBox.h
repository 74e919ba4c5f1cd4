#pragma once

// A drop-down list of the rows of a list dataset that sets a key. Bound to a field, it shows the
// row whose key the field holds and writes the key of the row chosen (putting a browsing dataset
// into edit); without a field it keeps the key itself (keyValue). Whenever the key is shown or
// chosen the list dataset moves to its row, so controls of the list show the chosen row. Delete
// or Backspace clears the key. With several list fields the drop-down shows them all and the
// combo the first. The list drops down below the box as a list on the base colour, whatever its
// number of rows; a click outside the open list closes it and goes on to the control clicked, which
// takes the focus, so what the user types next lands there. The box asks for the width its shown
// text needs; a read-only box (a value shown, not chosen) needs it. A text the box still cuts shows
// whole as its tooltip.
//
//   auto* cbx = new ui::DBLookupComboBox(panel);
//   cbx->setDataSource(&dsCidade);  cbx->setDataField("COD_UF");
//   cbx->setListSource(&dsUF);  cbx->setKeyField("COD_UF");  cbx->setListField("DES_NOM");

#include "FieldLink.h"
#include "LookupList.h"

#include <QComboBox>

namespace ui {

class DBLookupComboBox : public QComboBox, public FieldBinding
{
    Q_OBJECT

public:
    explicit DBLookupComboBox(QWidget* parent = nullptr);

    data::DataSource* listSource() const { return m_list.listSource(); }
    void setListSource(data::DataSource* source) { m_list.setListSource(source); }
    const QString& keyField() const { return m_list.keyField(); }
    void setKeyField(const QString& names) { m_list.setKeyField(names); }
    const QString& listField() const { return m_list.listField(); }
    void setListField(const QString& names) { m_list.setListField(names); }

    db::Value keyValue() const;
    void setKeyValue(const db::Value& key);
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool on)
    {
        m_readOnly = on;
        updateGeometry();
    }
    void setDropDownWidth(int pixels);

    // Chooses the list row as the user would (row -1 clears the key).
    void choose(int row);

    void showPopup() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void dropDown(); // before the list drops down
    void keyValueChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void showKey();
    void setupView();
    void buildView();       // the drop-down setupView chose, as it drops down
    QSize textSize() const; // the box's size for the text it shows

    LookupList m_list;
    db::Value m_keyValue; // without a field
    bool m_readOnly = false;
    bool m_loading = false;
    bool m_tableView = false;   // a table drops down (setupView)
    bool m_viewIsTable = false; // the drop-down built is a table (buildView)
    bool m_droppedDown = false; // the combo's drop-down exists (it is built as it first drops down)
    QWidget* m_popup = nullptr; // the drop-down's window, watched for clicks outside it
    int m_dropDownWidth = 0;
};

} // namespace ui
