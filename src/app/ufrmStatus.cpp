/*
 * Builds a frameless fixed-size dialog: a black panel holding a bold caption and lblStatus side by
 * side, each label with its own colours, and centres it on the screen when the program shows it.
 */
#include "ufrmStatus.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>

TfrmStatus::TfrmStatus(QWidget* parent) : ui::Form(parent)
{
    setObjectName("frmStatus");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // The fixed size keeps the window from resizing as the status text changes.
    setFixedSize(481, 45);
    auto* fundo = new QHBoxLayout(this);
    fundo->setContentsMargins(0, 0, 0, 0);
    pnl1 = new QWidget(this);
    pnl1->setObjectName("pnl1");
    pnl1->setAttribute(Qt::WA_StyledBackground);
    // Its own colours: the program's skin does not reach it.
    pnl1->setStyleSheet("#pnl1 { background: black; }"
                        "QLabel { font-weight: bold; padding: 0 6px; }"
                        "#lbl1 { background: #A6CAF0; color: black; }"
                        "#lblStatus { background: palette(highlight); color: red; }");
    fundo->addWidget(pnl1);
    lbl1 = new QLabel("Status do Processamento:", pnl1);
    lbl1->setObjectName("lbl1");
    lblStatus = new QLabel(pnl1);
    lblStatus->setObjectName("lblStatus");
    auto* linha = new QHBoxLayout(pnl1);
    linha->setContentsMargins(4, 4, 4, 4);
    linha->addWidget(lbl1);
    // Stretch 1 gives lblStatus all the width the caption leaves.
    linha->addWidget(lblStatus, 1);
}

void TfrmStatus::showEvent(QShowEvent* event)
{
    ui::Form::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore; only a show asked
    // for by the program centres the window again.
    if (!event->spontaneous())
        centerOnScreen();
}
