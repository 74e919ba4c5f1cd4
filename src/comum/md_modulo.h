#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <memory>

// The second connection to the system's database: the catalogue tests and the schema step of the
// start-up, and the generic lookup dialog. It opens with the principal connection's parameters.
class Tdm_modulo
{
public:
    void Conecta(const db::ConnectionParams& params);
    db::Connection& conexao() { return m_conexao; }

    bool TabelaNaoExiste(const QString& Tabela);
    bool CampoNaoExiste(const QString& Tabela, const QString& Campo);

    // Makes sure NOMEDATABELA and its two columns exist, creating whichever is missing.
    void CriaTabelaCampos();

private:
    db::Connection m_conexao;
};

extern std::unique_ptr<Tdm_modulo> dm_modulo;
