/*
 * Forwards each row call of the report to the dataset the connection points at, reading fields by
 * name. Every call goes through current(), so a connection without a dataset throws report::Error
 * on its first use.
 */
#include "DataSetConnection.h"

#include "Error.h"
#include "platform/data/DataSet.h"

namespace report {

data::DataSet& DataSetConnection::current() const
{
    if (!m_dataSet)
        throw Error(QStringLiteral("Conexão %1 sem conjunto de dados").arg(name()));
    return *m_dataSet;
}

void DataSetConnection::open()
{
    // The handlers run first and may swap or reopen the dataset, so the dataset is opened here
    // only if it is still closed afterwards.
    onOpen(*this);
    if (!current().isActive())
        current().open();
}

QStringList DataSetConnection::columns() const
{
    QStringList names;
    for (const data::Field* f : current().fields())
        names.append(f->name());
    return names;
}

void DataSetConnection::first()
{
    current().first();
}

void DataSetConnection::next()
{
    current().next();
}

bool DataSetConnection::eof() const
{
    return current().eof();
}

db::Value DataSetConnection::value(const QString& column) const
{
    return current().field(column).value();
}

QString DataSetConnection::text(const QString& column) const
{
    return current().field(column).displayText();
}

} // namespace report
