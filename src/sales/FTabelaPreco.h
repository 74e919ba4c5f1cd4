#pragma once

// The price table of one sale table (the one in TFiltro): every priced package with its price,
// discounts, promotion and former prices. A product chosen by code, name or the product lookup (F3)
// opens the price or the promotion dialog of its packages; "&Apagar item" removes a price row.
// However the form closes, the products' unit sale prices are worked out again.

#include "comum/forms/FCadastroPadrao.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Provider.h"
#include "platform/ui/DBText.h"
#include "platform/ui/RadioGroup.h"

class QGroupBox;

class TF_TabelaPreco : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_TabelaPreco(QWidget* parent = nullptr);

    // The sale table's price rows, read through DMCadastro.SdsTabelaPreco.
    data::Provider DspTabelaPreco{nullptr, "DspTabelaPreco"};
    data::ClientDataSet CdsTabelaPreco{nullptr, "CdsTabelaPreco"};
    // The product being priced.
    data::ClientDataSet CdsLocal{nullptr, "CdsLocal"};

    ui::RadioGroup* rdgCadastrar;
    ui::DBText* dbtTabela;
    QGroupBox* grpProduto;
    ui::DBEdit* edtCodigo;
    ui::DBLookupComboBox* cbxProduto;
    ui::BitBtn* btnOk;
    ui::BitBtn* btnAtualiza;
    ui::DBGrid* grdPrecos;
    QMenu* mnuPrecos;
    QAction* ExportarExcel;
    QAction* ApagarItem;

    void btnOkClick();
    void ApagarItemClick();
    // F3: the product lookup, whose choice (TFiltro.CodProduto) becomes the product to price.
    void ConsultaProduto();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void LimpaProduto();
    void AbreDialogo();

    data::DataSource* dsTabelaPreco;
    data::DataSource* dsProdutoTab;
    data::DataSource* dsLocal;
    int m_CodEmp = -1;
    int m_CodTabelaVenda = -1;
};
