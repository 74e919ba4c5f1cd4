#pragma once

// The open orders (view vwanalisapedido), and for the client of the order clicked in the list that
// client's invoiced orders, open titles and paid titles with their totals.

#include "comum/forms/FConBasico.h"

class QLabel;
class QTabWidget;

class TF_ConAnalisaPedido : public TF_ConBasico
{
    Q_OBJECT

public:
    explicit TF_ConAnalisaPedido(QWidget* parent = nullptr);

    QTabWidget* pgcCliente;
    ui::DBGrid* dbgrdHistPedidos;
    ui::DBGrid* dbgrdTitAberto;
    ui::DBGrid* dbgrdTitPagos;
    QLabel* lblTotalPedidos;
    QLabel* lblQtdPedidos;
    QLabel* lblTicketMedio;
    QLabel* lblQtdTitAberto;
    QLabel* lblTotalTitAberto;
    QLabel* lblQtdTitPagos;
    QLabel* lblTotalTitPagos;
    QLabel* lblTotalRecebido;

    // The panels of the client of the list's current order.
    void dbgrdConsultaCellClick();

protected:
    void showEvent(QShowEvent* event) override;
    void aboutToClose() override;

private:
    data::DataSource dsHistPedidos;
    data::DataSource dsTitAberto;
    data::DataSource dsTitPagos;
};
