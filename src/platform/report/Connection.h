#pragma once

#include "platform/db/Value.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace report {

// Rows a report reads by the connection's name. The engine opens every connection a report uses
// once a run, then walks the rows of those its sections iterate: first(), then next() until eof().
// A section linked to its master with "reopen" is opened again for each master row; meanwhile
// masterValue() gives the master's values of the link, so open() can bind them:
//
//   RvDsVencTitulosPed.onOpen.install([&](report::DataSetConnection& c) {
//       sdsVencTitulosPed.close();
//       sdsVencTitulosPed.params().param("COD_PEDIDO").setValue(c.masterValue("COD_PEDIDO"));
//       sdsVencTitulosPed.open();
//   });
class Connection
{
public:
    explicit Connection(QString name) : m_name(std::move(name)) {}
    virtual ~Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& name() const { return m_name; }

    virtual void open() {}
    virtual QStringList columns() const = 0;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // The current row's value and its own display text (a null value shows as an empty text).
    virtual db::Value value(const QString& column) const = 0;
    virtual QString text(const QString& column) const = 0;

    // The master row's value of a link column (named as in this connection), null when the
    // connection is not being opened for a master row.
    db::Value masterValue(const QString& column) const;
    void setMasterValues(const QStringList& columns, const QList<db::Value>& values);

private:
    QString m_name;
    QStringList m_masterColumns;
    QList<db::Value> m_masterValues;
};

} // namespace report
