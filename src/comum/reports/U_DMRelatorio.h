#pragma once

#include "comum/DataModule.h"

#include "platform/report/CustomConnection.h"
#include "platform/report/DataSetConnection.h"

#include <QDateTime>
#include <QHash>
#include <functional>
#include <memory>

// The report data module: the datasets, computed fields and data connections the report project
// reads by connection name, and one routine a report. It lives for one report action (see
// AcoesRelatorio.h): created, one routine run, freed; or for a run of actions a caller keeps it
// for. Every dataset works on the principal connection with bound parameters.
//
//   DMRelatorio = std::make_unique<TDMRelatorio>();
//   DMRelatorio->ImprimeMapaExpedicao(1, 7);
//   DMRelatorio.reset();
class TDMRelatorio : public TDataModule
{
public:
    TDMRelatorio();
    ~TDMRelatorio() override;

    // --- price table ("RpTabelaPreco") and tax-id critiques ("RpCriticaCliente", "RpCriticaFornecedor")
    data::SqlDataSet SdsEmpresa, SdsTabelaVenda, SdsTabelaPreco, SdsPrazoTabela, SdsGrupoProduto;
    data::Provider DspEmpresa{nullptr, "DspEmpresa"}, DspTabelaVenda{nullptr, "DspTabelaVenda"},
        DspTabelaPreco{nullptr, "DspTabelaPreco"}, DspPrazoTabela{nullptr, "DspPrazoTabela"},
        DspGrupoProduto{nullptr, "DspGrupoProduto"};
    data::ClientDataSet cdsEmpresa{nullptr, "cdsEmpresa"}, cdsTabelaVenda{nullptr, "cdsTabelaVenda"},
        cdsTabelaPreco{nullptr, "cdsTabelaPreco"}, cdsPrazoTabela{nullptr, "cdsPrazoTabela"},
        cdsGrupoProduto{nullptr, "cdsGrupoProduto"};
    data::SqlDataSet SdsCliente, SdsFornecedor;
    data::Provider DspCliente{nullptr, "DspCliente"}, DspFornecedor{nullptr, "DspFornecedor"};
    data::ClientDataSet cdsCliente{nullptr, "cdsCliente"}, cdsFornecedor{nullptr, "cdsFornecedor"};

    // --- order prints, stock movements, picking list, entry mirror, bank-slip rows
    data::SqlDataSet SdsPedidoCab, SdsPedidoItem;
    data::Provider DspPedidoCab{nullptr, "DspPedidoCab"}, DspPedidoItem{nullptr, "DspPedidoItem"};
    data::ClientDataSet cdsPedidoCab{nullptr, "cdsPedidoCab"}, CdsPedidoItem{nullptr, "CdsPedidoItem"};
    data::SqlDataSet sdsVencTitulosPed{nullptr, {}, "sdsVencTitulosPed"};
    data::SqlDataSet sdsRelEntrada{nullptr, {}, "sdsRelEntrada"};
    // Scratch client datasets: their statements go through providers over DMPrincipal's SdsSQL.
    data::Provider dspSQL{nullptr, "dspSQL"}, dspSQL1{nullptr, "dspSQL1"}, dspSQL2{nullptr, "dspSQL2"},
        dspSQL3{nullptr, "dspSQL3"};
    data::ClientDataSet CdsSQL{nullptr, "CdsSQL"};
    data::ClientDataSet CdsTituloReceberBoleto{nullptr, "CdsTituloReceberBoleto"};
    data::ClientDataSet cdsBoleto{nullptr, "cdsBoleto"}; // in memory

