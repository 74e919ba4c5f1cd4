#pragma once

// The daily maintenance of the main window: on the first start of a server day it rebuilds
// PEDIDO_HIST (per client code, its three latest invoiced, not cancelled orders of sale types 4 and
// 5) and records the day in ATUALIZACAO_DIARIA, all in one transaction.
//
//   TManutencaoDiaria manutencao(DMPrincipal->SQLCnctnPrincipal);
//   manutencao.Executa();      // false when the day's rebuild was already done
//
// Two workstations starting at once: the second meets the first's rows, rolls back, finds the day's
// row and stops quietly, so the day has one rebuild and one date row.

#include "platform/data/ClientDataSet.h"
#include "platform/data/Provider.h"
#include "platform/data/SqlDataSet.h"

#include <QDate>

class TManutencaoDiaria
{
public:
    explicit TManutencaoDiaria(db::Connection& Conexao);

    // The latest maintenance date (1899-12-30 when none) and the server's date.
    data::SqlDataSet sqldsLocal{nullptr, {}, "sqldsLocal"};
    data::Provider dspLocal{nullptr, "dspLocal"};
    data::ClientDataSet cdsLocal{nullptr, "cdsLocal"};
    // No statement of its own: the statements are sent as command text.
    data::SqlDataSet sqldsSalvar{nullptr, {}, "sqldsSalvar"};
    data::Provider dspSalvar{nullptr, "dspSalvar"};
    data::ClientDataSet cdsSalvar{nullptr, "cdsSalvar"};

    // Whether the server's date is later than the latest maintenance date.
    bool Pendente();
    // Rebuilds when due; true when it did. A failure rolls everything back and is raised.
    bool Executa();

    // The statement that fills PEDIDO_HIST again (after its rows are deleted).
    static const char* const ReconstroiHistorico;

private:
    void Envia(const QString& Sql);
    db::Connection& m_conexao;
};
