#pragma once

// The logged user and company: filled once by the login (TF_Senha) and read by the whole system.

#include <QString>

class TControleAcesso
{
public:
    int CodUsuario = 0;
    int CodEmp = 0;
    QString NomUsuario = " ";
    // The password as typed at the login, kept only for the command line of the
    // commercial-administration program; the database holds its hash alone.
    QString DesSenha = " ";
    bool Liberdade = true;
    // Nothing sets it: while false, the company of a login stays fixed (TFiltro::CodEmp).
    bool TrocaEmpresa = false;
};

// Exists from the program's start to its end and is never replaced.
extern TControleAcesso ControleAcesso;
