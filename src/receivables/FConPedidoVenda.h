#pragma once

// The order lookup: the sales orders of a date range by situation (view vwPedidoVenda), the way in to
// all that is done with one order: a new order, a change, cancelling, printing it, its commission,
// and one plain-sale order turned straight into an NF-e (documents, receivable titles, request file)
// or an electronic coupon (NFC-e request file).
//
//   DMAcao->actPedidoVenda->execute();        // "Vendas" > "&Pedido venda", modal
//
// Every action works on the list's current order (none without one, but a new order and a coupon
// file by its number). An action that changes the order lists it again alone, when it still matches
// the search.

#include "PedidoUnico.h"
#include "comum/forms/FConBasico.h"

class QDateEdit;
class QMenu;
class QToolBar;
namespace ui {
class Button;
class RadioGroup;
} // namespace ui

class TF_ConPedidoVenda : public TF_ConBasico
{
    Q_OBJECT

public:
    explicit TF_ConPedidoVenda(QWidget* parent = nullptr);
    ~TF_ConPedidoVenda() override;

    QDateEdit* dtpDataInicial;
    QDateEdit* dtpDataFinal;
    ui::RadioGroup* rdgSituacao; // "A Faturar", "Faturado", "Todos"
    ui::BitBtn* btnPesquisar;
    QToolBar* tlbPedido;
    QAction* actInserir;
    QAction* actAlterar;
    QAction* actCancelar;
    QAction* actImprimir;
    ui::Button* btnGerarCupom;
    ui::Button* btnGerarArqCupom;
    ui::Button* btnAltComissao;
    ui::Button* btnGerarNotaFiscal;
    QMenu* pmnGrade;
    QAction* ExportarDadosExcel;

    // The statements of the print count and the commission.
    data::SqlDataSet sqldsSalvar{nullptr, {}, "sqldsSalvar"};
    data::Provider dspSalvar{nullptr, "dspSalvar"};
    data::ClientDataSet cdsSalvar{nullptr, "cdsSalvar"};

    // The orders of the two dates in the chosen situation, narrowed by the typed text.
    void btnPesquisarClick();
    void InserirClick();
    void AlterarClick();
    void CancelarClick();
    void ImprimirClick();
    void AltComissaoClick();
    void GerarCupomClick();
    void GerarNotaFiscalClick();
    void GerarArqCupomClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The search of the dates and situation shown, as the base query.
    void MontaConsulta();
    // The list on that order alone, when it still matches the search.
    void RecarregaPedido(int CodEmp, int CodPedido);
    bool TemPedido() const;
    // The current order's company and number.
    int Empresa();
    int Pedido();
    // Whether the action goes on with the current order: none listed ends it, its check's refusal is
    // shown (then a silent abort), and the user answers the question.
    bool AceitaPedido(const TVerificaPedido& Recusa, const QString& Pergunta);
    // The current order's state as the list shows it.
    TEstadoPedido EstadoLinha();
    // Inicio, the current order's number and its client's names, on three lines.
    QString TextoPedido(const QString& Inicio);
    // "O pedido nº ..." with its client's names, each line ending in "\r": the start of a refusal.
    QString LinhasPedido();
    // The question about the current order ("Deseja alterar o pedido nº ").
    bool ConfirmaPedido(const QString& Pergunta);
    // The refusals of each action for an order in that state (an empty text: allowed).
    QString RecusaAlteracao(const TEstadoPedido& Estado);
    // Cancelled, in a load, or not "N" (invoiced, or no situation): the two endings given.
    QString RecusaEstado(const TEstadoPedido& Estado, const char* Cancelado, const char* Faturado);
    QString RecusaCancelamento(const TEstadoPedido& Estado);
    QString RecusaFaturamento(TDocumentoPedido Documento, const TEstadoPedido& Estado);
    void GeraDocumento(TDocumentoPedido Documento);
    // The current order's company, number and load in Filtro, as the order's print reads them.
    void PreencheFiltro();
    void ExecutaSalvar(const QString& Sql, const QList<std::pair<QString, db::Value>>& Valores);
};
