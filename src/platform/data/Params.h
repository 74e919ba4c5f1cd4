#pragma once

// Named statement parameters (":COD_EMP"), set by name or by position. An unset parameter is NULL.
//
//   SdsPedidoItem.params().param("COD_EMP").setValue(1);
//   cdsLogin.params().at(0).setValue(usuario);
//   CdsCliente.params().param("COD_CLIE").setAsString("123");   // the database converts it

#include "platform/db/Value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace data {

class Param
{
public:
    explicit Param(const QString& name) : m_name(name) {}
    const QString& name() const { return m_name; }
    const db::Value& value() const { return m_value; }
    void setValue(const db::Value& value) { m_value = value; }
    bool isNull() const { return m_value.isNull(); }
    void clear() { m_value = db::Value(); }
    QString asString() const { return m_value.toString(); }
    qint64 asInteger() const { return m_value.toInt64(); }
    void setAsString(const QString& v) { m_value = v; }
    void setAsInteger(qint64 v) { m_value = v; }

private:
    QString m_name;
    db::Value m_value;
};

class Params
{
public:
    Params() = default;
    Params(const Params& o);
    Params& operator=(const Params& o);

    int count() const { return int(m_params.size()); }
    bool isEmpty() const { return m_params.empty(); }
    Param& at(int index); // throws data::Error when out of range
    const Param& at(int index) const;
    Param& param(const QString& name); // throws data::Error "Parameter 'X' not found"
    Param* findParam(const QString& name) const;
    QStringList names() const;

    // Makes the list exactly these names, keeping the values of names already there.
    void setNames(const QStringList& names);
    // Adds a parameter (or returns the existing one of that name).
    Param& add(const QString& name);
    void clearValues();
    void clear() { m_params.clear(); }

private:
    std::vector<std::unique_ptr<Param>> m_params;
};

} // namespace data
