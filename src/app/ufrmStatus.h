#pragma once

// The status window of the daily maintenance, which writes each step into lblStatus:
//
//   TfrmStatus status;
//   status.show();
//   status.lblStatus->setText("Atualizando histórico de pedidos...");
//   status.repaint();

#include "platform/ui/Form.h"

class QLabel;

class TfrmStatus : public ui::Form
{
    Q_OBJECT

public:
    explicit TfrmStatus(QWidget* parent = nullptr);

    QWidget* pnl1;
    QLabel* lbl1;
    QLabel* lblStatus;

protected:
    void showEvent(QShowEvent* event) override;
};
