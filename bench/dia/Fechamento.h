#pragma once

// What the day must have left, checked by queries and readings of the benchmark's own: a fast wrong
// run is no result.

#include "Arquivos.h"
#include "Escritorio.h"
#include "Impressos.h"

#include <QHash>
#include <QList>

// The stock of every product and the reserved quantity of every lot, as the day begins.
struct Retrato
{
    QHash<int, double> Estoque;
    QHash<QString, double> Lotes; // "product/lot"
    qint64 NossoNumero341 = 0;
};
Retrato Fotografa(db::Connection& Conexao);

struct Dia
{
    QList<int> Pedidos;
    int Carga = 0;
    QList<int> Notas;
    QStringList Requisicoes;
    QList<Remessa> Remessas;
    QList<Impresso> Impressos;
    int Historico = 0;
};

// Every check that failed, one line each; empty when the day adds up.
QStringList ConfereDia(Escritorio& Escritorio, const Retrato& Antes, const Dia& Dia);
