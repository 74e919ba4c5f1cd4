/*
 * Looks up delta fields by name without case and reads the row under the handler cursor. An
 * unknown field, or reading once the cursor is past the last row, throws data::Error.
 */
#include "Delta.h"

#include "Error.h"

namespace data {

int Delta::fieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool Delta::hasChanges() const
{
    // A row counts when its own status is not Unmodified, or when any of its nested deltas has
    // changes, checked recursively; null detail slots are skipped.
    for (const DeltaRow& r : m_rows) {
        if (r.status != UpdateStatus::Unmodified)
            return true;
        for (const auto& d : r.details)
            if (d && d->hasChanges())
                return true;
    }
    return false;
}

const DeltaRow& Delta::current() const
{
    if (eof())
        throw Error(QStringLiteral("No current record in the delta"));
    return m_rows[size_t(m_pos)];
}

UpdateStatus Delta::updateStatus() const
{
    return current().status;
}

db::Value Delta::value(const QString& field) const
{
    const int i = fieldIndex(field);
    if (i < 0)
        throw Error(QStringLiteral("Field '%1' not found").arg(field));
    return current().values[size_t(i)];
}

db::Value Delta::oldValue(const QString& field) const
{
    const int i = fieldIndex(field);
    if (i < 0)
        throw Error(QStringLiteral("Field '%1' not found").arg(field));
    const DeltaRow& r = current();
    // When no original values were kept for the row, its current values serve as the old ones.
    return r.original.empty() ? r.values[size_t(i)] : r.original[size_t(i)];
}

} // namespace data
