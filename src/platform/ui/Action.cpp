#include "Action.h"

#include "Application.h"

namespace ui {

Action::Action(const QString& name, const QString& category, const QString& caption, QObject* parent)
    : QAction(caption, parent), m_category(category)
{
    setObjectName(name);
    // From a menu: what the action throws ends there, reported.
    connect(this, &QAction::triggered, this, [this] { Application::guard([this] { execute(); }); });
}

bool Action::execute()
{
    if (!isEnabled() || !m_handler)
        return false;
    m_handler();
    return true;
}

} // namespace ui
