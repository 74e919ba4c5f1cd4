#pragma once

// The cancellation of a purchase entry: its items, payables and header deleted in one transaction.
// Deleting the items makes the database take their units out of product and lot stock.
//
//   if (PrazoCancelamentoVencido(dataEntrada, QDateTime::currentDateTime())) ... refuse
//   const TCancelamentoEntrada r = CancelaEntrada(cn, {1, 1234, "1", 5}, chaves.ESTOQUE_NEGATIVO != "N");
//   if (r.JaCancelada) ... another workstation was first
//
// A refusal (stock that would go negative, a workstation that keeps changing the same stock) raises
// EstoqueRecusado with nothing deleted; a database error is raised as it is, nothing deleted.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace db {
class Connection;
}

struct TChaveEntrada
{
    int CodEmp = 0;
    int CodNotaFiscal = 0;
    QString Serie;
    int CodFornecedor = 0;
};

struct TCancelamentoEntrada
{
    // The header was no longer there: nothing was deleted.
    bool JaCancelada = false;
    // Another entry of the same number and supplier under this series remains: its payables (which
    // carry no series) were kept. Empty when the payables were deleted.
    QString SerieMantida;
};

// An entry may be cancelled on its entry day and the 14 days after it: refused once Agora - 15 days
// reaches the entry day's midnight. An entry without date is refused.
bool PrazoCancelamentoVencido(const QDate& DataEntrada, const QDateTime& Agora);

// EstoqueNegativo false: a cancellation that would leave a product's or a lot's stock below zero is
// refused with the products and lots named.
TCancelamentoEntrada CancelaEntrada(db::Connection& Cn, const TChaveEntrada& Chave, bool EstoqueNegativo);
