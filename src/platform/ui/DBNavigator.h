#pragma once

// The record buttons of a dataset: first, prior, next, last, insert, delete, edit, post, cancel
// and refresh. click(button) does exactly what clicking that button does, shown or not, and then
// emits clicked (so handlers that run after a button's action run for key-driven clicks too).
//
//   nav->setDataSource(&dsBairro);
//   nav->setVisibleButtons({First, Prior, Next, Last, Insert, Edit, Post, Cancel});
//   nav->click(ui::DBNavigator::Insert);          // F5

#include "DataLink.h"

#include <QWidget>

class QToolButton;

namespace ui {

class DBNavigator : public QWidget
{
    Q_OBJECT

public:
    enum Button
    {
        First,
        Prior,
        Next,
        Last,
        Insert,
        Delete,
        Edit,
        Post,
        Cancel,
        Refresh
    };
    Q_ENUM(Button)
    static constexpr int ButtonCount = 10;

    explicit DBNavigator(QWidget* parent = nullptr);

    data::DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataSource(data::DataSource* source) { m_link.setDataSource(source); }
    void setVisibleButtons(const QList<Button>& buttons);
    // One hint per button, in button order.
    void setHints(const QStringList& hints);
    bool confirmDelete() const { return m_confirmDelete; }
    void setConfirmDelete(bool on) { m_confirmDelete = on; }
    QToolButton* button(Button b) const { return m_buttons[b]; }

    void click(Button b);

signals:
    void clicked(ui::DBNavigator::Button button);

private:
    void updateButtons();

    DataLink m_link;
    QToolButton* m_buttons[ButtonCount];
    bool m_confirmDelete = true;
};

} // namespace ui
