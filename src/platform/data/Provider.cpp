/*
 * Serves a SqlDataSet's rows to clients as Packets and writes a client's Delta back to its tables.
 * open prepares the dataset, builds field definitions from its columns and the tables' primary
 * keys, and prepares a statement per detail dataset. readRows then fetches rows and runs each
 * detail statement for every master row. getMoreRecords goes on with an open read when it matches
 * the last request, and otherwise reopens and skips the rows already sent. applyUpdates writes
 * every delta row through Impl::Writer inside a transaction or savepoint, can re-read saved rows,
 * and undoes everything when failures exceed maxErrors.
 */
#include "Provider.h"

#include "ColumnDefs.h"
#include "Error.h"
#include "FilterExpression.h"
#include "SqlDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/ErrorMessages.h"
#include "platform/db/Statement.h"

#include <QHash>

namespace data {

namespace {

// A double quote inside the name is doubled: a"b becomes "a""b". Quoted names are matched exactly
// by the database, so columns are written as stored.
QString quoted(const QString& identifier)
{
    return u'"' + QString(identifier).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// A null equals only a null. For text, exact equality is also required, because compareValues
// ignores trailing blanks, and a change from "A" to "A " must still be written.
bool sameValue(const db::Value& a, const db::Value& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return compareValues(a, b) == 0 && (a.kind() != db::Value::Kind::Text || a.toString() == b.toString());
}

// Names must match in order and in case, and values must compare with ==.
bool sameParams(const Params& a, const Params& b)
{
    if (a.count() != b.count())
        return false;
    for (int i = 0; i < a.count(); ++i)
        if (a.at(i).name() != b.at(i).name() || !(a.at(i).value() == b.at(i).value()))
            return false;
    return true;
}

// What a delta is written to: its table, and the columns of the delta that belong to it.
struct Target
{
    // The table name as it will be quoted in INSERT, UPDATE, DELETE and SELECT statements.
    QString table;
    const Delta* delta = nullptr;
    std::vector<char> writable; // per delta field: a column of the table that INSERT / UPDATE write

    // writable[i] is true when delta field i belongs to this table and is flagged inUpdate.
    Target(const QString& t, const Delta* d) : table(t), delta(d)
    {
        for (const FieldDef& f : d->fields())
            writable.push_back(own(f) && f.flags.inUpdate);
    }

    // A column with no source column (an expression) never belongs to a table. A column whose
    // table is unknown counts as the target's own.
    bool own(const FieldDef& f) const
    {
        return !f.column.isEmpty() && (f.table.isEmpty() || f.table.compare(table, Qt::CaseInsensitive) == 0);
    }
};

} // namespace

// State that lasts for the provider's lifetime: the request being read, and caches of primary keys
// and prepared statements shared by open, readRows and applyUpdates.
struct Provider::Impl
{
    struct Detail
    {
        SqlDataSet* dataSet = nullptr;
        QList<FieldDef> defs;
        std::shared_ptr<db::Statement> statement;
        // Holds, for each detail parameter, the index of the master column with the same name. -1
        // means the detail dataset's own parameter of that name is bound instead.
        QList<int> masterColumn; // per statement parameter: master column, or -1
    };

    // The request being read.
    bool reading = false;
    // These record the request that was opened and how many rows have been sent since then.
    // getMoreRecords compares against them to decide whether it can continue.
    DataRequestArgs args;
    quint64 openCount = 0;
    int sent = 0;
    QList<FieldDef> defs;
    std::vector<Detail> details;

    // Empty results are cached as well, so a table without a primary key is not queried again.
    QHash<QString, QStringList> keys; // primary key columns per table
    // The table of the last select opened, not read from its text again while the text stays (the
    // field definitions are kept by columnDefs).
    QString describedSelect, describedTable;
    // The writes and refreshes prepared inside a db::KeepPrepared scope, by their text.
    QHash<QString, std::shared_ptr<db::Statement>> kept;
    // Selects of a table alone kept while the provider lives, for datasets that keep theirs prepared
    // (SqlDataSet::setKeepPrepared): the refreshes of saved rows, the nested datasets' reads.
    QHash<QString, std::shared_ptr<db::Statement>> selects;

