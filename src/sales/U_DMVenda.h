#pragma once

#include "comum/DataModule.h"
#include "platform/data/DataSource.h"
#include "platform/data/StoredProc.h"
#include "platform/db/Decimal.h"
#include "platform/text/UserError.h"

#include <QDateTime>

#include <functional>
#include <memory>
#include <optional>

namespace db {
class Statement;
}

// The sales data module: the order header with its nested items, the product row of the stock
// reservation, the client search of the order form, the load and picking lists, the invoice and
// receivable-title datasets, the open-order analysis, the order form's stored procedures and two
// scratch datasets. It carries no hook: the forms apply its datasets themselves, nothing writes
// audit rows, and a rejected order row shows the database's own message.
//
//   TDMVenda& venda = CriaDMVenda();       // on the principal connection, created on first use
//   venda.CdsPedidoCab.params().param("COD_EMP").setValue(1);
//   venda.AtualizaAFaturar(1, 20, db::Decimal::fromInt(36), true);
//
// Stock reservation, the rule every caller keeps: PRODUTO.QTD_A_FATURAR holds, per company and
// product, the QTD_VENDA of every stored open item of the orders whose sale type moves stock
// (MovimentaEstoque). Such an item is reserved in full when it is posted, also when the stock is
// short and negative stock is allowed, and given back in full when it is changed, deleted or its
// order cancelled; items of other sale types reserve nothing and give nothing back. Invoicing takes
// the invoiced units out (PRC_TIRA_AFATURAR).
class TDMVenda : public TDataModule
{
public:
    // Scratch is the SQL dataset the scratch providers send their statements to (DMPrincipal's SdsSQL
    // in the program).
    TDMVenda(db::Connection& connection, data::SqlDataSet& Scratch);
    ~TDMVenda() override;

    // --- orders: the header and its items, applied together
    data::SqlDataSet SdsPedidoCab{nullptr, {}, "SdsPedidoCab"};
    data::Provider DspPedidoCab{nullptr, "DspPedidoCab"};
    data::ClientDataSet CdsPedidoCab{nullptr, "CdsPedidoCab"};
    data::DataSource dsPedidoCab{&SdsPedidoCab};
    data::SqlDataSet SdsPedidoItem{nullptr, {}, "SdsPedidoItem"};
    data::ClientDataSet CdsPedidoItem{nullptr, "CdsPedidoItem"}; // the header's field SdsPedidoItem

    // --- the product row of the reservation, re-opened for every use
    data::SqlDataSet SdsConProduto{nullptr, {}, "SdsConProduto"};
    data::Provider dspConProduto{nullptr, "dspConProduto"};
    data::ClientDataSet cdsConProduto{nullptr, "cdsConProduto"};

    // --- scratch: the caller sets the statement text (with :PARAMETERS and bound values), then
    // opens or executes it
    data::Provider dspSQL{nullptr, "dspSQL"};
    data::ClientDataSet cdsSQL{nullptr, "cdsSQL"};
    data::Provider dspSQLAux{nullptr, "dspSQLAux"};
    data::ClientDataSet cdsSQLAux{nullptr, "cdsSQLAux"};

    // --- the client search of the order form (the same statement as DMCadastro's)
    data::SqlDataSet sqldsConCadCliente{nullptr, {}, "sqldsConCadCliente"};
    data::Provider dspConCadCliente{nullptr, "dspConCadCliente"};
    data::ClientDataSet cdsConCadCliente{nullptr, "cdsConCadCliente"};

    // --- one client's invoiced orders, open titles and paid titles (open-order analysis)
    data::SqlDataSet sdsHistPedidos{nullptr, {}, "sdsHistPedidos"};
    data::Provider dspHistPedidos{nullptr, "dspHistPedidos"};
    data::ClientDataSet cdsHistPedidos{nullptr, "cdsHistPedidos"};
    data::SqlDataSet sdsTitAberto{nullptr, {}, "sdsTitAberto"};
    data::Provider dspTitAberto{nullptr, "dspTitAberto"};
    data::ClientDataSet cdsTitAberto{nullptr, "cdsTitAberto"};
    data::SqlDataSet sdsTitPagos{nullptr, {}, "sdsTitPagos"};
    data::Provider dspTitPagos{nullptr, "dspTitPagos"};
    data::ClientDataSet cdsTitPagos{nullptr, "cdsTitPagos"};

