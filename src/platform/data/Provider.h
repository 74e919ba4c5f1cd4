#pragma once

// Serves a client dataset with the rows of an SQL dataset and writes the client's changes back with
// generated statements (values always bound as parameters).
//
//   data::SqlDataSet SdsBairro(&cn, "Select * from BAIRRO");
//   data::Provider DspBairro(&SdsBairro, "DspBairro");
//   DspBairro.setUpdateMode(data::UpdateMode::KeyOnly);
//   data::ClientDataSet CdsBairro(&DspBairro, "CdsBairro");
//
// The table written is the one the SELECT reads from ("Select * from T where ..."); key fields are
// the table's primary key unless the client changes the fields' provider flags. Nested details are
// SQL datasets whose master source shows this provider's dataset.

#include "Delta.h"
#include "Event.h"
#include "Packet.h"
#include "Params.h"

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace data {

class SqlDataSet;

enum class UpdateMode
{
    WhereAll, // UPDATE / DELETE located by every value the row was read with (NULL-safe)
    KeyOnly   // located by the key fields
};

struct ProviderOptions
{
    bool allowCommandText = false;     // the client may send its own statement text
    bool autoRefresh = false;          // rows written are read back into the client
    bool fetchBlobsOnDemand = false;   // accepted; blobs are read whole
    bool fetchDetailsOnDemand = false; // accepted; details are read with their master
    bool operator==(const ProviderOptions&) const = default;
};

// What a client asks for when it opens or fetches.
struct DataRequestArgs
{
    QString commandText; // empty: the SQL dataset's own statement
    Params params;       // forwarded to the SQL dataset's parameters of the same name
};

class Provider
{
public:
    explicit Provider(SqlDataSet* dataSet = nullptr, const QString& name = {});
    ~Provider();
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    SqlDataSet* dataSet() const { return m_dataSet; }
    void setDataSet(SqlDataSet* dataSet);
    ProviderOptions options() const { return m_options; }
    void setOptions(ProviderOptions options) { m_options = options; }
    UpdateMode updateMode() const { return m_updateMode; }
    void setUpdateMode(UpdateMode mode) { m_updateMode = mode; }

    // Before a delta is applied; the handler may walk it. Throwing aborts the apply.
    Event<Provider&, Delta&> onUpdateData;
    // A client's data request: the handler prepares the SQL dataset for the condition (sets its
    // statement, opens it); the answer is then every row of that dataset.
    Event<Provider&, const db::Value&> onDataRequest;

    // --- the client side (ClientDataSet calls these)
    // Column definitions of the statement, without reading rows.
    QList<FieldDef> metadata(const DataRequestArgs& args);
    // Opens the statement and sends up to `count` rows (-1: all, 0: none).
    Packet getRecords(const DataRequestArgs& args, int count);
    // `count` more rows (-1: all) after the first `skip` of the same request; the statement is read on
    // where it stopped, or run again when another request used the SQL dataset meanwhile.
    Packet getMoreRecords(const DataRequestArgs& args, int skip, int count);
    Packet dataRequest(const db::Value& input);
    // Runs the client's statement (not a query); rows affected.
    int execute(const DataRequestArgs& args);
    // Applies the delta in one unit of work. Returns the number of refused rows; rows are marked
    // applied / failed in the delta. With maxErrors >= 0 and more errors than that, nothing is written.
    int applyUpdates(Delta& delta, int maxErrors);

    // The table a SELECT writes to: the first one after its FROM ("" when there is none).
    static QString tableName(const QString& select);

private:
    struct Impl;
    void prepare(const DataRequestArgs& args);
    void open(const DataRequestArgs& args);
    Packet readRows(int count);
    SqlDataSet& requireDataSet() const;
    std::unique_ptr<Impl> d;
    QString m_name;
    SqlDataSet* m_dataSet = nullptr;
    ProviderOptions m_options;
    UpdateMode m_updateMode = UpdateMode::WhereAll;
};

} // namespace data
