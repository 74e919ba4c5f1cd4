#pragma once

// Rows held in memory with a log of their changes, read from a provider (or defined in memory),
// written back with applyUpdates.
//
//   data::ClientDataSet CdsBairro(&DspBairro, "CdsBairro");
//   CdsBairro.open();
//   CdsBairro.append();  CdsBairro.field("DES_BAIRRO").setValue("CENTRO");  CdsBairro.post();
//   int errors = CdsBairro.applyUpdates(-1);     // refused rows stay pending, onReconcileError
//
//   cdsSQL.close(); cdsSQL.setCommandText("select ... where COD = :COD");
//   cdsSQL.params().param("COD").setValue(7); cdsSQL.open();
//
//   CdsPedidoItem.setDataSetField(CdsPedidoCab.field("SdsPedidoItem"));   // nested items
//   CdsPedidoItem.addAggregateField("Qtd_itens", "count(COD_PROD_EMB)");
//
//   CdsLocal.addField("COD_EMP", data::FieldType::Integer); CdsLocal.createDataSet();  // in memory
//
//   CdsBairro.declareField("COD_BAIRRO", data::FieldType::Integer);     // persistent fields, checked
//   CdsBairro.declareField("DES_BAIRRO", data::FieldType::String, 40);  // by the first open

#include "DataSet.h"
#include "Delta.h"
#include "Error.h"
#include "Packet.h"
#include "Params.h"

#include <optional>

namespace db {
class Connection;
}

namespace data {

class Provider;

enum class UpdateKind
{
    Modify,
    Insert,
    Delete
};
enum class ReconcileAction
{
    Skip,  // the change stays pending (the default)
    Cancel // the change is undone in the dataset
};

class ReconcileError : public Error
{
public:
    ReconcileError(const QString& message, UpdateKind kind, bool conflict = false)
        : Error(message), m_kind(kind), m_conflict(conflict)
    {}
    UpdateKind kind() const { return m_kind; }
    // Another transaction held or changed the row (update or lock conflict, deadlock): the same work
    // may succeed once that transaction has ended.
    bool isConflict() const { return m_conflict; }

private:
    UpdateKind m_kind;
    bool m_conflict;
};

class ClientDataSet : public DataSet
{
public:
    explicit ClientDataSet(Provider* provider = nullptr, const QString& name = {});
    ~ClientDataSet() override;

    Provider* provider() const { return m_provider; }
    void setProvider(Provider* provider);
    const QString& commandText() const { return m_commandText; }
    void setCommandText(const QString& sql); // parameters re-derived from the text
    // Those of the provider's SQL dataset until the command text is set: a copy taken when first
    // asked for, then sent with every request. Never asked for, the SQL dataset's own values hold.
    Params& params();

    // Rows per request: -1 all, 0 structure only, N then N more whenever the cursor reaches the end
    // (or a grid showing the rows needs more).
    int packetRecords() const { return m_packetRecords; }
    void setPacketRecords(int count) { m_packetRecords = count; }
    int getNextPacket(); // rows added
    bool isComplete() const { return m_complete; }

    // In-memory datasets: the fields added with addField become an empty open dataset.
    void createDataSet();
    void emptyDataSet(); // every row removed, nothing logged

    // The provider runs the command text (a statement, not a query); rows affected.
    int execute();

    // Data packets: a copy of the structure and rows; setData replaces them (and opens).
    Packet data() const;
    void setData(const Packet& packet);
    Packet dataRequest(const db::Value& input);

    // Persistent fields of a dataset whose rows come from its provider, declared before it is first
    // opened (nothing is read from the database): the dataset then has these data fields only. Each
    // open checks them against the statement's columns; a column missing, or of another type, size
    // (texts only) or scale, is an error. Provider flags set on them before that open are kept.
    // A nested detail may declare its fields too (bound before its master opens): they are checked
    // against its statement's columns whenever the master reads rows.
    Field& declareField(const QString& name, FieldType type, int size = 0, int scale = 0);

    // --- change log
    int changeCount() const; // changed rows, nested ones included
    bool hasChanges() const { return changeCount() > 0; }
    // Refused rows; a nested detail applies through its master. Inside an explicit transaction of the
    // provider's connection the rows written become unmodified only when it commits: a rollback
    // leaves them pending as they were, and until it ends a further apply does not send them again.
    int applyUpdates(int maxErrors);
    void cancelUpdates();
    // After an apply the database refused: the active row's change, left pending by the reconcile
    // handler (Skip), goes back to being edited as it was posted (a new row inserted again, a changed
    // row edited over the values it had), as if its post had failed; no event runs. The rows are read
    // again first, as the database has them, when nothing else is pending and readAgain holds (an
    // apply that never reached the database, its connection lost, leaves them as they are).
    void editRefusedChange(bool readAgain = true);
    UpdateStatus updateStatus() const; // of the active row
    void refresh() override;           // refused (data::Error) while changes are pending

    // --- nested details: the rows of the master's dataset field, following the master's cursor
    void setDataSetField(Field& field);
    Field* dataSetField() const { return m_dataSetField; }

    // --- aggregates over the rows of the view: sum(expr), count(field); expr of fields, + - * ( )
    Field& addAggregateField(const QString& name, const QString& expression);
    bool aggregatesActive() const { return m_aggregatesActive; }
    void setAggregatesActive(bool active);

    Event<ClientDataSet&> beforeApplyUpdates;
    Event<ClientDataSet&, const ReconcileError&, UpdateKind, ReconcileAction&> onReconcileError;

protected:
    void doOpen() override;
    void doClose() override;
    bool fetchMore() override;
    void loadFieldDefs() override;
    void checkParentState() override;
    void detailsCheckBrowseMode() override;
    void detailsCancel() override;
    void activeRowChanged() override;
    db::Value aggregateValue(const Field& field) const override;

private:
    void createFields(const QList<FieldDef>& defs);
    const QList<FieldDef>* nestedDefs() const;
    void loadPacket(Packet&& packet, bool keepRows);
    std::vector<int> mapNested(FieldDef& nestedDef);
    static bool hasDeclared(const QList<Field*>& fields);
    Delta buildDelta(RowSet& set) const;
    int nestedIndexOfDef(const QString& name) const;
    enum class Settle
    {
        All,
        Failed, // refused rows only: the written ones wait for the transaction
        Applied
    };
    void reconcile(Delta& delta, RowSet& set, ClientDataSet& top, Settle which = Settle::All);
    void reconcileRows(Delta& delta, RowSet& set, ClientDataSet& handler, bool raw, Settle which);
    void awaitCommit(Delta&& delta, db::Connection& connection);
    void transactionEnded(bool committed);
    void forgetAwaiting();
    void revertTree(RowSet& set, Row* row);
    void bind();
    void setRecNoQuiet(int index);

    struct Impl;
    std::unique_ptr<Impl> d;
    Provider* m_provider = nullptr;
    QString m_commandText;
    Params m_params;
    int m_packetRecords = -1;
    bool m_complete = true;
    Field* m_dataSetField = nullptr;
    bool m_aggregatesActive = true;
};

// Applies every change of the dataset or none, for work that is all or nothing: the first row the
// database refused, as its message (every row then stays pending), or nothing when all went
// through. A row another transaction held or changed raises db::UpdateConflict with its message
// instead, so the work can run again once that transaction has ended. The dataset's own reconcile
// handler is not called.
//
//   if (const auto recusa = data::applyAllOrNothing(CdsNotaCab))
//       throw Recusado(*recusa);
std::optional<QString> applyAllOrNothing(ClientDataSet& dataSet);

} // namespace data
