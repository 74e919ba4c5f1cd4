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

namespace db {
class Connection;
}

namespace data {

class StoredProc
{
public:
    explicit StoredProc(db::Connection* connection = nullptr, const QString& procName = {});

    db::Connection* connection() const { return m_connection; }
    void setConnection(db::Connection* connection);
    const QString& procName() const { return m_procName; }
    void setProcName(const QString& name);

    Params& params(); // inputs then outputs
    QStringList inputNames();
    QStringList outputNames();
    void execProc();

private:
    void prepare();

    db::Connection* m_connection;
    QString m_procName;
    Params m_params;
    QStringList m_inputs;
    QStringList m_outputs;
    bool m_prepared = false;
};

} // namespace data
