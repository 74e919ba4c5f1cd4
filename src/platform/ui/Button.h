#pragma once

// A push button of a form. Enter does not click it (the focus moves on); Escape clicks a form's
// cancel button and Enter its default button (setDefault). A modal result ends the form when the
// button is clicked, before the button's own click handlers run.
//
//   auto* ok = new ui::Button("&OK", panel);
//   ok->setModalResult(ui::ModalResult::Ok);
//   ok->setDefault(true);

#include "ModalResult.h"

#include <QPushButton>

namespace ui {

class Button : public QPushButton
{
    Q_OBJECT

public:
    explicit Button(const QString& caption = {}, QWidget* parent = nullptr);

    ModalResult modalResult() const { return m_modalResult; }
    void setModalResult(ModalResult result) { m_modalResult = result; }
    bool isCancel() const { return m_cancel; }
    void setCancel(bool cancel) { m_cancel = cancel; }

private:
    ModalResult m_modalResult = ModalResult::None;
    bool m_cancel = false;
};

} // namespace ui
