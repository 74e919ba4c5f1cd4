#pragma once

// The pending changes a client dataset sends its provider: one record per changed row, with the
// values as read next to the new ones. onUpdateData handlers walk it like a dataset:
//
//   auto g = DspCliente.onUpdateData.install([](data::Provider& p, data::Delta& d) {
//       for (; !d.eof(); d.next())
//           if (d.updateStatus() == data::UpdateStatus::Deleted) audit(p.name(), "Apagado");
//   });

#include "Packet.h"
#include "Refusal.h"

#include <QString>
#include <memory>
#include <vector>

namespace data {

enum class UpdateStatus
{
    Unmodified,
    Modified,
    Inserted,
    Deleted
};

struct Row;
class Delta;

struct DeltaRow
{
    UpdateStatus status = UpdateStatus::Unmodified;
    std::vector<db::Value> values;               // the row now (for a deleted row: as it was read)
    std::vector<db::Value> original;             // as read, for a modified row
    std::vector<std::unique_ptr<Delta>> details; // changes of nested rows, one per nested field def
    Row* row = nullptr;                          // the client's row

    // Filled by the provider.
    bool applied = false;
    bool failed = false;
    QString error;
    Refusal refusal;       // what the database refused, when its error tells
    bool conflict = false; // the failure was another transaction's hold on the row (conflict, deadlock)
    std::vector<db::Value> refreshed; // values read back after the write (automatic refresh)
};

class Delta
{
public:
    Delta() = default;
    explicit Delta(QList<FieldDef> fields) : m_fields(std::move(fields)) {}

    const QList<FieldDef>& fields() const { return m_fields; }
    int fieldIndex(const QString& name) const; // -1 when absent (no case)
    std::vector<DeltaRow>& rows() { return m_rows; }
    const std::vector<DeltaRow>& rows() const { return m_rows; }
    bool hasChanges() const; // a row (or a nested row) not Unmodified

    // Cursor for handlers.
    int recordCount() const { return int(m_rows.size()); }
    void first() { m_pos = 0; }
    void next()
    {
        if (m_pos < recordCount())
            ++m_pos;
    }
    bool eof() const { return m_pos >= recordCount(); }
    UpdateStatus updateStatus() const;
    db::Value value(const QString& field) const;    // the new value
    db::Value oldValue(const QString& field) const; // as read

private:
    const DeltaRow& current() const;

    QList<FieldDef> m_fields;
    std::vector<DeltaRow> m_rows;
    int m_pos = 0;
};

} // namespace data
