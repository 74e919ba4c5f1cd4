/*
 * Owns a module's actions as QObject children and finds them by exact name or category.
 */
#include "ActionList.h"

namespace ui {

ActionList::ActionList(QObject* parent) : QObject(parent) {}

Action* ActionList::add(const QString& name, const QString& category, const QString& caption,
                        std::function<void()> handler)
{
    // Parented to the list, so each action is deleted together with it.
    auto* action = new Action(name, category, caption, this);
    action->setHandler(std::move(handler));
    m_actions << action;
    return action;
}

Action* ActionList::action(const QString& name) const
{
    // When names repeat, the first action added is found.
    for (Action* a : m_actions)
        if (a->name() == name)
            return a;
    return nullptr;
}

QList<Action*> ActionList::actions(const QString& category) const
{
    QList<Action*> found;
    for (Action* a : m_actions)
        if (a->category() == category)
            found << a;
    return found;
}

} // namespace ui
