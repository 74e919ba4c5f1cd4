#pragma once

// An executable stored procedure: input parameters in, output parameters out, by name.
//
//   data::StoredProc spClieCad(&cn, "SP_CLIE_CAD");
//   spClieCad.params().param("COD_EMP").setValue(1);
//   spClieCad.execProc();
//   int cod = spClieCad.params().param("COD_CLIE").asInteger();
//
// The parameters are read from the database's description of the procedure; inputs left unset
// are NULL.

#include "Params.h"

#include <memory>

namespace db {
class Connection;
class Statement;
} // namespace db

namespace data {

class StoredProc
{
public:
    explicit StoredProc(db::Connection* connection = nullptr, const QString& procName = {});
    ~StoredProc();

    db::Connection* connection() const { return m_connection; }
    void setConnection(db::Connection* connection);
    const QString& procName() const { return m_procName; }
    void setProcName(const QString& name);

    Params& params(); // inputs then outputs
    QStringList inputNames();
    QStringList outputNames();
    void execProc();
    // A procedure called over and over (for every item of an order) keeps its call prepared, until
    // its connection closes. It then runs the body it was prepared with: a procedure altered
    // meanwhile is seen by a new StoredProc. Off by default.
    bool keepPrepared() const { return m_keepPrepared; }
    void setKeepPrepared(bool keep);
    // A procedure that writes nothing runs, outside an explicit transaction, in the connection's
    // reader instead of a transaction of its own. Off by default.
    void setReadsOnly(bool readsOnly) { m_readsOnly = readsOnly; }

private:
    void prepare();

    db::Connection* m_connection;
    QString m_procName;
    Params m_params;
    QStringList m_inputs;
    QStringList m_outputs;
    bool m_prepared = false;
    bool m_keepPrepared = false;
    bool m_readsOnly = false;
    std::unique_ptr<db::Statement> m_statement; // kept prepared
};

} // namespace data
