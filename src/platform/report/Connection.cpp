/*
 * Stores a master row's link values and looks them up by column name.
 */
#include "Connection.h"

namespace report {

db::Value Connection::masterValue(const QString& column) const
{
    // Case-insensitive, and the first match wins. value(i) gives null when fewer values than
    // columns were set.
    for (qsizetype i = 0; i < m_masterColumns.size(); ++i)
        if (m_masterColumns[i].compare(column, Qt::CaseInsensitive) == 0)
            return m_masterValues.value(i);
    return {};
}

void Connection::setMasterValues(const QStringList& columns, const QList<db::Value>& values)
{
    m_masterColumns = columns;
    m_masterValues = values;
}

} // namespace report