    // --- the orders of the load assembly and of the picking list
    data::SqlDataSet SdsMontaCarga{nullptr, {}, "SdsMontaCarga"};
    data::Provider DspMontaCarga{nullptr, "DspMontaCarga"};
    data::ClientDataSet CdsMontaCarga{nullptr, "CdsMontaCarga"};
    data::SqlDataSet SdsMontaLista{nullptr, {}, "SdsMontaLista"};
    data::Provider DspMontaLista{nullptr, "DspMontaLista"};
    data::ClientDataSet CdsMontaLista{nullptr, "CdsMontaLista"};

    // --- invoice documents of an order or a load
    data::SqlDataSet SdsNotaCab{nullptr, {}, "SdsNotaCab"};
    data::Provider DspNotaCab{nullptr, "DspNotaCab"};
    data::ClientDataSet CdsNotaCab{nullptr, "CdsNotaCab"};
    data::DataSource dsNotaCab{&SdsNotaCab};
    data::SqlDataSet SdsNotaItens{nullptr, {}, "SdsNotaItens"};
    data::ClientDataSet CdsNotaItens{nullptr, "CdsNotaItens"}; // the header's field SdsNotaItens
    data::SqlDataSet SdsVwCabNotaFiscal{nullptr, {}, "SdsVwCabNotaFiscal"};
    data::Provider DspVwCabNotaFiscal{nullptr, "DspVwCabNotaFiscal"};
    data::ClientDataSet CdsVwCabNotaFiscal{nullptr, "CdsVwCabNotaFiscal"};
    data::SqlDataSet SdsVwCabNota{nullptr, {}, "SdsVwCabNota"};
    data::Provider DspVwCabNota{nullptr, "DspVwCabNota"};
    data::ClientDataSet CdsVwCabNota{nullptr, "CdsVwCabNota"};
    data::SqlDataSet SdsParamEmp{nullptr, {}, "SdsParamEmp"};
    data::Provider DspParamEmp{nullptr, "DspParamEmp"};
    data::ClientDataSet CdsParamEmp{nullptr, "CdsParamEmp"};
    data::SqlDataSet SdsConPedidoItem{nullptr, {}, "SdsConPedidoItem"};
    data::Provider dspConPedidoItem{nullptr, "dspConPedidoItem"};
    data::ClientDataSet cdsConPedidoItem{nullptr, "cdsConPedidoItem"};
    data::StoredProc spApagaCarga{nullptr, "PRC_APAGA_CARGA_2"}; // no parameters

    // --- receivable titles of a load
    data::ClientDataSet cdsConTituloReceber{nullptr, "cdsConTituloReceber"}; // its text through dspSQL
    data::SqlDataSet SdsTituloReceber{nullptr, {}, "SdsTituloReceber"};
    data::Provider dspTituloReceber{nullptr, "dspTituloReceber"};
    data::ClientDataSet cdsTituloReceber{nullptr, "cdsTituloReceber"};

    // --- stored procedures of the order form: set the inputs by name, execProc, read the outputs
    data::StoredProc spValidaProdFiscal{nullptr, "PRC_RET_PRODUTO_FISCAL"};
    data::StoredProc spValidaCusto{nullptr, "PRC_RET_VLR_CUE"};
    data::StoredProc spRetSitProd{nullptr, "PRC_RET_SITPROD"};
    data::StoredProc spValidaDesc{nullptr, "PRC_RET_PRCVND_DESC"};
    data::StoredProc spTituloVenc{nullptr, "PRC_RET_TIT_CLIE"};
    data::StoredProc spRetQtdLoteDisp{nullptr, "PRC_RET_QTDLOTEDISP"};

