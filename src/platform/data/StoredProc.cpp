/*
 * Runs a stored procedure by name: prepare() reads its parameter list once from the database's
 * catalogue, sorts the names into inputs and outputs, and gives them to m_params. execProc()
 * builds an "execute procedure" call, binds the inputs by position and copies the first result row
 * into the outputs. Changing the connection or the name clears that cache and the kept call.
 */
#include "StoredProc.h"

#include "Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

namespace data {

StoredProc::StoredProc(db::Connection* connection, const QString& procName)
    : m_connection(connection), m_procName(procName)
{}

StoredProc::~StoredProc() = default;

void StoredProc::setConnection(db::Connection* connection)
{
    m_connection = connection;
    // The parameter list and any kept call belong to the old connection, so the next params() or
    // execProc() reads them again.
    m_prepared = false;
    m_statement.reset();
}

void StoredProc::setProcName(const QString& name)
{
    m_procName = name;
    m_prepared = false;
    m_statement.reset();
}

void StoredProc::setKeepPrepared(bool keep)
{
    m_keepPrepared = keep;
    if (!keep)
        m_statement.reset();
}

void StoredProc::prepare()
{
    if (m_prepared)
        return;
    if (!m_connection)
        throw Error(QStringLiteral("Missing connection for procedure '%1'").arg(m_procName));
    db::Statement st(*m_connection,
                     QStringLiteral("select trim(RDB$PARAMETER_NAME), RDB$PARAMETER_TYPE "
                                    "from RDB$PROCEDURE_PARAMETERS where RDB$PROCEDURE_NAME = :P "
                                    "order by RDB$PARAMETER_TYPE, RDB$PARAMETER_NUMBER"));
    // The name is trimmed and upper-cased before the lookup, so "sp_clie_cad " matches
    // SP_CLIE_CAD.
    st.bind(QStringLiteral("P"), m_procName.trimmed().toUpper());
    st.execute();
    m_inputs.clear();
    m_outputs.clear();
    // Type 0 rows are inputs and come first because of the ORDER BY, each group in declared order.
    // A name with no rows leaves both lists empty.
    while (st.next())
        (st.value(1).toInt() == 0 ? m_inputs : m_outputs).append(st.value(0).toString().trimmed());
    m_params.setNames(m_inputs + m_outputs);
    m_prepared = true;
}

Params& StoredProc::params()
{
    prepare();
    return m_params;
}

QStringList StoredProc::inputNames()
{
    prepare();
    return m_inputs;
}

QStringList StoredProc::outputNames()
{
    prepare();
    return m_outputs;
}

void StoredProc::execProc()
{
    prepare();
    std::unique_ptr<db::Statement> uma; // the call of this run only, when not kept
    // Both paths share the code below; the local statement is destroyed when the call returns.
    std::unique_ptr<db::Statement>& chamada = m_keepPrepared ? m_statement : uma;
    if (!chamada || !chamada->isPrepared()) {
        QStringList marks;
        // With two inputs, the call text is "execute procedure SP_X(:P0,:P1)", bound by position
        // below.
        for (int i = 0; i < m_inputs.size(); ++i)
            marks.append(QStringLiteral(":P%1").arg(i));
        chamada.reset();
        chamada = std::make_unique<db::Statement>(
            *m_connection, QStringLiteral("execute procedure ") + m_procName.trimmed() +
                               (marks.isEmpty() ? QString() : u'(' + marks.join(u',') + u')'));
    }
    db::Statement& st = *chamada;
    st.setReadsOnly(m_readsOnly);
    for (int i = 0; i < m_inputs.size(); ++i)
        st.bind(i, m_params.param(m_inputs[i]).value());
    st.execute();
    // Only the first row is read. With no row, the outputs keep their earlier values.
    if (!m_outputs.isEmpty() && st.next())
        for (int i = 0; i < m_outputs.size(); ++i)
            m_params.param(m_outputs[i]).setValue(st.value(i));
    st.close();
}

} // namespace data
