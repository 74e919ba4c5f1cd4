#pragma once

// Work of a test run in a child process of the test program, for what only another process shows (a
// workstation killed in the middle of its work). The routine is registered at file scope; the test
// starts the program again with its name, and the test main runs the routine instead of the tests:
//
//   ZVK_PROCESSO_FILHO(FaturaCarga)
//   {
//       ... work on the database named in the environment ...
//       return 0;                                  // the child's exit code
//   }
//
//   QProcess filho;
//   IniciaFilho(filho, "FaturaCarga", {{"ZVK_BANCO", caminho}});

#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

using RotinaFilho = int (*)();

struct RegistroFilho
{
    RegistroFilho(const char* Nome, RotinaFilho Rotina);
};

#define ZVK_PROCESSO_FILHO(Nome)                                                                             \
    static int ProcessoFilho_##Nome();                                                                       \
    static const RegistroFilho RegistroProcessoFilho_##Nome(#Nome, &ProcessoFilho_##Nome);                   \
    static int ProcessoFilho_##Nome()

// Starts this test program as the child Nome, with these variables added to its environment; through
// the command Envolto when one is given (the program is its last argument: {"unshare", "-rm", "--"}).
void IniciaFilho(QProcess& Processo, const QString& Nome, const QMap<QString, QString>& Ambiente = {},
                 const QStringList& Envolto = {});

// In the test main: the name of the child this program was started as (empty for the tests), and the
// run of its routine (its exit code; 2 for a name not registered).
QString NomeFilho();
int ExecutaFilho(const QString& Nome);
