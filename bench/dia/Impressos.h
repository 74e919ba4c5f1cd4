#pragma once

// The day's prints into PDF files: the picking list ("Imprimir Lista"), the load's expedition map (its
// load print form), the load manifest (its report action with the load's codes, as a load print hands
// them) and every invoice of the load on the pre-printed form (its load print form, to the printer).

#include "Escritorio.h"
#include "Passo.h"

#include <QList>

struct Impresso
{
    QString Nome;
    QByteArray Pdf;     // the file written (of the invoices: the last one)
    int Paginas = 0;    // pages the print laid out (of the invoices: all of them)
    int Impressoes = 1; // files written
};

QList<Impresso> Imprime(Escritorio& Escritorio, int Carga, Passo& Medida);

// Floor: each print's rows read by bare prepared statements (the report's own statements where it keeps
// them), and the same bytes written as one file a print.
void PisoImpressos(db::Connection& Piso, Escritorio& Escritorio, int Carga, const QList<int>& Notas,
                   const QList<Impresso>& Impressos, Passo& Medida);
