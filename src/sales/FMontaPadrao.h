#pragma once

// What the load assembly and the picking list share: a company's open orders, optionally of one
// city and one delivery route, listed by the search of a new load; Space marks or unmarks the
// current order (marked rows white on silver); F7 saves the marked orders as a numbered load with
// the vehicle's plate (GravaCarga); a title click sorts the list. The load number is drawn once per
// form row, by the first search.
//
//   TF_MontaCarga::TF_MontaCarga(QWidget* parent)
//       : TF_MontaPadrao(CriaDMVenda().CdsMontaCarga, "VW_MONTA_CARGA", parent)

#include "comum/forms/FCadastroPadrao.h"
#include "platform/data/ClientDataSet.h"

#include <QHash>

class QBoxLayout;
class QGroupBox;
class QLabel;

class TF_MontaPadrao : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    // Lista: the sales module's order list read from the view Visao; the form reads and marks it.
    TF_MontaPadrao(data::ClientDataSet& Lista, const QString& Visao, QWidget* parent = nullptr);
    ~TF_MontaPadrao() override;

    // The form's record: the filters, the load, the vehicle and the totals of the load form.
    data::ClientDataSet CdsLocal{nullptr, "CdsLocal"};

    QGroupBox* pnlFiltro;
    ui::DBEdit* edtCodEmp;
    ui::DBLookupComboBox* cbxEmpresa;
    ui::DBLookupComboBox* cbxCidade;
    ui::DBLookupComboBox* cbxRota;
    QGroupBox* grpNova;
    ui::DBLookupComboBox* cbxVeiculo;
    QLabel* lblNumero;
    ui::DBEdit* edtNumero;
    ui::BitBtn* btnPesquisar;
    ui::DBGrid* grdPedidos;

    data::ClientDataSet& Lista() const { return m_lista; }
    // The search of a new load: company and vehicle required, the orders in no load listed.
    void btnPesquisarClick();
    // Space in the grid: the current order's mark flips.
    void MarcaPedido();
    // F7: the listed orders saved with their marks; nothing while no list is shown.
    void Grava();

protected:
    void FormShow() override;
    void FormKeyDown(QKeyEvent* Key) override;
    void FormClose() override;

    // The screen from top to bottom (filters, the row of the new-load group, the grid), and that row,
    // for the subclass's own parts.
    QBoxLayout* Tela() const { return m_tela; }
    QBoxLayout* LinhaNova() const { return m_linhaNova; }

    // The list read: the record's company, its city and route when set, then the orders in no load,
    // or with Alterando those in no load and those of the record's load. The grid is enabled and
    // focused, empty list or not.
    void AbreLista(bool Alterando);
    // The list closed, the record emptied and started again, the focus on the company.
    void LimpaForm();
    // A field of the record set, the record put into edit first when it is not.
    void PoeValor(const QString& Campo, const db::Value& Valor);
    // The current row's mark set (the grid made writable for it).
    void Marca(bool Marcado);

    // The subclass's steps: after the list opened and after marks changed (totals), when the list
    // closes (totals cleared).
    virtual void ListaAberta() {}
    virtual void MarcasMudaram() {}
    virtual void ListaFechando() {}

private:
    void ReleLista(const QHash<int, bool>& Marcas, const QList<int>& Recusados);

    data::ClientDataSet& m_lista;
    QString m_visao;
    QBoxLayout* m_tela;
    QBoxLayout* m_linhaNova;
    data::DataSource* m_dsLocal;
    data::DataSource* m_dsLista;
    int m_empresaLista = 0; // the company and the load the list was read for
    int m_cargaLista = 0;
};
