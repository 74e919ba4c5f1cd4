/*
 * Loads the numbered SQL upgrade scripts built into the program as Qt resources under ":/esquema",
 * reads from the Firebird catalog and VERSAO_ESQUEMA which step numbers a database already holds,
 * and runs the missing ones in ascending number. PassosEsquema reads and sorts the scripts once
 * per process. AtualizaEsquema compares them with PassosAplicados and hands each missing step to
 * AplicaPasso, which runs the step's statements and inserts its version row in one transaction. A
 * failing step is rolled back through DesfazSeAberta and rethrown with its name, while the steps
 * committed before it stay.
 */
#include "EsquemaBanco.h"

#include "ConexoesAbertas.h"

#include "platform/db/Error.h"
#include "platform/db/Script.h"
#include "platform/db/Statement.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace {

constexpr int PassoDaTabelaDeVersao = 1; // it makes VERSAO_ESQUEMA, which its row needs first

// Looks the table up in the system catalog first, so that a database that never ran step 1 reads
// as having no steps instead of failing on a missing table.
bool TemTabelaDeVersao(db::Connection& Conexao)
{
    return Conexao.scalar("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'VERSAO_ESQUEMA'")
               .toInt() > 0;
}

// A failure inside startTransaction leaves no transaction open, so the rollback is attempted only
// when one is.
void DesfazSeAberta(db::Connection& Conexao)
{
    if (!Conexao.inTransaction())
        return;
    try {
        Conexao.rollback();
    } catch (const db::Error&) { // the step's own failure is what is told
    }
}

void AplicaPasso(db::Connection& Conexao, const PassoEsquema& Passo, int EsperaSegundos)
{
    // Every statement is checked before any of them runs, so a script that ends its own
    // transaction is refused without changing anything.
    const QStringList comandos = db::scriptStatements(Passo.Script);
    for (const QString& comando : comandos) {
        // The first space-separated word decides: "commit work" gives "COMMIT".
        const QString verbo = comando.section(u' ', 0, 0).trimmed().toUpper();
        if (verbo == u"COMMIT" || verbo == u"ROLLBACK")
            throw db::Error(QStringLiteral("O passo %1 encerra a própria transação (%2); um passo roda "
                                           "numa transação só")
                                .arg(Passo.Nome, verbo));
    }
    Conexao.startTransaction(EsperaSegundos);
    for (const QString& comando : comandos)
        Conexao.execute(comando);
    if (Passo.Numero == PassoDaTabelaDeVersao) { // its table takes rows once committed
        // For step 1 its own statements are committed in one transaction and its version row in a
        // second one.
        Conexao.commit();
        Conexao.startTransaction(EsperaSegundos);
    }
    // The row is inserted in the same transaction as the step's statements, so a step and its
    // record are committed together or rolled back together.
    Conexao.execute("insert into VERSAO_ESQUEMA (NUM_VERSAO, DES_PASSO) values (:NUM, :DES)",
                    {Passo.Numero, Passo.Nome});
    Conexao.commit();
}

} // namespace

// Worked: "003_indices_carga.sql" gives Nome "003_indices_carga" and Numero 3, from the text
// before the first '_'. "7.sql" gives 7. A name whose leading part is not a positive integer, such
// as "000_x" or "abc.sql", raises db::Error. Only a lowercase ".sql" suffix is removed.
PassoEsquema PassoDoArquivo(const QString& NomeArquivo, const QString& Script)
{
    PassoEsquema passo;
    passo.Nome = NomeArquivo.endsWith(QStringLiteral(".sql")) ? NomeArquivo.chopped(4) : NomeArquivo;
    bool numero = false;
    passo.Numero = passo.Nome.section(u'_', 0, 0).toInt(&numero);
    if (!numero || passo.Numero <= 0)
        throw db::Error(QStringLiteral("Passo de atualização sem número: %1").arg(NomeArquivo));
    passo.Script = Script;
    return passo;
}

