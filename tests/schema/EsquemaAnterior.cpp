/*
 * Builds version-0 databases for the upgrade tests and turns a database into text that can be
 * compared. The first BancoVersao0 in a process runs isql-fb once on a generated script, making a
 * template file in a temporary directory that lives as long as the process. Every instance then
 * copies that template into its own directory. Metadados reads the system tables kind by kind
 * through Linhas, which renders each row as a sorted '|'-joined line with engine-made names
 * blanked to "*". Diferencas reports the lines found on only one side, and LinhasDasTabelas
 * reduces each user table to a row count and a SHA-256 of its sorted lines.
 */
#include "EsquemaAnterior.h"

#include "platform/db/Statement.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <stdexcept>

namespace {

// The template of schema version 0 with the base and demo rows, made once a process.
QString ModeloVersao0()
{
    // Static, so the directory and the template in it last until the process ends. A
    // function-local static is initialized once, so isql runs at most once per process; if the
    // lambda throws, the static stays uninitialized and the next call tries again.
    static QTemporaryDir pasta;
    static const QString modelo = [] {
        const QString banco = pasta.filePath("versao0.fdb");
        const QString fonte = QStringLiteral(ZVK_SOURCE_DIR);
        QFile script(pasta.filePath("versao0.sql"));
        if (!script.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the version 0 script");
        // The script creates the database, then reads the version-0 schema, then the base seed,
        // then the demo seed, in that order, and commits. The seeds rely on the schema being in
        // place first.
        script.write(("set names UTF8;\nset sql dialect 3;\ncreate database '" + banco +
                      "' user 'SYSDBA' page_size 16384 default character set UTF8;\n" + "input '" + fonte +
                      "/tests/schema/dados/esquema_versao_0.sql';\n" + "input '" + fonte +
                      "/db/seed/base.sql';\n" + "input '" + fonte + "/db/seed/demo.sql';\ncommit;\n")
                         .toUtf8());
        script.close();
        QProcess isql;
        isql.setProcessChannelMode(QProcess::MergedChannels);
        // -b makes isql stop at the first failing statement, so an error in a seed shows as a
        // failed run rather than a half-filled template.
        isql.start("isql-fb", {"-q", "-b", "-ch", "UTF8", "-i", script.fileName()});
        isql.waitForFinished(120000);
        // Any of an abnormal exit, a nonzero code or a missing file throws with isql's merged
        // output, so the failing test shows why the template could not be made.
        if (isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0 || !QFile::exists(banco))
            throw std::runtime_error("isql could not make the version 0 database: " +
                                     QString::fromUtf8(isql.readAll()).toStdString());
        return banco;
    }();
    return modelo;
}

// System-table CHAR values come space-padded, hence the trim. Names beginning with RDB$ or INTEG_
// carry running numbers from the engine, so they read as "*"; this lets two databases built in a
// different order compare equal, while names the schema gives stay as they are.
QString Nome(const db::Value& Valor)
{
    const QString nome = Valor.toString().trimmed();
    return nome.startsWith(QLatin1String("RDB$")) || nome.startsWith(QLatin1String("INTEG_"))
               ? QStringLiteral("*")
               : nome;
}

// Each row of the query as one line, its values joined; the columns named in `nomes` (by position)
// read as names.
QStringList Linhas(db::Connection& Conexao, const QString& Sql, const QSet<int>& Nomes = {})
{
    db::Statement st(Conexao, Sql);
    st.execute();
    QStringList linhas;
    while (st.next()) {
        QStringList valores;
        // Columns listed in Nomes go through Nome; nulls become "<null>" so they never equal an
        // empty string; all other values are trimmed of padding.
        for (int i = 0; i < st.row().size(); ++i)
            valores << (Nomes.contains(i)      ? Nome(st.value(i))
                        : st.value(i).isNull() ? QStringLiteral("<null>")
                                               : st.value(i).toString().trimmed());
        linhas << valores.join(u'|');
    }
    // Sorting makes the lines independent of the order the engine returns rows in, so Diferencas
    // and the digests compare contents, not order.
    linhas.sort();
    return linhas;
}

// Type columns of RDB$FIELDS shared by the column, parameter, argument and domain queries; each of
// those queries aliases RDB$FIELDS as f.
const char* const TipoDoCampo =
    "f.RDB$FIELD_TYPE, f.RDB$FIELD_SUB_TYPE, f.RDB$FIELD_LENGTH, f.RDB$FIELD_SCALE, "
    "f.RDB$FIELD_PRECISION, f.RDB$CHARACTER_LENGTH, f.RDB$CHARACTER_SET_ID, "
    "f.RDB$DEFAULT_SOURCE, f.RDB$COMPUTED_SOURCE, f.RDB$VALIDATION_SOURCE";

} // namespace

BancoVersao0::BancoVersao0()
{
    // m_dir is per instance, so each copy is private to its test and removed with the object.
    m_path = m_dir.filePath("versao0.fdb");
    if (!QFile::copy(ModeloVersao0(), m_path))
        throw std::runtime_error("cannot copy the version 0 database");
    // Owner read and write, so the engine can open the copy for writing whatever mode the copy was
    // given.
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
}

db::ConnectionParams BancoVersao0::params() const
{
    return db::ConnectionParams::fromLines({"Database=" + m_path, "User_Name=SYSDBA", "SQLDialect=3"});
}

QMap<QString, QStringList> Metadados(db::Connection& Conexao)
{
    QMap<QString, QStringList> m;
    // Keeps only objects whose system flag is 0; coalesce counts a null flag as 0.
    const QString proprio = QStringLiteral(" coalesce(%1.RDB$SYSTEM_FLAG, 0) = 0 ");
    m["tabelas"] =
        Linhas(Conexao, "select r.RDB$RELATION_NAME, coalesce(r.RDB$RELATION_TYPE, 0), r.RDB$VIEW_SOURCE "
                        "from RDB$RELATIONS r where" +
                            proprio.arg("r"));
    // Position 3 is RDB$FIELD_SOURCE, often an engine-made domain for a column declared with an
    // inline type, so it reads as a name; the type itself still compares through TipoDoCampo.
    m["colunas"] = Linhas(Conexao,
                          "select rf.RDB$RELATION_NAME, rf.RDB$FIELD_NAME, rf.RDB$FIELD_POSITION, "
                          "rf.RDB$FIELD_SOURCE, coalesce(rf.RDB$NULL_FLAG, 0), rf.RDB$DEFAULT_SOURCE, "
                          "rf.RDB$COLLATION_ID, " +
                              QString(TipoDoCampo) +
                              " from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = "
                              "rf.RDB$FIELD_SOURCE join RDB$RELATIONS r on r.RDB$RELATION_NAME = "
                              "rf.RDB$RELATION_NAME where" +
                              proprio.arg("r"),
                          {3});
    // Index name (0) and the foreign key's referenced index (6) read as names; segments are listed
    // as field:position so a reordered key shows as a difference.
    m["indices"] =
        Linhas(Conexao,
               "select i.RDB$INDEX_NAME, i.RDB$RELATION_NAME, coalesce(i.RDB$UNIQUE_FLAG, 0), "
               "coalesce(i.RDB$INDEX_INACTIVE, 0), coalesce(i.RDB$INDEX_TYPE, 0), "
               "i.RDB$EXPRESSION_SOURCE, i.RDB$FOREIGN_KEY, (select list(trim(s.RDB$FIELD_NAME) "
               "|| ':' || s.RDB$FIELD_POSITION) from RDB$INDEX_SEGMENTS s where s.RDB$INDEX_NAME = "
               "i.RDB$INDEX_NAME) from RDB$INDICES i where" +
                   proprio.arg("i"),
               {0, 6});
    // Constraints are not filtered by system flag; the name (0) and its index (3) read as names,
    // and a CHECK compares by the source of its triggers.
    m["restricoes"] =
        Linhas(Conexao,
               "select c.RDB$CONSTRAINT_NAME, c.RDB$CONSTRAINT_TYPE, c.RDB$RELATION_NAME, "
               "c.RDB$INDEX_NAME, (select list(t.RDB$TRIGGER_SOURCE) from RDB$CHECK_CONSTRAINTS k "
               "join RDB$TRIGGERS t on t.RDB$TRIGGER_NAME = k.RDB$TRIGGER_NAME where "
               "k.RDB$CONSTRAINT_NAME = c.RDB$CONSTRAINT_NAME and c.RDB$CONSTRAINT_TYPE = 'CHECK') "
               "from RDB$RELATION_CONSTRAINTS c",
               {0, 3});
    m["gatilhos"] =
        Linhas(Conexao, "select t.RDB$TRIGGER_NAME, t.RDB$RELATION_NAME, t.RDB$TRIGGER_TYPE, "
                        "t.RDB$TRIGGER_SEQUENCE, coalesce(t.RDB$TRIGGER_INACTIVE, 0), t.RDB$TRIGGER_SOURCE "
                        "from RDB$TRIGGERS t where" +
                            proprio.arg("t"));
    m["procedimentos"] =
        Linhas(Conexao, "select p.RDB$PROCEDURE_NAME, p.RDB$PROCEDURE_TYPE, p.RDB$PROCEDURE_SOURCE "
                        "from RDB$PROCEDURES p where" +
                            proprio.arg("p"));
    m["parametros"] = Linhas(Conexao,
                             "select pp.RDB$PROCEDURE_NAME, pp.RDB$PARAMETER_NAME, pp.RDB$PARAMETER_TYPE, "
                             "pp.RDB$PARAMETER_NUMBER, pp.RDB$FIELD_SOURCE, coalesce(pp.RDB$NULL_FLAG, 0), "
                             "pp.RDB$DEFAULT_SOURCE, " +
                                 QString(TipoDoCampo) +
                                 " from RDB$PROCEDURE_PARAMETERS pp join RDB$FIELDS f on f.RDB$FIELD_NAME = "
                                 "pp.RDB$FIELD_SOURCE where" +
                                 proprio.arg("pp"),
                             {4});
    m["funcoes"] =
        Linhas(Conexao, "select fn.RDB$FUNCTION_NAME, fn.RDB$RETURN_ARGUMENT, fn.RDB$FUNCTION_SOURCE, "
                        "fn.RDB$MODULE_NAME, fn.RDB$ENTRYPOINT from RDB$FUNCTIONS fn where" +
                            proprio.arg("fn"));
    // Left join, so an argument whose field source has no RDB$FIELDS row still gives a line, with
    // its type columns null.
    m["argumentos"] =
        Linhas(Conexao,
               "select a.RDB$FUNCTION_NAME, a.RDB$ARGUMENT_NAME, a.RDB$ARGUMENT_POSITION, "
               "a.RDB$FIELD_SOURCE, coalesce(a.RDB$NULL_FLAG, 0), a.RDB$DEFAULT_SOURCE, " +
                   QString(TipoDoCampo) +
                   " from RDB$FUNCTION_ARGUMENTS a left join RDB$FIELDS f on f.RDB$FIELD_NAME = "
                   "a.RDB$FIELD_SOURCE where" +
                   proprio.arg("a"),
               {3});
    // Only names are compared, not current values, so rows inserted by a test do not count as a
    // schema difference; engine-made generators collapse to "*".
    m["geradores"] =
        Linhas(Conexao, "select g.RDB$GENERATOR_NAME from RDB$GENERATORS g where" + proprio.arg("g"), {0});
    // Only domains not named RDB$..., so the per-column domains the engine makes are left to the
    // column lines.
    m["dominios"] =
        Linhas(Conexao, "select f.RDB$FIELD_NAME, " + QString(TipoDoCampo) +
                            " from RDB$FIELDS f where f.RDB$FIELD_NAME not starting with 'RDB$' and" +
                            proprio.arg("f"));
    m["excecoes"] = Linhas(Conexao, "select e.RDB$EXCEPTION_NAME, e.RDB$MESSAGE from RDB$EXCEPTIONS e where" +
                                        proprio.arg("e"));
    return m;
}

QMap<QString, QByteArray> LinhasDasTabelas(db::Connection& Conexao)
{
    QMap<QString, QByteArray> digestos;
    // User base tables only: system flag 0, relation type 0 and no view BLR.
    const QStringList tabelas =
        Linhas(Conexao, "select RDB$RELATION_NAME from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                        "and coalesce(RDB$RELATION_TYPE, 0) = 0 and RDB$VIEW_BLR is null");
    for (const QString& tabela : tabelas) {
        const QStringList linhas = Linhas(Conexao, "select * from " + tabela);
        // The count comes first, e.g. a table of 3 rows gives "3 " followed by 64 hex digits, so a
        // test can check the count on its own; the lines are already sorted, so row order does not
        // change the hash.
        digestos[tabela] =
            QByteArray::number(linhas.size()) + ' ' +
            QCryptographicHash::hash(linhas.join(u'\n').toUtf8(), QCryptographicHash::Sha256).toHex();
    }
    return digestos;
}

QString Diferencas(const QMap<QString, QStringList>& Esperado, const QMap<QString, QStringList>& Obtido)
{
    QString texto;
    // Only kinds present in Esperado are walked. Membership uses sets, so a line repeated on one
    // side while present once on the other is not reported.
    for (auto it = Esperado.cbegin(); it != Esperado.cend(); ++it) {
        const QStringList obtido = Obtido.value(it.key());
        const QSet<QString> a(it.value().cbegin(), it.value().cend());
        const QSet<QString> b(obtido.cbegin(), obtido.cend());
        // Lines are cut to 300 characters so long procedure or view sources keep the message
        // readable.
        for (const QString& linha : it.value())
            if (!b.contains(linha))
                texto += it.key() + " only expected: " + linha.left(300) + "\n";
        for (const QString& linha : obtido)
            if (!a.contains(linha))
                texto += it.key() + " only obtained: " + linha.left(300) + "\n";
    }
    return texto;
}
