#pragma once

// The layout for registering a carrier's freight bill as a payable (number and series, issue date,
// freight total, ICMS, the invoices' total, observation and due date). No operation of the system
// opens it yet and it writes nothing: its values start empty and its two edits are bound to no
// column.
//
//   ShowFreteEntrada();   // created once, modal; Tag 1 when it closes with OK; never freed

#include "comum/forms/FCadastroPadrao.h"

#include <memory>

class QLabel;

class TF_FreteEntrada : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_FreteEntrada(QWidget* parent = nullptr);

    // The value after each caption, empty until the form is given a freight bill.
    QLabel* lblEmpresa;
    QLabel* lblFornecedor;
    QLabel* lblConhecimento; // "CN/Serie :"
    QLabel* lblDataEmissao;
    QLabel* lblValorFrete;
    ui::DBEdit* edtObservacao;
    ui::DBEdit* edtDataVencimento;

    data::DataSource* dsEmpresa;
    data::DataSource* dsFornecedor;
    data::DataSource* dsFrete; // no dataset
};

void ShowFreteEntrada();
// The one instance, created by the first ShowFreteEntrada (freed only when the program quits).
extern std::unique_ptr<TF_FreteEntrada> F_FreteEntrada;
