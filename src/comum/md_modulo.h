#pragma once

#include "EsquemaBanco.h"

#include "platform/db/Connection.h"
#include "platform/sys/Http.h"

#include <QString>
#include <memory>

// The second connection to the system's database: the catalogue tests and the schema step of the
// start-up, and the generic lookup dialog. It opens with the principal connection's parameters.
// It also asks the update server for the current version (VersaoDisponivel).
class Tdm_modulo
{
public:
    void Conecta(const db::ConnectionParams& params);
    db::Connection& conexao() { return m_conexao; }

    bool TabelaNaoExiste(const QString& Tabela);
    bool CampoNaoExiste(const QString& Tabela, const QString& Campo);

    // Makes sure NOMEDATABELA and its two columns exist, creating whichever is missing. Each change
    // waits at most EsperaSegundos for what other connections hold; then the start-up ends, telling
    // who holds it (MensagemAborta).
    void CriaTabelaCampos();
    int EsperaSegundos = EsperaAtualizacaoSegundos;

    // A database older than the program (EsquemaBanco.h) ends the start-up, telling the user the
    // command that upgrades it (MensagemAborta).
    void VerificaVersaoEsquema();

    // The update server ("http://host:port", from the start-up's setting) and how long its answer
    // may take.
    QString ServidorAtualizacao;
    int LimiteAtualizacaoMs = sys::Http::DefaultTimeoutMs;
    // Four characters of the server's "/atualizacao/validaversao.txt": selector "1" characters 3 to 6,
    // "2" 10 to 13, "8" 52 to 55. Empty for any other selector, without a server (nothing is asked),
    // and when the file cannot be had whole or is too short.
    QString VersaoDisponivel(const QString& Seletor);
    // The version file's address on the server ("http://" when the setting names no scheme); empty
    // without a server.
    QUrl ArquivoVersao() const;

private:
    void MudaEsquema(const QString& Comando);

    db::Connection m_conexao;
    db::ReleaseWhenIdle m_liberaOcioso{m_conexao};
};

extern std::unique_ptr<Tdm_modulo> dm_modulo;