const QList<PassoEsquema>& PassosEsquema()
{
    // The static is built on the first call. If reading a file throws, it stays unbuilt and the
    // next call tries again. Duplicate numbers are both kept, in an unspecified order between
    // them.
    static const QList<PassoEsquema> passos = [] {
        QList<PassoEsquema> lidos;
        const QDir pasta(QStringLiteral(":/esquema"));
        for (const QString& nome : pasta.entryList({QStringLiteral("*.sql")}, QDir::Files)) {
            QFile arquivo(pasta.filePath(nome));
            if (!arquivo.open(QIODevice::ReadOnly))
                throw db::Error(QStringLiteral("Passo de atualização ilegível: %1").arg(nome));
            lidos.append(PassoDoArquivo(nome, QString::fromUtf8(arquivo.readAll())));
        }
        std::sort(lidos.begin(), lidos.end(),
                  [](const PassoEsquema& a, const PassoEsquema& b) { return a.Numero < b.Numero; });
        return lidos;
    }();
    return passos;
}

int VersaoEsquemaPrograma()
{
    const QList<PassoEsquema>& passos = PassosEsquema();
    // The list is sorted, so its last step has the highest number. With no scripts the program
    // needs version 0.
    return passos.isEmpty() ? 0 : passos.last().Numero;
}

QSet<int> PassosAplicados(db::Connection& Conexao)
{
    QSet<int> numeros;
    if (!TemTabelaDeVersao(Conexao))
        return numeros;
    db::Statement st(Conexao, "select NUM_VERSAO from VERSAO_ESQUEMA");
    st.execute();
    while (st.next())
        numeros.insert(st.value(0).toInt());
    return numeros;
}

int VersaoEsquemaBanco(db::Connection& Conexao)
{
    const QSet<int> passos = PassosAplicados(Conexao);
    // Gaps do not matter: applied steps {1, 2, 5} give version 5.
    return passos.isEmpty() ? 0 : *std::max_element(passos.cbegin(), passos.cend());
}

ResultadoAtualizacao AtualizaEsquema(db::Connection& Conexao, int EsperaSegundos,
                                     const std::function<void(const QString&)>& Relata)
{
    return AtualizaEsquema(Conexao, PassosEsquema(), EsperaSegundos, Relata);
}

ResultadoAtualizacao AtualizaEsquema(db::Connection& Conexao, const QList<PassoEsquema>& Passos,
                                     int EsperaSegundos, const std::function<void(const QString&)>& Relata)
{
    ResultadoAtualizacao resultado;
    // Read once before the loop, and each step is skipped by membership, not by version. Applied
    // {1, 2, 4} with program steps 1 to 5 runs 3 and 5.
    const QSet<int> aplicados = PassosAplicados(Conexao);
    resultado.VersaoAntes = aplicados.isEmpty() ? 0 : *std::max_element(aplicados.cbegin(), aplicados.cend());
    resultado.VersaoDepois = resultado.VersaoAntes;
    for (const PassoEsquema& passo : Passos) {
        if (aplicados.contains(passo.Numero))
            continue;
        try {
            AplicaPasso(Conexao, passo, EsperaSegundos);
        } catch (const db::UpdateConflict&) {
            DesfazSeAberta(Conexao);
            throw db::UpdateConflict(MensagemBancoEmUso(
                Conexao, QStringLiteral("O passo %1 não foi aplicado").arg(passo.Nome), EsperaSegundos));
        } catch (const db::Error& e) {
            DesfazSeAberta(Conexao);
            throw db::Error(
                QStringLiteral("O passo %1 falhou e foi desfeito: %2").arg(passo.Nome, e.message()),
                e.codes(), e.sqlCode());
        }
        resultado.Aplicados.append(passo.Nome);
        // Uses max, so running a lower missing step such as 3 after version 4 never lowers
        // VersaoDepois.
        resultado.VersaoDepois = std::max(resultado.VersaoDepois, passo.Numero);
        // Called only after the step has committed, and only when a callback was given.
        if (Relata)
            Relata(passo.Nome);
    }
    return resultado;
}