    // --- declared, used by no operation. NOTA_ITENS_CST and PRC_RET_LOTEDISP are not in the
    // database: CdsNotaItensCtf and spRetLoteDisp are never opened or run.
    data::SqlDataSet SdsTipVenda{nullptr, {}, "SdsTipVenda"};
    data::Provider DspTipVenda{nullptr, "DspTipVenda"};
    data::ClientDataSet CdsTipVenda{nullptr, "CdsTipVenda"};
    data::SqlDataSet sqldsPedidosLista{nullptr, {}, "sqldsPedidosLista"};
    data::Provider dspPedidosLista{nullptr, "dspPedidosLista"};
    data::ClientDataSet cdsPedidosLista{nullptr, "cdsPedidosLista"};
    data::SqlDataSet SdsNotaItensCtf{nullptr, {}, "SdsNotaItensCtf"};
    data::Provider DspNotaItensCtf{nullptr, "DspNotaItensCtf"};
    data::ClientDataSet CdsNotaItensCtf{nullptr, "CdsNotaItensCtf"};
    data::SqlDataSet SdsAux{nullptr, {}, "SdsAux"};
    data::Provider DspAux{nullptr, "DspAux"};
    data::ClientDataSet CdsAux{nullptr, "CdsAux"};
    data::StoredProc spRetLoteDisp{nullptr, "PRC_RET_LOTEDISP"};

    // --- stock reservation (the rule above)
    // Adds Quantidade to the product's QTD_A_FATURAR (takes it away when Soma is false) in one
    // relative statement; the value may go below 0. Inside the caller's transaction when one is
    // open, else a short transaction of its own, run again when another workstation changed the row
    // at the same moment. A product that does not exist changes nothing: its message, then a silent
    // abort (inside a transaction, FaturamentoRecusado with that message, told after the rollback by
    // whoever ends it). cdsConProduto is left open on the product as it stands after the change.
    bool AtualizaAFaturar(int CodEmp, int CodProduto, const db::Decimal& Quantidade, bool Soma);
    // Gives back QTD_VENDA of every stored item of the order when its sale type moves stock, all or
    // nothing, in the caller's transaction when one is open (a missing product raises
    // FaturamentoRecusado there; in its own transaction the message follows the rollback).
    void EstornaAFaturarPedido(int CodEmp, int CodPedido);
    // Whether orders of the sale type move stock: its MOVIMENTA_ESTOQUE is exactly 'S' or empty
    // (NULL), as invoicing reads it; 'N', 's', a blank or a sale type that does not exist move none.
    bool MovimentaEstoque(int CodTipVenda);

    // --- request files for the electronic-document sender (written in fiscal/U_DMVenda_Nfe.cpp)
    // The NF-e request of invoice CodNotaFiscal of series "01" (c:\Nfe\Req\N<number>.ini), or the
    // NFC-e request of coupon CodCupom of series "11" (C:\NFC\REQ\N<number>.ini), then the success
    // message. A document the sender must not get, or a file that cannot be written, is told and
    // nothing is written, deleted or renamed. True when the request was handed over.
    bool GeraArquivoNFe(int CodNotaFiscal);
    bool GeraArquivoNFCe(int CodCupom);

    // --- invoice documents of an order (written in fiscal/U_DMVenda_Nota.cpp)
    // The documents of order CodPedido of company CodEmp in load CodCarga: invoices ("NF", series
    // PARAM_EMP.COD_SERIE, numbers from counter "COD_NOTA_FISCAL") or coupons ("CF", series "11", from
    // "COD_CUPOM_FISCAL") of at most Filtro.QtdItemNota items each, or one quote ("OC", series "OC",
    // numbered with the order, never split) when the order's sale type is PARAM_EMP.COD_ORCAMENTO.
    // Each item carries its ICMS, IPI, PIS and COFINS and takes its units out of the reservation and
    // the stock when the sale type moves stock. One order is all or nothing: in a transaction of its
    // own, committed once and run again while another workstation holds the same counter, order or
    // product, or inside the caller's transaction when one is open (the caller ends it). A refusal
    // raises FaturamentoRecusado and leaves nothing of the order stored or pending. CdsNotaCab then
    // holds the documents of this call; with Imprime the last one is printed after the commit.
    void GeraNotaFiscalPedido(int CodEmp, int CodPedido, int CodCarga, int CodEntregador,
                              const QDateTime& DatSaida, bool Imprime);
    void GeraCupomFiscalPedido(int CodEmp, int CodPedido, int CodCarga, int CodEntregador,
                               const QDateTime& DatSaida, bool Imprime);
    // Prints a document on the pre-printed invoice: Filtro's CodEmp, CodNotaFiscal and Serie, then
    // actRelNotaFiscal. False when the print action did not run.
    bool ImprimeNotaFiscal(int CodEmp, int CodNotaFiscal, const QString& Serie);
    // Appends UltimoItem - PrimeiroItem + 1 items to the document being built in CdsNotaCab (its
    // nested CdsNotaItens), from the current item of cdsConPedidoItem on, moving one item forward
    // after each (the positions only count). Client, operation type, tax rows, PIS and COFINS rates
    // and sale type are read once per order. A failed lookup raises FaturamentoRecusado.
    void GeraItemNota(int PrimeiroItem, int UltimoItem, int CodEmp, int CodPedido, int CodCliente,
                      int CodNotaFiscal, const QString& Tipo, const QString& Serie, const QString& UfCliente,
                      const QString& UfEmpresa);

