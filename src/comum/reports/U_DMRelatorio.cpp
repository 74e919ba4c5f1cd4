/*
 * Builds and tears down the report module. The constructor points the four scratch providers at
 * DMPrincipal's shared SdsSQL, runs the per-report setup, clears the parameters and registers
 * every data connection with DMPrincipal's report project; the destructor unregisters the same
 * list. Executa runs a named report, scratch ties a client dataset to a provider, and Centavos
 * rounds to cents.
 */
#include "U_DMRelatorio.h"

#include "comum/U_DMPrincipal.h"

std::unique_ptr<TDMRelatorio> DMRelatorio;

TDMRelatorio::TDMRelatorio() : TDataModule(DMPrincipal->SQLCnctnPrincipal)
{
    for (data::Provider* dsp : {&dspSQL, &dspSQL1, &dspSQL2, &dspSQL3}) {
        dsp->setDataSet(&DMPrincipal->SdsSQL);
        // allowCommandText lets each client dataset send its own statement through a shared
        // provider; scratch depends on it.
        dsp->setOptions({.allowCommandText = true});
        registra(*dsp);
    }
    ConfiguraTabelaPreco();
    ConfiguraPedido();
    ConfiguraNotaFiscal();
    ConfiguraCarga();

    LimpaParametros();

    // This list drives both the registration here and the removal in the destructor, so any new
    // connection must be added to it.
    m_conexoes = {&RvEmpresa,
                  &RvTabelaVenda,
                  &RvTabelaPreco,
                  &RvPrazoTabela,
                  &RvGrupoProduto,
                  &RvCliente,
                  &RvFornecedor,
                  &RvPedidoVenda,
                  &RvPedidoVendaItem,
                  &RvDsVencTitulosPed,
                  &RvDsMovEst,
                  &RvDsListaSep,
                  &RvdsRelEntrada,
                  &RvBoleto,
                  &RvNotaFiscalCab,
                  &RvNotaFiscalItem,
                  &RvNotaFiscalItemDB,
                  &RvNotaFiscalItemCTF,
                  &RvMapaExpedicao,
                  &RvRomaneioCarga,
                  &RvRomaneioCargaCidade,
                  &RvRomaneioCargaCliente,
                  &RvRomaneioTotal,
                  &RvRomaneioBoni};
    for (report::Connection* c : std::as_const(m_conexoes))
        DMPrincipal->Rel.addConnection(*c);
}

// Every parameter starts null: nothing a former report bound is taken for this one.
void TDMRelatorio::LimpaParametros()
{
    for (data::SqlDataSet* sds :
         {&SdsEmpresa, &SdsTabelaVenda, &SdsTabelaPreco, &SdsPrazoTabela, &SdsGrupoProduto, &SdsCliente,
          &SdsFornecedor, &SdsPedidoCab, &SdsPedidoItem, &sdsVencTitulosPed, &sdsRelEntrada})
        sds->params().clearValues();
}

TDMRelatorio::~TDMRelatorio()
{
    // When DMPrincipal is already gone, the removals are skipped.
    if (DMPrincipal)
        for (report::Connection* c : std::as_const(m_conexoes))
            DMPrincipal->Rel.removeConnection(*c);
}

bool TDMRelatorio::Executa(const QString& Relatorio)
{
    return DMPrincipal->Rel.executeReport(Relatorio);
}

void TDMRelatorio::scratch(data::ClientDataSet& Cds, data::Provider& Dsp, const QString& Sql)
{
    // The provider is set before the command text, and the dataset is registered with the module
    // like the providers in the constructor.
    Cds.setProvider(&Dsp);
    Cds.setCommandText(Sql);
    registra(Cds);
}

db::Decimal TDMRelatorio::Centavos(const db::Decimal& Valor)
{
    // Adds half a cent away from zero, then truncates to two places. For example, 2.345 becomes
    // 2.350 and then 2.35; -2.345 becomes -2.350 and then -2.35; 2.344 becomes 2.349 and then
    // 2.34.
    return (Valor + db::Decimal(Valor.isNegative() ? -5 : 5, 3)).truncated(2);
}