    // --- pre-printed invoice, expedition map, load manifest
    // The invoice's selects (of tables alone) stay prepared while the module lives: a load's run
    // prints each of its invoices through one module.
    data::SqlDataSet SdsNotaCab, SdsNotaItens, SdsNotaItensCTF;
    data::Provider DspNotaCab{nullptr, "DspNotaCab"}, DspNotaItens{nullptr, "DspNotaItens"},
        DspNotaItensCTF{nullptr, "DspNotaItensCTF"};
    data::ClientDataSet CdsNotaCab{nullptr, "CdsNotaCab"}, CdsNotaItens{nullptr, "CdsNotaItens"},
        CdsNotaItensCTF{nullptr, "CdsNotaItensCTF"};
    data::ClientDataSet cds1{nullptr, "cds1"}; // in memory, no rows
    data::ClientDataSet CdsMapaExepedicao{nullptr, "CdsMapaExepedicao"};
    data::ClientDataSet CdsRomaneioTotal{nullptr, "CdsRomaneioTotal"},
        CdsRomaneioCargaCidade{nullptr, "CdsRomaneioCargaCidade"},
        CdsRomaneioCargaCliente{nullptr, "CdsRomaneioCargaCliente"},
        CdsRomaneioCargaTitulo{nullptr, "CdsRomaneioCargaTitulo"},
        cdsRomaneioBoni{nullptr, "cdsRomaneioBoni"};

    // --- the data connections, by the names the report project uses
    report::DataSetConnection RvEmpresa{"RvEmpresa", &cdsEmpresa};
    report::DataSetConnection RvTabelaVenda{"RvTabelaVenda", &cdsTabelaVenda};
    report::DataSetConnection RvTabelaPreco{"RvTabelaPreco", &cdsTabelaPreco};
    report::DataSetConnection RvPrazoTabela{"RvPrazoTabela", &cdsPrazoTabela};
    report::DataSetConnection RvGrupoProduto{"RvGrupoProduto", &cdsGrupoProduto};
    report::DataSetConnection RvCliente{"RvCliente", &cdsCliente};
    report::DataSetConnection RvFornecedor{"RvFornecedor", &cdsFornecedor};
    report::DataSetConnection RvPedidoVenda{"RvPedidoVenda", &cdsPedidoCab};
    report::DataSetConnection RvPedidoVendaItem{"RvPedidoVendaItem", &CdsPedidoItem};
    report::DataSetConnection RvDsVencTitulosPed{"RvDsVencTitulosPed", &sdsVencTitulosPed};
    report::DataSetConnection RvDsMovEst{"RvDsMovEst", &CdsSQL};
    report::DataSetConnection RvDsListaSep{"RvDsListaSep", &CdsSQL};
    report::DataSetConnection RvdsRelEntrada{"RvdsRelEntrada", &sdsRelEntrada};
    report::DataSetConnection RvBoleto{"RvBoleto", &cdsBoleto};
    report::DataSetConnection RvNotaFiscalCab{"RvNotaFiscalCab", &CdsNotaCab};
    report::CustomConnection RvNotaFiscalItem{"RvNotaFiscalItem"};
    report::DataSetConnection RvNotaFiscalItemDB{"RvNotaFiscalItemDB", &cds1};
    report::CustomConnection RvNotaFiscalItemCTF{"RvNotaFiscalItemCTF"};
    report::DataSetConnection RvMapaExpedicao{"RvMapaExpedicao", &CdsMapaExepedicao};
    report::DataSetConnection RvRomaneioCarga{"RvRomaneioCarga", &CdsRomaneioCargaTitulo};
    report::DataSetConnection RvRomaneioCargaCidade{"RvRomaneioCargaCidade", &CdsRomaneioCargaCidade};
    report::DataSetConnection RvRomaneioCargaCliente{"RvRomaneioCargaCliente", &CdsRomaneioCargaCliente};
    report::DataSetConnection RvRomaneioTotal{"RvRomaneioTotal", &CdsRomaneioTotal};
    report::DataSetConnection RvRomaneioBoni{"RvRomaneioBoni", &cdsRomaneioBoni};

