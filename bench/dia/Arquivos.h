#pragma once

// The day's files: the NF-e request of every invoice written from the NF-e form (Faturamento > Gerar
// nota fiscal eletrônica > Por nota), and the remittance files of two banks from the remittance form
// (Administração Financeira > Gera Remessa Bancária): Itaú with the day's titles, Bradesco with the
// titles of its account issued in the last seven days.

#include "Escritorio.h"
#include "Passo.h"

#include <QList>

// The request files' names under drive C ("Nfe/Req/N123.ini").
QStringList EscreveRequisicoes(Escritorio& Escritorio, const QList<int>& Notas, Passo& Medida);
// Floor: the four queries of each invoice's file (the writer's own statements) read bare, and the same
// bytes written through the same file steps (a new file beside it, its bytes, a flush to disk, the
// rename, the folder flushed).
void PisoRequisicoes(db::Connection& Piso, Escritorio& Escritorio, const QList<int>& Notas,
                     const QStringList& Arquivos, Passo& Medida);

struct Remessa
{
    int Banco;
    QString Nome, Agencia, Gerente, Conta; // bank and agency names as the form lists them
    int DiasAtras;                         // the first issue date: today less these days
    QString Arquivo;                       // under drive C
    int Titulos = 0;                       // in the file
};
// The two banks' remittances of the day, each file written once.
QList<Remessa> EscreveRemessas(Escritorio& Escritorio, Passo& Medida);
// Floor: the selection of each file read bare, and its bytes written as bench_remessa's bare loop
// writes them (a temporary file, the records one by one, a flush to disk, the rename).
void PisoRemessas(db::Connection& Piso, Escritorio& Escritorio, const QList<Remessa>& Remessas,
                  Passo& Medida);
