#include "Action.h"

namespace ui {

Action::Action(const QString& name, const QString& category, const QString& caption, QObject* parent)
    : QAction(caption, parent), m_category(category)
{
    setObjectName(name);
    connect(this, &QAction::triggered, this, [this] { execute(); });
}

bool Action::execute()
{
    if (!isEnabled() || !m_handler)
        return false;
    m_handler();
    return true;
}

} // namespace ui
