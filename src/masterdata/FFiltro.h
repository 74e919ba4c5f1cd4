#pragma once

// The report filter dialog: a company, a sale table, a supplier and a product group, each as a code
// and a list of the master-data module's active rows. The reports read the choices from Filtro:
//
//   if (ExibeFiltro())
//       ... run the report; Filtro.CodFornecedor == -1 means every supplier ...

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/ui/Form.h"

class QGroupBox;
namespace ui {
class Button;
class DBEdit;
class DBLookupComboBox;
} // namespace ui

class TF_Filtro : public ui::Form
{
    Q_OBJECT

public:
    explicit TF_Filtro(QWidget* parent = nullptr);

    // The dialog's own record: COD_EMP, COD_TABELA_VENDA, COD_FORNECEDOR, COD_GRUPO_PRODUTO.
    data::ClientDataSet cdsFiltro{nullptr, "cdsFiltro"};
    // Bound to cdsFiltro only at the end of the set-up.
    data::DataSource dsFiltro;
    data::DataSource dsEmpresa, dsTabelaVenda, dsFornecedor, dsGrupoProduto;

    QGroupBox *grpEmpresa, *grpTabelaVenda, *grpFornecedor, *grpGrupoProduto;
    ui::DBEdit *edtEmpresa, *edtTabelaVenda, *edtFornecedor, *edtGrupoProduto;
    ui::DBLookupComboBox *cbbEmpresa, *cbbTabelaVenda, *cbbFornecedor, *cbbGrupoProduto;
    ui::Button* btnOK;
    ui::Button* btnCancelar;

    void FormShow();
    bool FormCloseQuery();

protected:
    void showEvent(QShowEvent* event) override;
    bool canClose() override { return FormCloseQuery(); }

private:
    QList<ui::DBLookupComboBox*> Combos() const;
};

// The dialog while ExibeFiltro shows it.
extern TF_Filtro* F_Filtro;

// Shows the dialog with the logged company; on OK copies the four codes into Filtro (-1 for an empty
// one) and answers true; on Cancel changes nothing and answers false.
bool ExibeFiltro();
