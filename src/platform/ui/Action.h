#pragma once

// A named command with a category and a caption, run from menus and from code. Menu items made
// from it show its caption and run it.
//
//   ui::Action* act = list.add("actBairro", "Cadastro", "&Bairro", [] { ... });
//   menu->addAction(act);
//   if (!act->execute()) ...           // disabled or without a handler: it did not run

#include <QAction>
#include <functional>

namespace ui {

class Action : public QAction
{
    Q_OBJECT

public:
    Action(const QString& name, const QString& category, const QString& caption, QObject* parent = nullptr);

    QString name() const { return objectName(); }
    const QString& category() const { return m_category; }
    QString caption() const { return text(); }
    void setHandler(std::function<void()> handler) { m_handler = std::move(handler); }

    // Runs the handler; false when the action is disabled or has none.
    bool execute();

private:
    QString m_category;
    std::function<void()> m_handler;
};

} // namespace ui