    // --- receivable titles of a load (written in receivables/U_DMVenda_Titulo.cpp)
    // The titles of the documents of load CodCarga of company CodEmp whose sale type produces titles
    // (SIT_GERAR_TITULO 'S'), cancelled documents left out: one per installment row of the document's
    // payment condition, shortest term first, due that many days after the emission, the installments
    // adding up to the document's total; no bank, no "nosso número". A load that has any title gets
    // none. All or nothing, in a transaction of its own or inside the caller's when one is open. A
    // refusal shows "Titulos não podem ser gerados..." with the database's message and ends in a silent
    // abort with nothing stored or pending (inside the caller's transaction it raises
    // FaturamentoRecusado with that message instead, for the caller to tell after its rollback),
    // unless the load has titles by then (another workstation stored them first): then nothing is said.
    void GeraTitulosCarga(int CodEmp, int CodCarga);
    // NumeraTitulosCarga, then the boleto print of the load (actRelBoletoBancario) and the completion of
    // the company's bank-104 numbers (PRC_COMPLETA_NOSSO_NUMERO). A refusal is shown and ends in a
    // silent abort, nothing written.
    void AtribuiBancoTitulosCarga(int CodEmp, int CodCarga, int CodBanco, const QString& CodAgencia,
                                  const QString& ContaCorrente);
    // Bank, agency (blanks around removed) with its check digit, and account on every title of the
    // load; the agency's digit on every account of the agency; the account's next "nosso número" on
    // each boleto title without one (TIP_PGTO "1", by COD_DOC and COD_PARC), as digits without leading
    // zeros; the account's COD_NOSSO_NUM at the last one given and COD_REMESSA one higher. One
    // transaction, run again while another workstation holds the account or the titles. The account is
    // checked before anything is written. Refusals raise TitulosRecusados (nothing written); the
    // number of titles numbered.
    int NumeraTitulosCarga(int CodEmp, int CodCarga, int CodBanco, const QString& CodAgencia,
                           const QString& ContaCorrente);

    // --- invoicing a load (written in receivables/U_DMVenda_Carga.cpp)
    // Every order of load CodCarga still to invoice (VW_CAB_NOTA), by order number, through
    // GeraNotaFiscalPedido, each all or nothing in a transaction of its own; Progresso(k, n) before the
    // k-th of n. An order another workstation invoiced meanwhile is skipped. A refused order ends the
    // run with FaturamentoRecusado naming it (the orders before it stay invoiced, no titles follow);
    // else the titles of the load (GeraTitulosCarga). The number of orders listed.
    int GeraNotasFiscaisCarga(int CodEmp, int CodCarga, int CodEntregador, const QDateTime& DatSaida,
                              bool Imprime, const std::function<void(int, int)>& Progresso = {});

    // --- reconcile handlers: the database's message of the rejected row in a plain message box;
    // the action stays the data layer's default (the change stays pending) and the caller of the
    // apply reports the failure.
    void CdsPedidoCabReconcileError(data::ClientDataSet& DataSet, const data::ReconcileError& E,
                                    data::UpdateKind UpdateKind, data::ReconcileAction& Action);
    void CdsPedidoItemReconcileError(data::ClientDataSet& DataSet, const data::ReconcileError& E,
                                     data::UpdateKind UpdateKind, data::ReconcileAction& Action);

    // Selects of tables alone that the order form runs for every order or item, prepared at their
    // first use and kept while the module lives: a package's price row in a sale table (with the
    // package's description and units), a product's name and IPI, the interest of a condition's term,
    // whether a sale type moves stock.
    db::Statement& LePreco();
    db::Statement& LeProduto();
    db::Statement& LeJuroPrazo();
    db::Statement& LeMovimentaEstoque();

private:
    std::unique_ptr<db::Statement> m_lePreco, m_leProduto, m_leJuroPrazo, m_leMovimentaEstoque;

