#pragma once

// A private Firebird server for one test (scripts/firebird-server on a free port of 127.0.0.1, with a
// password of its own), stopped when the object goes. Several workstations, each a connection or a
// child process, reach a test's database through it:
//
//   ServidorTeste servidor;
//   ASSERT_TRUE(servidor.iniciado()) << servidor.saida().toStdString();
//   db.connection().close();                      // the server opens the file alone
//   db::Connection cn;
//   cn.open(servidor.parametros(db));
//   IniciaFilho(filho, "Estacao", {{"ZVK_BANCO_FILHO", servidor.linhas(db)}});
//
// The child reads its parameters back with ParametrosDoFilho().

#include "TestDatabase.h"

#include <QTemporaryDir>

class ServidorTeste
{
public:
    ServidorTeste();
    ~ServidorTeste();
    ServidorTeste(const ServidorTeste&) = delete;
    ServidorTeste& operator=(const ServidorTeste&) = delete;

    bool iniciado() const { return m_iniciado; }
    const QString& saida() const { return m_saida; } // what the script printed when it failed

    // The database's parameters through the server.
    db::ConnectionParams parametros(const TestDatabase& Banco) const;
    // The same as the lines of a database INI file, joined by line feeds, for a child's environment.
    QString linhas(const TestDatabase& Banco) const;
    // A database file as the server names it ("127.0.0.1/port:path"), and SYSDBA's password there.
    QString endereco(const QString& Arquivo) const;
    QString senha() const;

    // What befalls a server machine in a day: its server killed (SIGKILL), paused as by a machine
    // that stops answering (SIGSTOP) and let go on (SIGCONT), started again on the same port.
    void mata();
    void pausa();
    void continua();
    bool reinicia();

private:
    void sinaliza(int Sinal) const;

    QTemporaryDir m_pasta;
    QString m_porta;
    bool m_iniciado = false;
    bool m_pausado = false;
    QString m_saida;
};

// In a child: the parameters the test handed in ZVK_BANCO_FILHO.
db::ConnectionParams ParametrosDoFilho();
