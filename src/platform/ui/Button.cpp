/*
 * Builds a form button whose click passes its modal result to the enclosing form, reporting errors
 * through the application guard.
 */
#include "Button.h"

#include "Application.h"
#include "Form.h"

namespace ui {

Button::Button(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (auto* form = qobject_cast<Form*>(window()))
            Application::guard([&] { form->setModalResult(m_modalResult); });
    });
}

} // namespace ui
