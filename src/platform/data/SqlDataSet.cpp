/*
 * Runs an SQL statement on a connection and feeds its rows into a DataSet. Parameter names come
 * from the statement text. Their values are taken first from the caller's extras, then from a
 * same-named field of an active master, then from the dataset's own params. doOpen reuses a kept
 * prepared statement while its connection and text still match, and doClose then closes it instead
 * of dropping it. Master and detail SqlDataSets point at each other, and each side clears the
 * other's link when it is destroyed.
 */
#include "SqlDataSet.h"

#include "ColumnDefs.h"
#include "DataSource.h"
#include "Error.h"
#include "RowSet.h"
#include "platform/db/Statement.h"

namespace data {

SqlDataSet::SqlDataSet(db::Connection* connection, const QString& commandText, const QString& name)
    : DataSet(name), m_connection(connection)
{
    setCommandText(commandText);
}

SqlDataSet::~SqlDataSet()
{
    // Unlinks both directions so neither master nor details keep a dangling pointer to this one.
    for (SqlDataSet* d : std::as_const(m_details))
        if (d->m_masterSql == this)
            d->m_masterSql = nullptr;
    if (m_masterSql)
        m_masterSql->m_details.removeOne(this);
}

void SqlDataSet::setCommandText(const QString& sql)
{
    m_commandText = sql;
    QStringList names;
    db::Statement::parseParameters(sql, &names);
    m_params.setNames(names);
}

void SqlDataSet::setDataSource(DataSource* master)
{
    // Leaves the old master's list before joining the new one, so a dataset is a detail of at most
    // one master.
    if (m_masterSql)
        m_masterSql->m_details.removeOne(this);
    m_master = master;
    // A master whose dataset is not an SqlDataSet still supplies field values through m_master,
    // but it is not linked.
    m_masterSql = master ? dynamic_cast<SqlDataSet*>(master->dataSet()) : nullptr;
    if (m_masterSql)
        m_masterSql->m_details.append(this);
}

db::Connection& SqlDataSet::requireConnection() const
{
    if (!m_connection)
        throw Error(QStringLiteral("Missing connection for dataset '%1'").arg(name()));
    return *m_connection;
}

void SqlDataSet::bindParams(db::Statement& st, const Params& extra)
{
    DataSet* master = m_master ? m_master->dataSet() : nullptr;
    for (const QString& name : st.parameterNames()) {
        if (const Param* p = extra.findParam(name)) {
            st.bind(name, p->value());
            continue;
        }
        if (master && master->isActive())
            if (Field* f = master->findField(name)) {
                st.bind(name, f->value());
                continue;
            }
        // Names found in none of the three sources stay unbound.
        if (const Param* p = m_params.findParam(name))
            st.bind(name, p->value());
    }
}

void SqlDataSet::doOpen()
{
    if (m_commandText.trimmed().isEmpty())
        throw Error(QStringLiteral("SQL statement for dataset '%1' is empty").arg(name()));
    db::Connection& cn = requireConnection();
    // Reuse needs the statement to be kept, or still prepared while keepPrepared is on, on the
    // same connection with the same text; otherwise a new kept statement replaces it.
    if (m_prepared && (m_prepared->isKept() || (m_keepPrepared && m_prepared->isPrepared())) &&
        &m_prepared->connection() == &cn && m_prepared->sql() == m_commandText) {
        m_prepared->clearBindings(); // what this open does not bind is NULL, as in a new statement
    } else {
        m_prepared = std::make_unique<db::Statement>(cn, m_commandText);
        m_prepared->keep();
    }
    m_statement = m_prepared.get();
    bindParams(*m_statement, {});
    m_statement->execute();
    ++m_openCount;
    // Fields are created only when the dataset has none, so later opens keep the first column
    // layout.
    if (fieldCount() == 0)
        for (const FieldDef& def : columnDefs(m_statement->columns(), {}))
            createField(def.name, def.type, def.size, def.scale, FieldKind::Data);
}

void SqlDataSet::doClose()
{
    m_statement = nullptr;
    if (m_prepared && (m_prepared->isKept() || m_keepPrepared))
        m_prepared->close();
    else
        m_prepared.reset();
}

void SqlDataSet::setKeepPrepared(bool keep)
{
    m_keepPrepared = keep;
    // Drops the statement only while closed and not kept by the statement itself.
    if (!keep && !m_statement && m_prepared && !m_prepared->isKept())
        m_prepared.reset();
}

bool SqlDataSet::fetchMore()
{
    // In provider mode rows are pulled through fetchRow by the provider and are not appended to
    // the dataset's own rows.
    if (m_providerMode)
        return false;
    std::vector<db::Value> values;
    if (!fetchRow(values))
        return false;
    // Index of the first new row, passed to rowsAppended.
    const int first = int(rows().rows.size());
    appendRow(std::move(values));
    rowsAppended(first);
    return true;
}

bool SqlDataSet::fetchRow(std::vector<db::Value>& values)
{
    if (!m_statement || !m_statement->isQuery())
        return false;
    // Reaching the end closes the statement.
    if (!m_statement->next()) {
        m_statement->close();
        return false;
    }
    const QList<db::Value>& row = m_statement->row();
    values.assign(row.begin(), row.end());
    return true;
}

db::Statement* SqlDataSet::statement() const
{
    return m_statement;
}

int SqlDataSet::execSql()
{
    // Uses its own statement, not the prepared one, so an open cursor is left as it is.
    db::Statement st(requireConnection(), m_commandText);
    bindParams(st, {});
    st.execute();
    return st.rowsAffected();
}

void SqlDataSet::openForProvider()
{
    // Closing first makes open run the statement again.
    close();
    m_providerMode = true;
    try {
        open();
    } catch (...) {
        // The flag is cleared on failure as well, so fetchMore works again after a failed provider
        // open.
        m_providerMode = false;
        throw;
    }
    m_providerMode = false;
}

} // namespace data
