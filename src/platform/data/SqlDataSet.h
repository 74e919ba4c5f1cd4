#pragma once

// A statement with :NAME parameters on a connection. As a dataset it is read forwards only and
// cannot be edited; providers read it for client datasets.
//
//   data::SqlDataSet SdsEmpresa(&cn, "Select * from EMPRESA");
//   SdsEmpresa.open();
//   bool exige = SdsEmpresa.field("EXIGE_LOTE_PED_SAIDA").asString() == "S";
//
//   SdsSQL.setCommandText("delete from T where COD = :COD");
//   SdsSQL.params().param("COD").setValue(3);
//   int rows = SdsSQL.execSql();
//
//   SdsPedidoItem.setDataSource(&dsPedidoCab);     // :COD_EMP, :COD_PEDIDO from the master row

#include "DataSet.h"
#include "Params.h"

namespace db {
class Connection;
class Statement;
} // namespace db

namespace data {

class SqlDataSet : public DataSet
{
public:
    explicit SqlDataSet(db::Connection* connection = nullptr, const QString& commandText = {},
                        const QString& name = {});
    ~SqlDataSet() override;

    db::Connection* connection() const { return m_connection; }
    void setConnection(db::Connection* connection) { m_connection = connection; }
    const QString& commandText() const { return m_commandText; }
    void setCommandText(const QString& sql); // parameters re-derived, values of kept names kept
    Params& params() { return m_params; }

    // Detail of a master: parameters named like master fields take the master row's values.
    void setDataSource(DataSource* master);
    DataSource* dataSource() const { return m_master; }

    // Kept prepared from one open to the next while set and the text stays the same, whether or not
    // a db::KeepPrepared scope lives: for a select of tables alone (nothing in it a trigger or a
    // procedure) that its owner opens again and again for a while. Unset lets go of it. Its
    // provider then keeps the select that reads its saved rows back (and a nested dataset's read)
    // prepared too, until it runs it unset.
    void setKeepPrepared(bool keep);
    bool keepPrepared() const { return m_keepPrepared; }

    int execSql();                                    // rows affected
    bool canModify() const override { return false; } // its rows are read only

    // For providers: the running statement (after open), and its rows one by one.
    db::Statement* statement() const;
    bool fetchRow(std::vector<db::Value>& values); // false at the end

protected:
    void doOpen() override;
    void doClose() override;
    bool fetchMore() override;

private:
    friend class Provider;
    void bindParams(db::Statement& st, const Params& extra);
    db::Connection& requireConnection() const;
    void openForProvider(); // runs the statement; the provider reads the rows with fetchRow

    db::Connection* m_connection;
    QString m_commandText;
    Params m_params;
    DataSource* m_master = nullptr;
    SqlDataSet* m_masterSql = nullptr;
    QList<SqlDataSet*> m_details; // SQL datasets whose data source shows this one
    // Run again by later opens while a db::KeepPrepared scope lives on the connection or
    // keepPrepared() holds, and the text stays the same; otherwise prepared at each open and let go
    // of at each close.
    std::unique_ptr<db::Statement> m_prepared;
    bool m_keepPrepared = false;
    db::Statement* m_statement = nullptr; // while open
    bool m_providerMode = false;
    quint64 m_openCount = 0;
};

} // namespace data
