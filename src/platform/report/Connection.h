#pragma once

#include "platform/db/Value.h"

#include <QString>
#include <QStringList>

namespace report {

// Rows a report reads by the connection's name. The engine opens every connection a report uses
// once a run, then walks the rows of those its sections iterate: first(), then next() until eof().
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

private:
    QString m_name;
};

} // namespace report
