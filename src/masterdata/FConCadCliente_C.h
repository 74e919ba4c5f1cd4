#pragma once

// The client search: seven edits (code and document as prefixes, names, contact and telephones
// anywhere), "Pesquisar", and the clients found by legal name, read 50 at a time as the grid
// scrolls. Closing it with a client listed hands that client over through Filtro. This one works on
// DMCadastro's search for the client registration; the order form's twin (TF_ConCadCliente, in
// sales) works on DMVenda's and also hands back the credit situation.
//
//   AbreFormModal<TF_ConCadCliente_C>(nullptr);
//   if (Filtro.CodCliente > 0) ...

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/ui/Form.h"

namespace ui {
class BitBtn;
class DBGrid;
class Edit;
} // namespace ui

class TF_ConCadCliente_C : public ui::Form
{
    Q_OBJECT

public:
    explicit TF_ConCadCliente_C(QWidget* parent = nullptr);

    ui::Edit* EdtCod;
    ui::Edit* edtCnpjCpf;
    ui::Edit* edtRazao;
    ui::Edit* edtFant;
    ui::Edit* edtCont;
    ui::Edit* edtTelefone;
    ui::Edit* edtCelular;
    ui::BitBtn* btnPesquisar;
    ui::DBGrid* DBGrid1;

    void btnPesquisarClick();

protected:
    // Over the search Consulta; Vendas: the order form's twin (hands back COD_SIT_CREDITO, opens
    // where the window system puts it, and only Enter in the grid closes it).
    TF_ConCadCliente_C(data::ClientDataSet& Consulta, bool Vendas, QWidget* parent);

    void showEvent(QShowEvent* event) override;
    void aboutToClose() override;
    void formKeyPressEvent(QKeyEvent* event) override;

private:
    data::ClientDataSet& m_consulta;
    data::DataSource m_fonte;
    bool m_vendas;
};
