#pragma once

// The arithmetic of an outgoing document, without the database: the ICMS rate and base share a
// client gets from a tax code, the values of one item, and the split of an order's header amounts
// over its documents.
//
//   TributacaoItem t = EscolheTributacao(regra, "J", "N", "SP", "GO");   // 12 %, CFOP 6102
//   ValoresItemNota v = CalculaItemNota(item, t, pis, cofins);           // 4 decimals, half-even
//   v.Icms.rounded(2);                                                   // the column's scale
//
// Every computed value is rounded to 4 decimals, halves to the even digit, when it is assigned; the
// caller brings it to its column's scale (again half-even).

#include "platform/db/Decimal.h"

#include <QList>
#include <QString>
#include <optional>

// The columns of a tax code (COD_FISCAL) that an outgoing item reads; an empty rate, share or CST
// reads as 0.
struct RegraFiscal
{
    int CodCtf = 0;
    db::Decimal AlqFisica, RedFisica;
    db::Decimal AlqJuridica, RedJuridica;
    db::Decimal AlqJuridicaConsFinal, RedJuridicaConsFinal;
    int CstConsFinal = 0;
    int CtfNota = 0;
    QString CfopEstadual, CfopInterestadual;
};

// What the item takes from the tax code for one client.
struct TributacaoItem
{
    db::Decimal Aliquota; // ALQ_ICMS, percent
    db::Decimal Reducao;  // REDUCAO_BASE_ICMS: the share of the net value taken as base, percent
    int Cst = 0;          // COD_CTF
    QString Cfop;         // COD_CFOP
};

// By person type (NULL "F") and final-consumer flag (NULL "N"), compared trimmed and in capitals:
// a person ('F') the person's rate; a company ('J') that is a final consumer (anything but 'N') the
// consumer-final rate, share and CST; any other company the company's rate; any other type rate 0.
// The interstate CFOP when the two states differ, trimmed and without case.
TributacaoItem EscolheTributacao(const RegraFiscal& Regra, const QString& TipPessoa,
                                 const QString& ConsumidorFinal, const QString& UfCliente,
                                 const QString& UfEmpresa);
bool MesmaUf(const QString& A, const QString& B);

// The order item the values come from.
struct ItemPedidoNota
{
    db::Decimal Preco;         // VLR_PRC_TABELA, at its full scale
    db::Decimal PerDesc;       // PER_DESC
    db::Decimal PerDescTabela; // PER_DESC_TABELA
    qint64 QtdPedido = 0;      // packages
    qint64 QtdVenda = 0;       // units
    db::Decimal CustoUnitario; // PRODUTO.VLR_CUE, per unit
};

// The item's computed values, 4 decimals each.
struct ValoresItemNota
{
    db::Decimal Desconto; // VLR_DESC, per package
    db::Decimal Liquido;  // packages x (price - discount), not stored
    db::Decimal BaseIcms;
    db::Decimal Icms;
    db::Decimal CustoTotal; // VLR_CUE_TOT: units x unit cost
    db::Decimal Pis, Cofins;
    std::optional<db::Decimal> DescontoAbsorvido; // only when the item has a discount
};

ValoresItemNota CalculaItemNota(const ItemPedidoNota& Item, const TributacaoItem& Tributacao,
                                const db::Decimal& PerPis, const db::Decimal& PerCofins);

// The net value of an item, as CalculaItemNota computes it.
db::Decimal LiquidoItem(const ItemPedidoNota& Item);

// How many documents N items make at Q items each (Q >= 1).
int QuantidadeDocumentos(int Itens, int ItensPorDocumento);

// An order's header amount over its documents in proportion to their net values (at least 0 each),
// by the largest remainder over cents: each share is its exact value cut to the cent, and the cents
// left go one each to the largest cut-off parts (on a tie the larger net, then the earlier document).
// So no share is below 0 (for an amount of at least 0), a document without net value gets nothing,
// and the shares add up to the amount to the cent; all of it goes on the last document when the nets
// add up to 0. Nets must not be empty.
QList<db::Decimal> Rateia(const db::Decimal& Valor, const QList<db::Decimal>& Liquidos);
