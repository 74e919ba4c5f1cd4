#pragma once

// The load assembly: the open orders of a company are listed (optionally of one city and one route),
// the user marks those that go on a vehicle while their value, weight and volume add up, and F7
// saves them as a numbered load. An existing load can be reopened ("&Alterar carga") to add or
// remove orders; it keeps its plate. The load save itself, GravaCarga, is shared with the picking
// list.

#include "FMontaPadrao.h"

namespace db {
class Connection;
}

// One listed order and whether it goes on the load.
struct TPedidoCarga
{
    int CodPedido;
    bool Marcado;
};

// Saves load CodCarga of company CodEmp in one transaction of its own (refused, as a db::Error, when
// the connection is already in one): each marked order joins the load with Placa (empty: no plate),
// in PEDIDO_CAB and its CARGA row, but only while it is open and in no other load; each unmarked order
// that is in this load leaves it (0 and no plate); other orders are not written. A load that already
// has documents is refused ("Carga já faturada não pode ser alterada."). Returns the marked orders that
// another load took, or that were invoiced or cancelled meanwhile (a conflict with another
// workstation's save is tried once more first): then nothing was written. A database failure is
// raised after everything was undone.
QList<int> GravaCarga(db::Connection& Conexao, int CodEmp, int CodCarga, const QString& Placa,
                      const QList<TPedidoCarga>& Pedidos);
// "Pedido(s) 12, 15 já está(ão) em outra carga ..." for the orders GravaCarga refused.
QString MensagemPedidosRecusados(const QList<int>& Pedidos);
inline const QString CargaFaturada = QStringLiteral("Carga já faturada não pode ser alterada.");

class TF_MontaCarga : public TF_MontaPadrao
{
    Q_OBJECT

public:
    explicit TF_MontaCarga(QWidget* parent = nullptr);

    QWidget* pnlAltera;
    ui::DBEdit* edtCargaAltera;
    ui::BitBtn* btnPesquisarAltera;
    ui::DBEdit* edtVlrMontado;
    ui::DBEdit* edtPesoMontado;
    ui::DBEdit* edtVolumeMontado;
    ui::DBEdit* edtVlrAMontar;
    ui::DBEdit* edtPesoAMontar;
    ui::DBEdit* edtVolumeAMontar;
    ui::DBEdit* edtVlrTotal;
    ui::DBEdit* edtPesoTotal;
    ui::DBEdit* edtVolumeTotal;
    ui::BitBtn* btnGravar;
    QMenu* Manutencao;
    QAction* NovaCarga;
    QAction* AlterarCarga;
    QAction* Sair;
    QMenu* mnuGrade;
    QAction* SelecionarTodos;
    QAction* RetirarSelecao;
    QAction* InverterSelecao;

    void NovaCargaClick();
    void AlterarCargaClick();
    // The search of an existing load: its orders come marked beside the orders in no load.
    void btnPesquisarAlteraClick();
    // Every listed order marked, unmarked, or its mark flipped.
    void SelecionarTodosClick();
    void RetirarSelecaoClick();
    void InverterSelecaoClick();

protected:
    void FormShow() override;
    void ListaAberta() override;
    void MarcasMudaram() override;
    void ListaFechando() override;

private:
    // Each listed row's mark set from its current one, from the first row, back to the current row.
    void MarcaTodos(const std::function<bool(bool)>& NovaMarca);
};
