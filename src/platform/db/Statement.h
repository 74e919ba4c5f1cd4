#pragma once

#include "Column.h"
#include "Value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace Firebird {
class ITransaction;
}

namespace db {

class Connection;

// A prepared SQL statement with :NAME parameters (a name may stand more than once; they can also be
// bound by position). Values are bound, never pasted into the SQL text.
//
//   Statement st(cn, "select NOME from T where COD = :COD");
//   st.bind("COD", 7);
//   st.execute();
//   while (st.next()) use(st.value(0).toString());
class Statement
{
public:
    Statement(Connection& connection, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    const QString& sql() const { return m_sql; }
    Connection& connection() const;
    // Distinct parameter names in order of first appearance.
    const QStringList& parameterNames() const;
    int parameterCount() const; // placeholders, repeated names counted once
    Type parameterType(int index) const;

    void bind(const QString& name, const Value& value); // throws when the name is unknown
    void bind(int index, const Value& value);
    void bindAll(const QList<Value>& values);
    void clearBindings(); // every parameter NULL

    // Runs the statement. For a query the rows are then read with next().
    void execute();
    bool isQuery() const;
    // A call of a procedure that writes nothing: outside an explicit transaction it runs in the
    // connection's reader, as a query does (the engine refuses a write there).
    void setReadsOnly(bool readsOnly);
    // Still prepared on the server: false once its connection closed (it must be prepared anew), and
    // once let go of while its connection was idle (Connection::releaseIdle) or lost; run all the
    // same, such a statement is prepared again as it runs, the values bound to it kept.
    bool isPrepared() const;
    // Marks it for running again while a KeepPrepared scope lives on its connection (outside one it
    // stays unmarked); isKept() is true until the outermost scope ends, which lets go of it.
    void keep();
    bool isKept() const;
    int rowsAffected() const;

    const QList<Column>& columns() const;
    int columnIndex(const QString& nameOrAlias) const; // -1 when absent; alias first, no case
    bool next();
    const Value& value(int index) const;
    const Value& value(const QString& nameOrAlias) const;
    const QList<Value>& row() const;
    // Ends the result set (and an automatic transaction) before all rows are read.
    void close();

    // Splits the text into SQL with "?" and the names of its placeholders in order; quoted text and
    // comments are left alone.
    static QString parseParameters(const QString& sql, QStringList* names);

private:
    friend class Connection;
    void prepareOnServer(); // on a new attachment when the first try finds the connection dead
    void ensurePrepared();  // prepared anew when its connection attached again
    void lose();            // its connection was lost: handles let go of, rows still to read lost
    void release();         // let go of every server handle
    void detach();          // the connection closes: released, and it no longer names the connection
    void endKeeping();      // the outermost KeepPrepared scope ended: let go of it unless it reads rows
    void suspend();         // its connection is idle: let go of on the server unless it reads rows
    bool readsIn(const Firebird::ITransaction* transaction) const; // rows open in that transaction

    struct Impl;
    QString m_sql;
    std::unique_ptr<Impl> d;
};

} // namespace db
