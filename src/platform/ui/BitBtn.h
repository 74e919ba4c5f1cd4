#pragma once

// A glyph button: Enter clicks it while it has the focus, and does not move the focus away.

#include "Button.h"

namespace ui {

class BitBtn : public Button
{
    Q_OBJECT

public:
    using Button::Button;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace ui
