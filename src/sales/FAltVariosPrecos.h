#pragma once

// The bulk change of a sale table's prices (the table and company in TFiltro): the price rows of
// one product line are listed, then all of them get a new price, by a percentage or a fixed value,
// or a new discount, in one transaction.

#include "AlteraPrecos.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/ui/Form.h"

class QProgressBar;

namespace ui {
class BitBtn;
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class DBText;
class Edit;
class RadioGroup;
} // namespace ui

class TF_AltVariosPrecos : public ui::Form
{
    Q_OBJECT

public:
    explicit TF_AltVariosPrecos(QWidget* parent = nullptr);

    // The chosen line; PER_DESC only checks a new discount as the price dialog does.
    data::ClientDataSet CdsLocal{nullptr, "CdsLocal"};

    ui::DBText* dbtTabela;
    ui::DBEdit* edtCodLinha;
    ui::DBLookupComboBox* cbxLinha;
    ui::BitBtn* btnPesquisa;
    ui::RadioGroup* rdgTipo;
    ui::Edit* edtValor;
    ui::DBGrid* grdPrecos;
    QProgressBar* pgbProgresso;
    ui::BitBtn* btnProcessar;
    ui::BitBtn* btnSair;

    void btnPesquisaClick();
    void btnProcessarClick();
    // The value typed, thousands dots ignored; 0 when the text is not a number.
    db::Decimal Valor() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // "&Processar" only while rows are listed and the value is above 0.
    void HabilitaProcessar();

    data::DataSource dsLocal{&CdsLocal};
    data::DataSource dsLinha;
    data::DataSource dsPrecos;
};
