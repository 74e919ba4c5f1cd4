#pragma once

// The actions of a module, found by name.
//
//   ui::ActionList ActLstAcao;
//   actBairro = ActLstAcao.add("actBairro", "Cadastro", "&Bairro", [this] { ExecutaForm<TF_Bairro>(); });

#include "Action.h"

#include <QList>
#include <QObject>

namespace ui {

class ActionList : public QObject
{
    Q_OBJECT

public:
    explicit ActionList(QObject* parent = nullptr);

    Action* add(const QString& name, const QString& category, const QString& caption,
                std::function<void()> handler = {});
    Action* action(const QString& name) const; // nullptr when there is none
    const QList<Action*>& actions() const { return m_actions; }
    QList<Action*> actions(const QString& category) const;

private:
    QList<Action*> m_actions;
};

} // namespace ui
