#include "FirebirdApi.h"

#include <ibase.h>
#include <iberror.h>

namespace db::fb {

Firebird::IMaster* master()
{
    static Firebird::IMaster* instance = Firebird::fb_get_master_interface();
    return instance;
}

Firebird::IUtil* util()
{
    static Firebird::IUtil* instance = master()->getUtilInterface();
    return instance;
}

Status* StatusGuard::operator&()
{
    struct Holder
    {
        Firebird::IStatus* status = master()->getStatus();
        Status wrapper{status};
        ~Holder() { status->dispose(); }
    };
    thread_local Holder holder;
    holder.wrapper.init();
    return &holder.wrapper;
}

namespace {

QVector<qint64> errorCodes(const ISC_STATUS* v)
{
    QVector<qint64> codes;
    for (int i = 0; v[i] != isc_arg_end;) {
        switch (v[i]) {
        case isc_arg_gds:
            codes.append(v[i + 1]);
            i += 2;
            break;
        case isc_arg_cstring:
            i += 3;
            break;
        default:
            i += 2;
            break;
        }
    }
    return codes;
}

bool any(const QVector<qint64>& codes, std::initializer_list<qint64> wanted)
{
    for (qint64 c : wanted)
        if (codes.contains(c))
            return true;
    return false;
}

} // namespace

void raise(const Firebird::IStatus* status)
{
    const ISC_STATUS* vector = const_cast<Firebird::IStatus*>(status)->getErrors();
    char buffer[2048];
    util()->formatStatus(buffer, sizeof buffer, const_cast<Firebird::IStatus*>(status));
    const QString message = QString::fromUtf8(buffer).trimmed();
    const QVector<qint64> codes = errorCodes(vector);
    const int sqlCode = int(isc_sqlcode(vector));

    // isc_connect_reject: no Firebird answer within the connect timeout (or a refusal of the protocol).
    if (any(codes,
            {isc_unavailable, isc_network_error, isc_net_connect_err, isc_net_connect_listen_err,
             isc_net_lookup_err, isc_net_read_err, isc_net_write_err, isc_conn_lost, isc_connect_reject}))
        throw ServerUnavailable(message, codes, sqlCode);
    if (any(codes, {isc_cancelled}))
        throw Cancelled(message, codes, sqlCode);
    if (any(codes, {isc_io_error, isc_bad_db_format, isc_shutdown, isc_shutinprog}))
        throw DatabaseUnavailable(message, codes, sqlCode);
    if (any(codes, {isc_unique_key_violation, isc_no_dup}))
        throw KeyViolation(message, codes, sqlCode);
    // isc_no_cur_rec: a row the statement was changing was lost to another transaction changing it at
    // that moment (Firebird 3, under contention); run again, it finds the row.
    if (any(codes, {isc_update_conflict, isc_deadlock, isc_lock_conflict, isc_lock_timeout, isc_no_cur_rec}))
        throw UpdateConflict(message, codes, sqlCode);
    if (any(codes, {isc_string_truncation, isc_numeric_out_of_range}))
        throw ValueTooLarge(message, codes, sqlCode);
    if (any(codes, {isc_check_constraint}))
        throw CheckViolation(message, codes, sqlCode);
    if (any(codes, {isc_not_valid}))
        throw ColumnValidation(message, codes, sqlCode);
    // A row waited for and then deleted by the other transaction's commit: the server names it only
    // by its text.
    if (any(codes, {isc_random}) && message.contains(QLatin1String("cannot update erased record")))
        throw UpdateConflict(message, codes, sqlCode);
    throw Error(message, codes, sqlCode);
}

} // namespace db::fb