    // --- the report routines
    // A named report of the project (DMPrincipal->Rel): opened when closed, the report selected and
    // run on RvSystem; a name the project lacks prints nothing and says nothing.
    bool Executa(const QString& Relatorio);
    // The orders of CodPedido (of company CodEmp), or with series "OC" and no order the load's
    // quotes, one order after another; anything else prints nothing.
    void ImprimePedidoVenda(int CodEmp, int CodCarga, const QString& Serie, int CodPedido);
    void ImprimePedidoVendaRep(int CodEmp, int CodCarga, const QString& Serie, int CodPedido);
    void ImprimePedidoVendaRepLat(int CodEmp, int CodCarga, const QString& Serie, int CodPedido);
    // The movements of the last Segundos seconds, from the database's clock; the dates are not used.
    void ImprimeMovimentoEstoque(int Segundos, const QDateTime& DataInicial, const QDateTime& DataFinal);
    void ImprimeListaSeparacao();
    void ImprimeEspelhoEntrada(int CodEmp, int CodNotaFiscal, int CodFornecedor, const QString& Serie);
    // One empty bank-slip row a bank-slip title of the load; prints nothing (slips come from the
    // bank-slip program) and answers false.
    bool GeraBoletos(int CodEmp, int CodCarga);
    // Straight to the printer, with exactly TFiltro.QtdItemNota item rows and ten tax rows; a quote
    // ("OC") prints nothing. Afterwards the output system is back on the preview, without setup.
    void ImprimeNotaFiscalFormulario(int CodEmp, int CodNotaFiscal, const QString& Serie);
    // True when printed; false on any failure.
    bool ImprimeMapaExpedicao(int CodEmp, int CodCarga);
    bool ImprimeRomaneioCarga(int CodEmp, int CodCarga, const QString& Serie);

    // --- supporting routines
    // Every statement parameter null, as in a new module (one kept for the next report action).
    void LimpaParametros();
    // The statement without the condition that holds ":" + Parametro (see the .cpp).
    static QString RemoveCondicaoParametro(const QString& SQL, const QString& Parametro);
    // The N-th term of the sale table (in interest order): its name, or "" when there are fewer;
    // its price factor (1 + interest / 100, 0 for a negative interest), or -1 when there are fewer.
    QString RetornaDescricaoPrazo(int CodEmp, int CodTabelaVenda, int N);
    db::Decimal RetornaFatorPrazo(int CodEmp, int CodTabelaVenda, int N);
    // The verdict on a state tax id, as the critiques print it.
    static QString CriticaInscricao(const QString& Inscricao, const QString& UF);

    // The statement of the stock movements from Inicio on, opened in CdsSQL.
    void AbreMovimentoEstoque(const QDateTime& Inicio);
    // Opens the invoice print's three datasets; refuses an invoice not found or one the form cannot
    // hold whole.
    void AbreNotaFiscal(int CodEmp, int CodNotaFiscal, const QString& Serie);

private:
    void ConfiguraTabelaPreco();
    void ConfiguraPedido();
    void ConfiguraNotaFiscal();
    void ConfiguraCarga();
    // The before-open rule of the report statements with optional parameters (-1 in Filtro: the
    // condition goes; otherwise the value is bound).
    void ParametrosOpcionais(data::SqlDataSet& Sds);
    void ImprimePedido(const QString& Relatorio, int CodEmp, int CodCarga, const QString& Serie,
                       int CodPedido);
    // Cents rounded half away from zero, as the database casts each line of a total.
    static db::Decimal Centavos(const db::Decimal& Valor);
    // A client dataset whose statement goes through a scratch provider.
    void scratch(data::ClientDataSet& Cds, data::Provider& Dsp, const QString& Sql);
    // A load print: its data opened, the project read, the report run; false on any failure.
    bool ImprimeCarga(const QString& Relatorio, const std::function<void()>& AbreDados);
    QList<db::Value> LinhaItemNota(int Linha);
    QList<db::Value> LinhaTributoNota(int Linha);

    struct Prazo
    {
        QString Descricao;
        db::Decimal Fator;
    };
    const QList<Prazo>& PrazosTabela(int CodEmp, int CodTabelaVenda);
    QHash<QPair<int, int>, QList<Prazo>> m_prazos;
    QList<report::Connection*> m_conexoes;
};

// Exists only while a report action runs.
extern std::unique_ptr<TDMRelatorio> DMRelatorio;
