#pragma once

#include "comum/DataModule.h"
#include "platform/text/UserError.h"

#include <memory>

// The purchase-entry data module: the header and items of an entry (one pair for the entry without
// lots, one for the lot-controlled entry), the payables an entry creates, the entry types, the
// supplier list, the document types and a scratch dataset. It carries no code of its own beyond the
// save: the entry forms attach their handlers to its datasets while they are open.
//
//   TDMEntrada& entrada = CriaDMEntrada();   // created, and hooked for audit, on first use
//   entrada.CdsNotaCabEntLote.open();
//   ...
//   entrada.GravaEntrada(true);              // items, header and installments, all or nothing
//
// The item and payable chains open empty (their parameters are never set) and the header chains
// read no stored row: each holds only what an entry form adds.
class TDMEntrada : public TDataModule
{
public:
    // Scratch is the SQL dataset the scratch provider sends its statements to (DMPrincipal's SdsSQL
    // in the program).
    TDMEntrada(db::Connection& connection, data::SqlDataSet& Scratch);
    ~TDMEntrada() override;

    // --- the entry without lots
    data::SqlDataSet SdsNotaCabEnt{nullptr, {}, "SdsNotaCabEnt"};
    data::Provider DspNotaCabEnt{nullptr, "DspNotaCabEnt"};
    data::ClientDataSet CdsNotaCabEnt{nullptr, "CdsNotaCabEnt"};
    data::SqlDataSet SdsNotaItensEnt{nullptr, {}, "SdsNotaItensEnt"};
    data::Provider DspNotaItensEnt{nullptr, "DspNotaItensEnt"};
    data::ClientDataSet CdsNotaItensEnt{nullptr, "CdsNotaItensEnt"};

    // --- the lot-controlled entry (item price and ICMS shown with more decimals, a lot per item)
    data::SqlDataSet SdsNotaCabEntLote{nullptr, {}, "SdsNotaCabEntLote"};
    data::Provider DspNotaCabEntLote{nullptr, "DspNotaCabEntLote"};
    data::ClientDataSet CdsNotaCabEntLote{nullptr, "CdsNotaCabEntLote"};
    data::SqlDataSet SdsNotaItensEntLote{nullptr, {}, "SdsNotaItensEntLote"};
    data::Provider DspNotaItensEntLote{nullptr, "DspNotaItensEntLote"};
    data::ClientDataSet CdsNotaItensEntLote{nullptr, "CdsNotaItensEntLote"};

    // --- the payables of both entries, with the lookup column Tipo_documento
    data::SqlDataSet SdsContaPagar{nullptr, {}, "SdsContaPagar"};
    data::Provider DspContaPagar{nullptr, "DspContaPagar"};
    data::ClientDataSet CdsContaPagar{nullptr, "CdsContaPagar"};
    data::SqlDataSet sdsTipoDoc{nullptr, {}, "sdsTipoDoc"};
    data::Provider dspTipoDoc{nullptr, "dspTipoDoc"};
    data::ClientDataSet cdsTipoDoc{nullptr, "cdsTipoDoc"}; // open from the module's creation

    // --- entry types, suppliers, states
    data::SqlDataSet SdsTipEntrada{nullptr, {}, "SdsTipEntrada"};
    data::Provider DspTipEntrada{nullptr, "DspTipEntrada"};
    data::ClientDataSet CdsTipEntrada{nullptr, "CdsTipEntrada"};
    data::SqlDataSet SdsFornecedor{nullptr, {}, "SdsFornecedor"};
    data::Provider DspFornecedor{nullptr, "DspFornecedor"};
    data::ClientDataSet CdsFornecedor{nullptr, "CdsFornecedor"};
    data::SqlDataSet SdsUf{nullptr, {}, "SdsUf"};
    data::Provider DspUf{nullptr, "DspUf"};
    data::ClientDataSet CdsUf{nullptr, "CdsUf"};

    // --- declared, used by no form (the entry forms take buyers from DMCadastro)
    data::SqlDataSet SdsComprador{nullptr, {}, "SdsComprador"};
    data::Provider DspComprador{nullptr, "DspComprador"};
    data::ClientDataSet CdsComprador{nullptr, "CdsComprador"};
    data::SqlDataSet SdsEmbalagem{nullptr, {}, "SdsEmbalagem"};
    data::Provider DspEmbalagem{nullptr, "DspEmbalagem"};
    data::ClientDataSet CdsEmbalagem{nullptr, "CdsEmbalagem"};
    data::SqlDataSet SdsParamEmp{nullptr, {}, "SdsParamEmp"};
    data::Provider DspParamEmp{nullptr, "DspParamEmp"};
    data::ClientDataSet CdsParamEmp{nullptr, "CdsParamEmp"};
    data::SqlDataSet SdsProduto{nullptr, {}, "SdsProduto"};
    data::Provider DspProduto{nullptr, "DspProduto"};
    data::ClientDataSet CdsProduto{nullptr, "CdsProduto"};

    // --- scratch: the caller sets the statement text (with :PARAMETERS and bound values)
    data::Provider dspSQL{nullptr, "dspSQL"};
    data::ClientDataSet cdsSQL{nullptr, "cdsSQL"};

    // The header and item datasets of one of the two entries.
    data::ClientDataSet& Cabecalho(bool Lote) { return Lote ? CdsNotaCabEntLote : CdsNotaCabEnt; }
    data::ClientDataSet& Itens(bool Lote) { return Lote ? CdsNotaItensEntLote : CdsNotaItensEnt; }

    // Writes the entry of the lot-controlled form (Lote) or of the other one: its header (posted),
    // items and installments. Every item and installment first takes the header's company, number,
    // series and supplier (the installments also buyer, issue date and invoice total). Then one
    // transaction: items, header, installments, no error allowed; another workstation changing the
    // same product's stock at that moment makes it run again a few times. A refusal raises
    // EntradaRecusada with nothing written and every row still pending as typed; after the commit
    // the rows are kept and nothing is pending. The datasets' own handlers do not run meanwhile.
    void GravaEntrada(bool Lote);
};

// The reason an entry was not saved, for the user.
class EntradaRecusada : public text::UserError
{
public:
    using text::UserError::UserError;
};

// The one instance, on the principal connection: created by its first user, hooked for
// write-through and audit then, never freed before the program ends.
TDMEntrada& CriaDMEntrada();
extern std::unique_ptr<TDMEntrada> DMEntrada;
