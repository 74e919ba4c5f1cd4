#pragma once

// The splash window of the start-up: the system's name on white, the white seen through where the
// window system can cut it out, the whole window slightly translucent. The program entry shows it
// before anything else and closes it before the message loop; actInicio shows it modally with its
// "&Sair" button, which any key then clicks.

#include "platform/ui/Form.h"

class QLabel;
namespace ui {
class Button;
}

class TF_Inicio : public ui::Form
{
    Q_OBJECT

public:
    explicit TF_Inicio(QWidget* parent = nullptr);

    QLabel* lblTitulo;
    QLabel* lblContato;
    ui::Button* btnSair;

    // actInicio: the splash shown modally until a key or "&Sair" closes it.
    static void Abre();

protected:
    void showEvent(QShowEvent* event) override;
    void formKeyPressEvent(QKeyEvent* event) override;
    void aboutToClose() override;

private:
    // The white of the window is its transparent colour: only what is not white is kept.
    void RecortaBranco();
};
