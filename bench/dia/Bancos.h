#pragma once

// The two databases of the day, both copies of the demo grown to a year of business: the program's,
// where the day runs through its forms and routines, and the floor's, where each step's raw floor
// writes the same rows the step wrote (so both stand alike, step after step).
//
// Growing takes about a minute; the grown database is kept in the build folder for the day it was
// grown on (its dates count back from the current date) and the demo template it was grown from.

#include "AnoDeNegocio.h"
#include "platform/db/Connection.h"

#include <QTemporaryDir>
#include <memory>

// A private copy of a database file, set as an installed database is (page cache, forced writes),
// removed with the object.
class BancoDoDia
{
public:
    explicit BancoDoDia(const QString& Origem);
    const QString& Arquivo() const { return m_arquivo; }
    QStringList Linhas() const; // the connection's Name=Value lines, as "Banco\ZvkDB.ini" holds them
    db::ConnectionParams Parametros() const { return db::ConnectionParams::fromLines(Linhas()); }

private:
    QTemporaryDir m_pasta;
    QString m_arquivo;
};

class BancosDoDia
{
public:
    BancosDoDia(); // grows the year (or finds it kept), then copies it twice
    AnoDeNegocio Ano;
    bool Guardado = false; // the grown database was found kept
    std::unique_ptr<BancoDoDia> Sistema, Piso;
};
