#pragma once

// Generation of the prices of a sale table (the one in TFiltro, never the general table 1) from
// the general table or from cost, raised or lowered by a percentage, by a procedure of the
// database; optionally the items' discounts too.

#include "comum/forms/FCadastroPadrao.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/RadioGroup.h"

class QProgressBar;

class TF_GeraTabelaVenda : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_GeraTabelaVenda(QWidget* parent = nullptr);

    data::ClientDataSet cdsLocal{nullptr, "cdsLocal"};
    ui::DBEdit* edtEmpresa;
    ui::DBEdit* edtCodTabela;
    ui::DBEdit* edtTabela;
    ui::DBEdit* edtPerc;
    ui::DBRadioGroup* rdgAtualizaItem;
    ui::RadioGroup* rdgCusto;
    QProgressBar* pgbGerando;
    ui::BitBtn* btnGerar;

    void btnGerarClick();

protected:
    // The base set-up does not run: the form shows its own record only.
    void FormShow() override;
};
