#pragma once

// The about box: the system's name and its legal notice. "&Concordo" (also Enter and Escape) closes it.

#include "platform/ui/Form.h"

class QLabel;
class QTextEdit;
namespace ui {
class Button;
}

class TF_Sobre : public ui::Form
{
    Q_OBJECT

public:
    explicit TF_Sobre(QWidget* parent = nullptr);

    QLabel* lbl1;
    QTextEdit* mmo1;
    ui::Button* btn1;
    ui::Button* btn2;
};