    // What the items of one order read once (fiscal/U_DMVenda_Nota.cpp).
    struct TLeiturasPedido;
    std::shared_ptr<TLeiturasPedido> LeiturasPedido;
    void GeraDocumentosPedido(bool Cupom, int CodEmp, int CodPedido, int CodCarga, int CodEntregador,
                              const QDateTime& DatSaida, bool Imprime);
    void MontaDocumentosPedido(bool Cupom, int CodEmp, int CodPedido, int CodCarga, int CodEntregador,
                               const QDate& DatSaida);

private:
    void CriaPedidos();   // orders, product row, scratch, client search
    void CriaConsultas(); // analysis, loads, invoices, titles, the unused chains
    void giveBack(int CodEmp, int CodPedido);
    // A refusal told to the user: inside a transaction of the module's connection raised as
    // FaturamentoRecusado, for whoever ends the transaction to tell after its rollback (a box now would
    // wait on the user while the transaction's rows stay held); else its message, then a silent abort.
    [[noreturn]] void RecusaPedido(const QString& Mensagem);
};

// A refusal of the invoicing of one order, with the message for the user; nothing of the order was
// stored. PedidoNaoEncontrado: the order is not (or no longer) waiting for invoicing, e.g. another
// workstation invoiced it meanwhile.
class FaturamentoRecusado : public text::UserError
{
public:
    explicit FaturamentoRecusado(const QString& Mensagem, bool PedidoNaoEncontrado = false)
        : UserError(Mensagem), m_pedidoNaoEncontrado(PedidoNaoEncontrado)
    {}
    bool PedidoNaoEncontrado() const { return m_pedidoNaoEncontrado; }

private:
    bool m_pedidoNaoEncontrado;
};

// --- the reservation's statements on any connection (a workstation of its own in the tests) ---
// Each runs inside the connection's transaction when one is open, else in a short transaction of its
// own, run again when another workstation changed the product at the same moment.
enum class TReservaAFaturar
{
    Reservado,
    Insuficiente, // nothing changed
    SemProduto    // nothing changed
};
// The statements prepared once on a connection, for whoever moves many reservations.
class TComandosReserva
{
public:
    explicit TComandosReserva(db::Connection& Conexao);
    ~TComandosReserva();
    // Adds Quantidade (negative: takes it away) to the product's QTD_A_FATURAR; rows changed (0 when
    // the product does not exist).
    int Soma(int CodEmp, int CodProduto, const db::Decimal& Quantidade);
    // Reserves Quantidade (> 0) units only while the product's free stock, QTD_EST - QTD_A_FATURAR,
    // holds them: the check and the reservation are one statement, so two workstations never take
    // the same units.
    TReservaAFaturar Reserva(int CodEmp, int CodProduto, const db::Decimal& Quantidade);
    // QTD_EST - QTD_A_FATURAR as it stands.
    db::Decimal Livre(int CodEmp, int CodProduto);
    db::Connection& Conexao() const { return m_conexao; }

private:
    // The same, none when the product does not exist.
    std::optional<db::Decimal> LivreAgora(int CodEmp, int CodProduto);

    db::Connection& m_conexao;
    std::unique_ptr<db::Statement> m_soma, m_reserva, m_livre;
};
// The same, once.
int SomaAFaturar(db::Connection& Conexao, int CodEmp, int CodProduto, const db::Decimal& Quantidade);
TReservaAFaturar ReservaAFaturar(db::Connection& Conexao, int CodEmp, int CodProduto,
                                 const db::Decimal& Quantidade);

// A refusal of the bank data or numbering of a load's titles, with the message for the user; nothing
// was written.
class TitulosRecusados : public text::UserError
{
public:
    using UserError::UserError;
};

// The one sales module of the program: DMVenda after CriaDMVenda; destroyed at shut-down before the
// master-data and principal modules.
extern std::unique_ptr<TDMVenda> DMVenda;
// Creates DMVenda on the principal connection when it does not exist yet; every caller uses it.
TDMVenda& CriaDMVenda();