    // The kept select of the text; null, and the one kept let go of, when `keep` no longer holds.
    std::shared_ptr<db::Statement> select(db::Connection& cn, const QString& sql, bool keep)
    {
        // When the dataset does not keep its select, the cached statement is dropped and null
        // tells the caller to make its own. A cached statement that is no longer prepared, or
        // belongs to another connection, is replaced.
        if (!keep) {
            selects.remove(sql);
            return nullptr;
        }
        std::shared_ptr<db::Statement>& st = selects[sql];
        if (!st || !st->isPrepared() || &st->connection() != &cn)
            st = std::make_shared<db::Statement>(cn, sql);
        return st;
    }

    // Reads the primary-key columns from the database's system tables in key order. Names are
    // trimmed because those tables pad them. The table name is bound exactly as given, and an
    // empty name gives no key.
    QStringList primaryKey(db::Connection& cn, const QString& table)
    {
        if (table.isEmpty())
            return {};
        auto it = keys.find(table);
        if (it != keys.end())
            return *it;
        db::Statement st(
            cn, QStringLiteral("select trim(s.RDB$FIELD_NAME) from RDB$RELATION_CONSTRAINTS c "
                               "join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = c.RDB$INDEX_NAME "
                               "where c.RDB$RELATION_NAME = :T and c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                               "order by s.RDB$FIELD_POSITION"));
        st.bind(QStringLiteral("T"), table);
        st.execute();
        QStringList result;
        while (st.next())
            result.append(st.value(0).toString().trimmed());
        keys.insert(table, result);
        return result;
    }

    // Holds the state of one apply. errors counts failed rows, and stop is set once errors exceed
    // a non-negative maxErrors; a negative maxErrors never stops.
    struct Writer
    {
        Provider& provider;
        db::Connection& cn;
        int maxErrors;
        int errors = 0;
        bool stop = false;
        // Lets refusalOf tell which field's value the database refused while it was being bound.
        int binding = -1; // the field whose value is being bound, while it is

        // Records the failure on the row instead of throwing, so the remaining rows are still
        // tried. With maxErrors 0, the first failure sets stop.
        void fail(const Target& t, DeltaRow& r, const std::exception& e)
        {
            r.failed = true;
            r.error = errorMessage(e);
            // A row another workstation changed or holds is told in the user's words; the
            // database's own go to the error log.
            if (const QString told = db::userMessage(e); !told.isEmpty()) {
                db::logError(db::errorKind(e), r.error);
                r.error = told;
            }
            r.refusal = refusalOf(e, t.table, t.delta->fields(), r.values, binding, &cn);
            r.conflict = dynamic_cast<const db::UpdateConflict*>(&e) != nullptr;
            ++errors;
            if (maxErrors >= 0 && errors > maxErrors)
                stop = true;
        }

        // WHERE of an UPDATE / DELETE, with its values appended to `values`.
        QString where(const Target& t, const DeltaRow& r, QList<db::Value>& values) const
        {
            const QList<FieldDef>& fields = t.delta->fields();
            const std::vector<db::Value>& read = r.original.empty() ? r.values : r.original;
            const bool keyOnly = provider.updateMode() == UpdateMode::KeyOnly;
            QStringList parts;
            for (int i = 0; i < fields.size(); ++i) {
                const FieldDef& f = fields[i];
                const bool blob = f.type == FieldType::Blob || f.type == FieldType::Memo;
                if (!t.own(f) || blob || !(keyOnly ? f.flags.inKey : f.flags.inWhere))
                    continue;
                parts.append(quoted(f.column) + QStringLiteral(" is not distinct from ?"));
                values.append(read[size_t(i)]);
            }
            if (parts.isEmpty())
                throw Error(QStringLiteral("Unable to find record. No key specified"));
            return QStringLiteral(" where ") + parts.join(QStringLiteral(" and "));
        }

        // Statements of the same text are prepared once per apply, and once for every apply while a
        // db::KeepPrepared scope lives on the connection.
        QHash<QString, std::shared_ptr<db::Statement>> prepared;

        // Looks first in this apply's cache, then in the provider's kept statements, which are
        // used only while the connection keeps statements prepared and only when they belong to
        // it. A new statement is marked keep() and also stored in the kept table when that
        // applies.
        db::Statement& statement(const QString& sql)
        {
            std::shared_ptr<db::Statement>& st = prepared[sql];
            if (st)
                return *st;
            std::shared_ptr<db::Statement>* kept = cn.keepsPrepared() ? &provider.d->kept[sql] : nullptr;
            if (kept && *kept && (*kept)->isKept() && &(*kept)->connection() == &cn) {
                st = *kept;
                return *st;
            }
            st = std::make_shared<db::Statement>(cn, sql);
            st->keep();
            if (kept)
                *kept = st;
            return *st;
        }

        // `fields`: the field of each value, for as many values as have one.
        int run(const QString& sql, const QList<db::Value>& values, const QList<int>& fields = {})
        {
            db::Statement& st = statement(sql);
            for (int i = 0; i < values.size(); ++i)
                bind(st, i, values[i], fields.value(i, -1));
            st.execute();
            return st.rowsAffected();
        }

        // If st.bind throws, binding keeps the field index for fail to read. It is reset only
        // after a successful bind, and writeOne resets it again before each row.
        void bind(db::Statement& st, int index, const db::Value& value, int field)
        {
            binding = field;
            st.bind(index, value);
            binding = -1;
        }

        // Inserts name the columns that have a value (the database fills the rest with its defaults);
        // rows with the same columns share one prepared statement.
        QHash<QPair<const Delta*, quint64>, db::Statement*> inserts;

        void insert(const Target& t, const DeltaRow& r)
        {
            const QList<FieldDef>& fields = t.delta->fields();
            // The mask has 64 bits, so wider deltas build a separate statement for each row.
            if (fields.size() > 64) { // too wide for the shared statements: one of its own
                QStringList columns, marks;
                QList<db::Value> values;
                QList<int> bound;
                for (int i = 0; i < fields.size(); ++i)
                    if (t.writable[size_t(i)] && !r.values[size_t(i)].isNull()) {
                        columns.append(quoted(fields[i].column));
                        marks.append(QStringLiteral("?"));
                        values.append(r.values[size_t(i)]);
                        bound.append(i);
                    }
                run(insertSql(t.table, columns, marks), values, bound);
                return;
            }
            quint64 mask = 0;
            for (int i = 0; i < fields.size(); ++i)
                if (t.writable[size_t(i)] && !r.values[size_t(i)].isNull())
                    mask |= quint64(1) << i;
            db::Statement*& st = inserts[qMakePair(t.delta, mask)];
            if (!st) {
                QStringList columns, marks;
                for (int i = 0; i < fields.size(); ++i)
                    if (mask & (quint64(1) << i)) {
                        columns.append(quoted(fields[i].column));
                        marks.append(QStringLiteral("?"));
                    }
                st = &statement(insertSql(t.table, columns, marks));
            }
            int k = 0;
            for (int i = 0; i < fields.size(); ++i)
                if (mask & (quint64(1) << i))
                    bind(*st, k++, r.values[size_t(i)], i);
            st->execute();
        }

        static QString insertSql(const QString& table, const QStringList& columns, const QStringList& marks)
        {
            // A row with no value in any writable column inserts only the database defaults.
            return columns.isEmpty() ? QStringLiteral("insert into %1 default values").arg(quoted(table))
                                     : QStringLiteral("insert into %1 (%2) values (%3)")
                                           .arg(quoted(table), columns.join(u','), marks.join(u','));
        }

        // An update sets only the writable columns whose value changed. A row with no such change
        // runs nothing but still counts as applied. An update or delete that affects no row
        // throws, and this is how a row removed or changed elsewhere is detected. applied is set
        // only when nothing threw.
        void write(const Target& t, DeltaRow& r)
        {
            const QList<FieldDef>& fields = t.delta->fields();
            QList<db::Value> values;
            QString sql;
            switch (r.status) {
            case UpdateStatus::Inserted:
                insert(t, r);
                break;
            case UpdateStatus::Modified: {
                QStringList sets;
                QList<int> bound;
                for (int i = 0; i < fields.size(); ++i)
                    if (t.writable[size_t(i)] && !sameValue(r.values[size_t(i)], r.original[size_t(i)])) {
                        sets.append(quoted(fields[i].column) + QStringLiteral(" = ?"));
                        values.append(r.values[size_t(i)]);
                        bound.append(i);
                    }
                if (sets.isEmpty())
                    break;
                sql = QStringLiteral("update %1 set %2").arg(quoted(t.table), sets.join(u',')) +
                      where(t, r, values);
                if (run(sql, values, bound) == 0)
                    throw Error(QStringLiteral("Registro não encontrado ou alterado por outro usuário"));
                break;
            }
            case UpdateStatus::Deleted:
                sql = QStringLiteral("delete from %1").arg(quoted(t.table)) + where(t, r, values);
                if (run(sql, values) == 0)
                    throw Error(QStringLiteral("Registro não encontrado ou alterado por outro usuário"));
                break;
            case UpdateStatus::Unmodified:
                break;
            }
            r.applied = true;
        }

        // Unavailable and Cancelled end the whole apply, and applyUpdates undoes it. Any other
        // exception is recorded on the row and the next row is tried.
        void writeOne(const Target& t, DeltaRow& r)
        {
            binding = -1;
            try {
                write(t, r);
            } catch (const db::Unavailable&) {
                throw; // no row of it can be written: the apply ends
            } catch (const db::Cancelled&) {
                throw;
            } catch (const std::exception& e) {
                fail(t, r, e);
            }
        }

        // For a deleted row, its detail rows are written first and the master row is skipped if
        // stop is set meanwhile. For any other row, the master is written first and its details
        // only if it succeeded. Nested deltas get no detail tables, so only one level below the
        // master is written.
        void resolve(Delta& delta, const QString& table, const std::vector<QString>& detailTables)
        {
            Target t(table, &delta);
            if (table.isEmpty() && delta.hasChanges())
                throw Error(QStringLiteral("Unable to resolve the changes: no table to write"));
            for (DeltaRow& r : delta.rows()) {
                if (stop)
                    return;
                if (r.status == UpdateStatus::Deleted) {
                    resolveDetails(r, detailTables); // the rows under it go first
                    if (!stop)
                        writeOne(t, r);
                } else {
                    writeOne(t, r);
                    if (!r.failed)
                        resolveDetails(r, detailTables);
                }
            }
        }

        // Detail k is written to detailTables[k]; a detail that has no table in that list is
        // skipped.
        void resolveDetails(DeltaRow& r, const std::vector<QString>& detailTables)
        {
            for (size_t k = 0; k < r.details.size() && !stop; ++k)
                if (r.details[k] && k < detailTables.size())
                    resolve(*r.details[k], detailTables[k], {});
        }

        // `keep`: the table's dataset keeps its select prepared, and so does the refresh.
        void refresh(Delta& delta, const QString& table, bool keep)
        {
            const QList<FieldDef>& fields = delta.fields();
            Target t(table, &delta);
            QList<int> own, keys;
            for (int i = 0; i < fields.size(); ++i) {
                if (!t.own(fields[i]))
                    continue;
                own.append(i);
                if (fields[i].flags.inKey)
                    keys.append(i);
            }
            if (keys.isEmpty())
                return;
            QStringList columns, conditions;
            for (int i : own)
                columns.append(quoted(fields[i].column));
            for (int i : keys)
                conditions.append(quoted(fields[i].column) + QStringLiteral(" = ?"));
            const QString sql =
                QStringLiteral("select %1 from %2 where %3")
                    .arg(columns.join(u','), quoted(table), conditions.join(QStringLiteral(" and ")));
            for (DeltaRow& r : delta.rows()) {
                if (!r.applied || r.status == UpdateStatus::Deleted || r.status == UpdateStatus::Unmodified)
                    continue;
                // A dataset that keeps its select prepared uses the provider's select, which lives
                // between applies. Otherwise the writer's per-apply cache is used.
                db::Statement* st = provider.d->select(cn, sql, keep).get();
                if (!st)
                    st = &statement(sql); // as the writes'
                for (int k = 0; k < keys.size(); ++k)
                    st->bind(k, r.values[size_t(keys[k])]);
                st->execute();
                if (st->next()) {
                    r.refreshed = r.values;
                    for (int c = 0; c < own.size(); ++c)
                        r.refreshed[size_t(own[c])] = st->value(c);
                }
                st->close();
            }
        }
    };
};

Provider::Provider(SqlDataSet* dataSet, const QString& name)
    : d(std::make_unique<Impl>()), m_name(name), m_dataSet(dataSet)
{}

Provider::~Provider() = default;

// Clearing reading makes the next getMoreRecords reopen instead of reading on from the old
// dataset.
void Provider::setDataSet(SqlDataSet* dataSet)
{
    m_dataSet = dataSet;
    d->reading = false;
}

SqlDataSet& Provider::requireDataSet() const
{
    if (!m_dataSet)
        throw Error(QStringLiteral("Provider '%1' has no dataset").arg(m_name));
    return *m_dataSet;
}

// Works word by word so that "FROM" inside FROM_DATE, a string or a comment does not count. An
// unquoted table name is returned in upper case and a quoted one as written. The result is empty
// when FROM is followed by a subquery or by nothing usable, or when a quote is unterminated. For
// "select a, (select max(b) from t2) from clientes c" the result is CLIENTES, because the inner
// FROM is at depth 1.
QString Provider::tableName(const QString& select)
{
    // Skip quoted texts and comments; the first FROM outside parentheses names the table.
    const int n = int(select.size());
    int depth = 0;
    for (int i = 0; i < n;) {
        const QChar c = select[i];
        if (c == u'\'') {
            // A quote followed by another quote is an escaped quote, so the search goes on past
            // the pair.
            i = int(select.indexOf(u'\'', i + 1));
            while (i >= 0 && i + 1 < n && select[i + 1] == u'\'')
                i = int(select.indexOf(u'\'', i + 2));
            if (i < 0)
                return {};
            ++i;
        } else if (c == u'/' && i + 1 < n && select[i + 1] == u'*') {
            const int end = int(select.indexOf(QStringLiteral("*/"), i + 2));
            i = end < 0 ? n : end + 2;
        } else if (c == u'-' && i + 1 < n && select[i + 1] == u'-') {
            const int end = int(select.indexOf(u'\n', i));
            i = end < 0 ? n : end;
        } else if (c == u'(' || c == u')') {
            depth += c == u'(' ? 1 : -1;
            ++i;
        } else if (c.isLetter() || c == u'_' || c == u'"') {
            int j = i;
            if (c == u'"') {
                j = int(select.indexOf(u'"', i + 1));
                if (j < 0)
                    return {};
                ++j;
            } else {
                while (j < n && (select[j].isLetterOrNumber() || select[j] == u'_' || select[j] == u'$'))
                    ++j;
            }
            const QString word = select.mid(i, j - i);
            i = j;
            if (depth != 0 || word.compare(QLatin1String("FROM"), Qt::CaseInsensitive) != 0)
                continue;
            while (i < n && select[i].isSpace())
                ++i;
            if (i < n && select[i] == u'"') {
                const int end = int(select.indexOf(u'"', i + 1));
                return end < 0 ? QString() : select.mid(i + 1, end - i - 1);
            }
            int k = i;
            while (k < n && (select[k].isLetterOrNumber() || select[k] == u'_' || select[k] == u'$'))
                ++k;
            return select.mid(i, k - i).toUpper();
        } else {
            ++i;
        }
    }
    return {};
}

// The dataset is closed before its text is replaced. Parameters are copied by name without regard
// to case, and names the dataset does not have are ignored.
void Provider::prepare(const DataRequestArgs& args)
{
    SqlDataSet& sds = requireDataSet();
    if (!args.commandText.isEmpty() && args.commandText != sds.commandText()) {
        if (!m_options.allowCommandText)
            throw Error(QStringLiteral("CommandText changes are not allowed"));
        sds.close();
        sds.setCommandText(args.commandText);
    }
    for (int i = 0; i < args.params.count(); ++i)
        if (Param* p = sds.params().findParam(args.params.at(i).name()))
            p->setValue(args.params.at(i).value());
}

// The statements are built only to read their columns. Each detail dataset adds a DataSet field
// whose nested definitions come from the detail's own select.
QList<FieldDef> Provider::metadata(const DataRequestArgs& args)
{
    prepare(args);
    SqlDataSet& sds = requireDataSet();
    db::Connection& cn = sds.requireConnection();
    db::Statement st(cn, sds.commandText());
    const QString table = tableName(sds.commandText());
    QList<FieldDef> defs = columnDefs(st.columns(), table, d->primaryKey(cn, table));
    for (SqlDataSet* detail : std::as_const(sds.m_details)) {
        db::Statement dst(cn, detail->commandText());
        const QString detailTable = tableName(detail->commandText());
        FieldDef def;
        def.name = detail->name();
        def.type = FieldType::DataSet;
        def.nested = columnDefs(dst.columns(), detailTable, d->primaryKey(cn, detailTable));
        defs.append(def);
    }
    return defs;
}

// The table name is worked out again only when the command text changes. Each detail's parameters
// are matched by name to master columns, and openCount is recorded so that a later reopen of the
// dataset can be detected.
void Provider::open(const DataRequestArgs& args)
{
    prepare(args);
    SqlDataSet& sds = requireDataSet();
    sds.openForProvider();
    db::Connection& cn = sds.requireConnection();
    if (d->describedSelect != sds.commandText()) {
        d->describedSelect = sds.commandText();
        d->describedTable = tableName(d->describedSelect);
    }
    const QString& table = d->describedTable;
    d->defs = columnDefs(sds.statement()->columns(), table, d->primaryKey(cn, table));
    d->details.clear();
    for (SqlDataSet* detail : std::as_const(sds.m_details)) {
        Impl::Detail det;
        det.dataSet = detail;
        det.statement = d->select(cn, detail->commandText(), detail->keepPrepared());
        if (!det.statement)
            det.statement = std::make_shared<db::Statement>(cn, detail->commandText());
        const QString detailTable = tableName(detail->commandText());
        det.defs = columnDefs(det.statement->columns(), detailTable, d->primaryKey(cn, detailTable));
        for (const QString& name : det.statement->parameterNames())
            det.masterColumn.append(sds.statement()->columnIndex(name));
        FieldDef def;
        def.name = detail->name();
        def.type = FieldType::DataSet;
        def.nested = det.defs;
        d->defs.append(def);
        d->details.push_back(std::move(det));
    }
    d->reading = true;
    d->args = args;
    d->openCount = sds.m_openCount;
    d->sent = 0;
}

// A negative count reads every row, and 0 reads none and leaves the request open. Bindings are
// cleared before each master row, so a parameter with no value becomes unbound instead of keeping
// the last row's value. When the rows run out, the dataset is closed and reading ends.
Packet Provider::readRows(int count)
{
    SqlDataSet& sds = requireDataSet();
    Packet p;
    p.fields = d->defs;
    p.complete = false;
    std::vector<db::Value> values;
    while (count < 0 || int(p.rows.size()) < count) {
        if (!sds.fetchRow(values)) {
            p.complete = true;
            break;
        }
        PacketRow row;
        for (Impl::Detail& det : d->details) {
            db::Statement& st = *det.statement;
            st.clearBindings();
            const QStringList names = st.parameterNames();
            for (int i = 0; i < names.size(); ++i) {
                if (det.masterColumn[i] >= 0)
                    st.bind(names[i], values[size_t(det.masterColumn[i])]);
                else if (const Param* prm = det.dataSet->params().findParam(names[i]))
                    st.bind(names[i], prm->value());
            }
            st.execute();
            auto nested = std::make_shared<Packet>();
            nested->fields = det.defs;
            while (st.next()) {
                const QList<db::Value>& r = st.row();
                // Detail rows carry no details of their own, so nesting goes one level deep.
                nested->rows.push_back(PacketRow{std::vector<db::Value>(r.begin(), r.end()), {}});
            }
            row.details.push_back(std::move(nested));
        }
        row.values = std::move(values);
        // values was moved into the row, so it is reset to an empty vector before the next fetch
        // fills it.
        values = {};
        p.rows.push_back(std::move(row));
    }
    d->sent += int(p.rows.size());
    if (p.complete || count == 0) {
        d->reading = p.complete ? false : d->reading;
        if (p.complete)
            sds.close();
    }
    return p;
}

Packet Provider::getRecords(const DataRequestArgs& args, int count)
{
    open(args);
    return readRows(count);
}

// Continues only if the open read is the same request at the same offset. Otherwise it reopens and
// fetches and discards skip rows: after 50 rows sent, skip 50 either continues or reopens and
// discards 50. A dead server is retried once, and only when continuing on a connection that may
// attach again.
Packet Provider::getMoreRecords(const DataRequestArgs& args, int skip, int count)
{
    SqlDataSet& sds = requireDataSet();
    // A statement its connection lost (and attached again since) has no rows left to read: it runs
    // again.
    const bool same = d->reading && d->sent == skip && d->openCount == sds.m_openCount && sds.statement() &&
                      sds.statement()->isPrepared() && d->args.commandText == args.commandText &&
                      sameParams(d->args.params, args.params);
    auto reopen = [&] {
        open(args);
        std::vector<db::Value> values;
        for (int i = 0; i < skip && sds.fetchRow(values); ++i)
            ++d->sent;
    };
    if (!same)
        reopen();
    try {
        return readRows(count);
    } catch (const db::ServerUnavailable&) {
        // The rows left went with a connection found dead (a server restarted since the last
        // packet): read again on a new attachment, past those already sent.
        if (!same || !sds.requireConnection().mayAttachAgain())
            throw;
        reopen();
        return readRows(count);
    }
}

// Runs the data-request handler, then returns all rows of the current command with default
// arguments.
Packet Provider::dataRequest(const db::Value& input)
{
    onDataRequest(*this, input);
    return getRecords({}, -1);
}

int Provider::execute(const DataRequestArgs& args)
{
    prepare(args);
    return requireDataSet().execSql();
}

// The delta is put on its first row both before and after the handler runs, so the writer starts
// from the top. Inside a caller's transaction a savepoint is used, so a failure undoes only this
// apply. The re-read of saved rows happens before the commit, so a failed refresh rolls back too.
int Provider::applyUpdates(Delta& delta, int maxErrors)
{
    SqlDataSet& sds = requireDataSet();
    db::Connection& cn = sds.requireConnection();
    delta.first();
    onUpdateData(*this, delta);
    delta.first();

    const QString table = tableName(sds.commandText());
    std::vector<QString> nestedTables; // one per nested dataset field, in order
    for (SqlDataSet* detail : std::as_const(sds.m_details))
        nestedTables.push_back(tableName(detail->commandText()));

    if (!cn.keepsPrepared())
        d->kept.clear(); // what a scope that ended kept is let go of already
    const bool own = !cn.inTransaction();
    if (own)
        cn.startTransaction();
    else
        cn.execute(QStringLiteral("savepoint ZVK_APPLY"));
    // The two empty braces start the Writer's statement caches (prepared and inserts) empty.
    Impl::Writer writer{*this, cn, maxErrors, 0, false, -1, {}, {}};
    // Errors from the rollback are swallowed, so the exception that caused the undo is the one
    // that propagates.
    auto undo = [&] {
        try {
            if (own)
                cn.rollback();
            else
                cn.execute(QStringLiteral("rollback to savepoint ZVK_APPLY"));
        } catch (const std::exception&) {
        }
    };
    try {
        writer.resolve(delta, table, nestedTables);
    } catch (...) {
        undo();
        throw;
    }
    // Past the error limit, all writes are undone and every row at every level is marked not
    // applied. The number of failures is returned instead of being thrown.
    if (maxErrors >= 0 && writer.errors > maxErrors) {
        undo();
        std::function<void(Delta&)> unapply = [&](Delta& dl) {
            for (DeltaRow& r : dl.rows()) {
                r.applied = false;
                for (auto& sub : r.details)
                    if (sub)
                        unapply(*sub);
            }
        };
        unapply(delta);
        return writer.errors;
    }
    try {
        if (m_options.autoRefresh) {
            writer.refresh(delta, table, sds.keepPrepared());
            for (DeltaRow& r : delta.rows())
                for (size_t k = 0; k < r.details.size() && k < nestedTables.size(); ++k)
                    if (r.details[k])
                        writer.refresh(*r.details[k], nestedTables[k],
                                       sds.m_details[qsizetype(k)]->keepPrepared());
        }
        if (own)
            cn.commit();
        else
            cn.execute(QStringLiteral("release savepoint ZVK_APPLY only"));
    } catch (...) {
        undo();
        throw;
    }
    return writer.errors;
}

} // namespace data
