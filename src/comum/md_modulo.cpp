/*
 * Runs the second connection's start-up work. Catalogue counts tell whether a table or column
 * exists, and MudaEsquema applies each missing definition in its own short transaction.
 * VerificaVersaoEsquema ends the start-up when the database schema is older than the program.
 * VersaoDisponivel reads a fixed slice of a version file fetched over HTTP from the address
 * ArquivoVersao builds. Conecta must run before any of the database methods, since they all use
 * m_conexao.
 */
#include "md_modulo.h"

#include "ConexoesAbertas.h"
#include "U_Auxiliar.h"

#include "platform/db/Error.h"

#include <QRegularExpression>

std::unique_ptr<Tdm_modulo> dm_modulo;

void Tdm_modulo::Conecta(const db::ConnectionParams& params)
{
    m_conexao.open(params);
}

bool Tdm_modulo::TabelaNaoExiste(const QString& Tabela)
{
    // A count of zero means absent. Names are compared as the catalogue stores them, so callers
    // pass them in upper case, as CriaTabelaCampos does.
    const db::Value qtde = m_conexao.scalar("SELECT COUNT(*) \"QTDE\" \n"
                                            "FROM RDB$RELATIONS \n"
                                            "WHERE RDB$RELATION_NAME = :TABELA  ",
                                            {Tabela});
    return qtde.toInt() <= 0;
}

bool Tdm_modulo::CampoNaoExiste(const QString& Tabela, const QString& Campo)
{
    const db::Value qtde = m_conexao.scalar("SELECT COUNT(*) \"QTDE\"\n"
                                            "  FROM RDB$RELATION_FIELDS\n"
                                            "  WHERE (RDB$RELATION_NAME = :TABELA)AND\n"
                                            "        (RDB$FIELD_NAME = :CAMPO)",
                                            {Tabela, Campo});
    return qtde.toInt() <= 0;
}

void Tdm_modulo::CriaTabelaCampos()
{
    if (TabelaNaoExiste("NOMEDATABELA"))
        MudaEsquema("create table NOMEDATABELA(id integer)");
    if (CampoNaoExiste("NOMEDATABELA", "NOMECAMPO"))
        MudaEsquema("alter table NOMEDATABELA add NOMECAMPO varchar(20)");
    if (CampoNaoExiste("NOMEDATABELA", "NOMECAMPO2"))
        MudaEsquema("alter table NOMEDATABELA add nomecampo2 varchar(10)");
}

void Tdm_modulo::MudaEsquema(const QString& Comando)
{
    // Each command gets its own transaction, waiting at most EsperaSegundos for locks others hold.
    // A later command that fails leaves the earlier changes committed.
    m_conexao.startTransaction(EsperaSegundos);
    try {
        m_conexao.execute(Comando);
        m_conexao.commit();
    } catch (const db::Error& e) {
        // Held by another connection: a lock not granted in time, or the same definition that
        // another workstation starting at the same moment has not committed yet (its catalogue key).
        if (m_conexao.inTransaction())
            m_conexao.rollback();
        // Only lock and key conflicts become the "database in use" message; any other database
        // error reaches the caller unchanged, after the rollback.
        if (!dynamic_cast<const db::UpdateConflict*>(&e) && !dynamic_cast<const db::KeyViolation*>(&e))
            throw;
        MensagemAborta(MensagemBancoEmUso(
            m_conexao, QStringLiteral("O banco de dados não pôde ser preparado para o programa"),
            EsperaSegundos));
    } catch (...) {
        if (m_conexao.inTransaction())
            m_conexao.rollback();
        throw;
    }
}

namespace {

// A path as a shell takes it: quoted unless plain.
QString ParaShell(const QString& Texto)
{
    // The anchored pattern accepts only characters a POSIX shell passes through literally. For
    // example, "/dados/base.fdb" is returned as is, while "/dados/minha base.fdb" gets quoted.
    static const QRegularExpression simples(QStringLiteral("^[A-Za-z0-9_./:@%+=,-]+$"));
    if (simples.match(Texto).hasMatch())
        return Texto;
    // Inside single quotes only the quote itself is special, so each one is closed, escaped and
    // reopened: it's becomes 'it'\''s'.
    return u'\'' + QString(Texto).replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

} // namespace

void Tdm_modulo::VerificaVersaoEsquema()
{
    const int banco = VersaoEsquemaBanco(m_conexao);
    const int programa = VersaoEsquemaPrograma();
    // An equal or newer database passes; only an older one ends the start-up.
    if (banco >= programa)
        return;
    MensagemAborta(QStringLiteral("O banco de dados está na versão %1 do esquema e esta versão do programa "
                                  "precisa da versão %2.\n"
                                  "Peça ao administrador do sistema que atualize o banco com o comando:\n\n"
                                  "scripts/initdb --upgrade %3")
                       .arg(banco)
                       .arg(programa)
                       .arg(ParaShell(m_conexao.params().value(QStringLiteral("Database")))));
}

QUrl Tdm_modulo::ArquivoVersao() const
{
    QString servidor = ServidorAtualizacao.trimmed();
    if (servidor.isEmpty())
        return {};
    while (servidor.endsWith(u'/'))
        servidor.chop(1);
    if (!servidor.contains(QStringLiteral("://")))
        servidor.prepend(QStringLiteral("http://"));
    return QUrl(servidor + QStringLiteral("/atualizacao/validaversao.txt"));
}

QString Tdm_modulo::VersaoDisponivel(const QString& Seletor)
{
    // Position (from 0) of the four characters of each selector.
    const int inicio = Seletor == u"1" ? 2 : Seletor == u"2" ? 9 : Seletor == u"8" ? 51 : -1;
    const QUrl arquivo = ArquivoVersao();
    if (inicio < 0 || arquivo.isEmpty())
        return {};
    const sys::Http::Response resposta = sys::Http::get(arquivo, LimiteAtualizacaoMs);
    if (!resposta.ok)
        return {};
    const QString texto = resposta.text();
    return texto.size() >= inicio + 4 ? texto.mid(inicio, 4) : QString();
}
