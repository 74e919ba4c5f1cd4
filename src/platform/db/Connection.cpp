#include "Connection.h"

#include "FirebirdApi.h"
#include "ServerCalls.h"
#include "Statement.h"

#include <QAbstractEventDispatcher>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <ibase.h>
#include <mutex>

using namespace Firebird;

namespace db {

ConnectionParams ConnectionParams::fromLines(const QStringList& lines)
{
    ConnectionParams params;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        const int eq = line.indexOf(u'=');
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'[') || eq <= 0)
            continue;
        params.set(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return params;
}

QString ConnectionParams::value(const QString& name, const QString& fallback) const
{
    auto it = m_values.constFind(name.toUpper());
    return it == m_values.constEnd() ? fallback : it->second;
}

void ConnectionParams::set(const QString& name, const QString& value)
{
    m_values.insert(name.toUpper(), {name, value});
}

bool ConnectionParams::contains(const QString& name) const
{
    return m_values.contains(name.toUpper());
}

namespace {

// "host:path" and "host/port:path" name a server; "/path", "relative/path" and "C:\path" a local file.
bool namesServer(const QString& database)
{
    static const QRegularExpression windowsPath(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    const int colon = database.indexOf(u':');
    if (colon <= 0 || windowsPath.match(database).hasMatch())
        return false;
    return !database.left(colon).contains(u'\\') && !database.startsWith(u'/');
}

ITransaction* startReadCommitted(IAttachment* attachment, int lockTimeoutSeconds = 0, bool readOnly = false,
                                 const QStringList& reserved = {})
{
    return fb::call([&](fb::Status* st) {
        IXpbBuilder* tpb = fb::util()->getXpbBuilder(st, IXpbBuilder::TPB, nullptr, 0);
        tpb->insertTag(st, readOnly ? isc_tpb_read : isc_tpb_write);
        tpb->insertTag(st, isc_tpb_read_committed);
        tpb->insertTag(st, isc_tpb_rec_version);
        tpb->insertTag(st, isc_tpb_wait);
        if (lockTimeoutSeconds > 0)
            tpb->insertInt(st, isc_tpb_lock_timeout, lockTimeoutSeconds);
        for (const QString& table : reserved) {
            tpb->insertString(st, isc_tpb_lock_write, table.toUtf8().constData());
            tpb->insertTag(st, isc_tpb_protected);
        }
        ITransaction* tra = attachment->startTransaction(st, tpb->getBufferLength(st), tpb->getBuffer(st));
        tpb->dispose();
        return tra;
    });
}

// The client library puts handlers of its own on SIGINT and SIGTERM at the first attach of a process:
// on a signal they shut every attachment down from a thread of theirs, under the program, and the
// process may never end. The program keeps its own handling (or the default): what an attach
// changes is put back. Attaches take turns, so that one never puts back what another changed.
class TerminationSignalsKept
{
public:
    TerminationSignalsKept() : m_lock(mutex())
    {
        sigaction(SIGINT, nullptr, &m_interrupt);
        sigaction(SIGTERM, nullptr, &m_terminate);
    }
    ~TerminationSignalsKept()
    {
        sigaction(SIGINT, &m_interrupt, nullptr);
        sigaction(SIGTERM, &m_terminate, nullptr);
    }

private:
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    std::lock_guard<std::mutex> m_lock;
    struct sigaction m_interrupt = {};
    struct sigaction m_terminate = {};
};

// Firebird 3's engine loops for ever in an attach or detach that finds errno at EINTR (as a signal
// that interrupted an earlier call leaves it), so each starts from a clean value.
void clearInterruption()
{
    errno = 0;
}

// The client library's handlers go in at its first call, an attach that may then wait on a server
// for its whole connect timeout with them in place (on a signal they spin there). An attach that no
// provider serves makes that first call at once, without network or engine, and the program's
// handlers are back before any real attach waits.
void claimTerminationSignals()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const TerminationSignalsKept signalsKept;
        fb::StatusGuard status;
        IProvider* provider = fb::master()->getDispatcher();
        IXpbBuilder* dpb = nullptr;
        try {
            dpb = fb::util()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
            dpb->insertString(&status, isc_dpb_config, "Providers=ZvkNenhum");
            if (IAttachment* none = provider->attachDatabase(
                    &status, "zvk-nenhum", dpb->getBufferLength(&status), dpb->getBuffer(&status)))
                none->release();
        } catch (const FbException&) { // refused, as meant
        }
        if (dpb)
            dpb->dispose();
        provider->release();
    });
}

// Attachments of the process: open, and the first one waiting on a server.
std::atomic<int> openAttachments{0};
std::atomic<bool> firstWaiting{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "read in a signal handler");

} // namespace

Connection::Connection() = default;

Connection::~Connection()
{
    try {
        close();
    } catch (...) {
    }
}

IMaster* Connection::master()
{
    return fb::master();
}

void Connection::open(const ConnectionParams& params)
{
    close();
    m_params = params;
    const QString database = params.value(QStringLiteral("Database"));
    if (database.isEmpty())
        throw Error(QStringLiteral("Banco de dados não informado"));
    if (namesServer(database)) {
        bool ok = false;
        const int seconds = params.value(QStringLiteral("ResponseTimeout")).toInt(&ok);
        m_calls = std::make_unique<ServerCalls>(ok && seconds > 0 ? seconds : DefaultResponseTimeoutSeconds);
    }
    try {
        m_attachment = attach(false);
    } catch (...) {
        m_calls.reset();
        throw;
    }
}

IAttachment* Connection::attach(bool again)
{
    const QString database = m_params.value(QStringLiteral("Database"));
    const bool server = namesServer(database);
    IAttachment* att = serve([&] {
        return fb::call([&](fb::Status* st) {
            IXpbBuilder* dpb = fb::util()->getXpbBuilder(st, IXpbBuilder::DPB, nullptr, 0);
            // Without a user name the embedded engine takes the OS user, who has no rights.
            dpb->insertString(
                st, isc_dpb_user_name,
                m_params.value(QStringLiteral("User_Name"), QStringLiteral("SYSDBA")).toUtf8().constData());
            const QString password = m_params.value(QStringLiteral("Password"));
            if (!password.isEmpty())
                dpb->insertString(st, isc_dpb_password, password.toUtf8().constData());
            const QString role = m_params.value(QStringLiteral("RoleName"));
            if (!role.isEmpty())
                dpb->insertString(st, isc_dpb_sql_role_name, role.toUtf8().constData());
            dpb->insertString(st, isc_dpb_lc_ctype, "UTF8");
            dpb->insertInt(st, isc_dpb_sql_dialect,
                           m_params.value(QStringLiteral("SQLDialect"), QStringLiteral("3")).toInt());
            // An embedded database never falls back to a server, nor a server database to the local
            // engine. The embedded engine serves this process alone: old row versions are cleaned up by
            // the statements that meet them (cooperative collection, as a classic server does), not
            // handed over to a collector thread of the engine.
            dpb->insertString(st, isc_dpb_config,
                              server ? "Providers=Remote" : "Providers=Engine12\nGCPolicy=cooperative");
            if (server) {
                bool ok = false;
                const int seconds = m_params.value(QStringLiteral("ConnectTimeout")).toInt(&ok);
                dpb->insertInt(st, isc_dpb_connect_timeout,
                               ok && seconds > 0 ? seconds : DefaultConnectTimeoutSeconds);
            }
            claimTerminationSignals();
            IProvider* provider = fb::master()->getDispatcher();
            IAttachment* attached = nullptr;
            // Attaching again, the program has been working: a signal to end it is not for this wait.
            const bool first = server && !again && openAttachments.load() == 0;
            try {
                const TerminationSignalsKept signalsKept;
                clearInterruption();
                firstWaiting = first;
                attached = provider->attachDatabase(st, database.toUtf8().constData(),
                                                    dpb->getBufferLength(st), dpb->getBuffer(st));
                firstWaiting = false;
            } catch (...) {
                firstWaiting = false;
                dpb->dispose();
                provider->release();
                throw;
            }
            dpb->dispose();
            provider->release();
            return attached;
        });
    });
    attachmentsChanged(1);
    if (m_calls)
        m_calls->setAttachment(att);
    ++m_generation;
    return att;
}

void Connection::attachmentsChanged(int change)
{
    openAttachments += change;
}

bool Connection::firstAttachWaiting() noexcept
{
    return firstWaiting.load(std::memory_order_relaxed);
}

bool Connection::isOpen() const
{
    return m_attachment != nullptr || m_lost;
}

void Connection::close()
{
    if (!isOpen())
        return;
    for (Statement* st : std::as_const(m_statements))
        st->detach();
    m_statements.clear();
    m_kept.clear();
    endReader();
    if (m_transaction) {
        ITransaction* tra = std::exchange(m_transaction, nullptr);
        const bool lost = std::exchange(m_transactionLost, false);
        serve([&] {
            if (lost) { // its attachment is gone: nothing to roll back on this side
                tra->release();
                return;
            }
            fb::StatusGuard status;
            try {
                tra->rollback(&status);
            } catch (const FbException&) {
                tra->release();
            }
        });
        transactionEnded(false);
    }
    if (m_attachment) {
        serve([&] {
            fb::StatusGuard status;
            try {
                clearInterruption();
                m_attachment->detach(&status);
            } catch (const FbException&) {
                m_attachment->release();
            }
        });
        m_attachment = nullptr;
        attachmentsChanged(-1);
    }
    m_lost = false;
    m_calls.reset();
}

void Connection::requireOpen() const
{
    if (!isOpen())
        throw Error(QStringLiteral("A conexão com o banco de dados não está aberta"));
}

void Connection::startTransaction(int lockTimeoutSeconds)
{
    startExplicit(lockTimeoutSeconds, {});
}

void Connection::startTransactionReserving(const QStringList& tables)
{
    startExplicit(0, tables);
}

void Connection::startExplicit(int lockTimeoutSeconds, const QStringList& reserved)
{
    requireOpen();
    if (m_transaction)
        throw Error(QStringLiteral("Já existe uma transação aberta nesta conexão"));
    m_transaction = startOnServer(lockTimeoutSeconds, false, reserved);
}

ITransaction* Connection::startOnServer(int lockTimeoutSeconds, bool readOnly, const QStringList& reserved)
{
    for (int attempt = 0;; ++attempt) {
        requireAttached();
        try {
            return serve(
                [&] { return startReadCommitted(m_attachment, lockTimeoutSeconds, readOnly, reserved); });
        } catch (const ServerUnavailable&) {
            if (attempt > 0 || !mayAttachAgain())
                throw;
        }
    }
}

void Connection::commit()
{
    if (!m_transaction)
        throw Error(QStringLiteral("Nenhuma transação aberta"));
    requireAttached(); // its attachment lost, the work is gone: the owner rolls it back
    serve([&] { fb::call([&](fb::Status* st) { m_transaction->commit(st); }); });
    m_transaction = nullptr;
    transactionEnded(true);
}

void Connection::rollback()
{
    if (!m_transaction)
        throw Error(QStringLiteral("Nenhuma transação aberta"));
    ITransaction* tra = m_transaction;
    m_transaction = nullptr;
    const bool lost = std::exchange(m_transactionLost, false);
    // The work learns of the end even when the server's answer to it is an error.
    struct Ended
    {
        Connection* cn;
        ~Ended() { cn->transactionEnded(false); }
    } ended{this};
    if (lost) { // the server rolls back the work of an attachment it lost
        serve([&] { tra->release(); });
        return;
    }
    try {
        serve([&] { fb::call([&](fb::Status* st) { tra->rollback(st); }); });
    } catch (const ServerUnavailable&) {
        serve([&] { tra->release(); }); // lost now: the same
    }
}

bool Connection::inTransaction() const
{
    return m_transaction != nullptr;
}

quint64 Connection::whenTransactionEnds(std::function<void(bool committed)> work)
{
    if (!m_transaction)
        throw Error(QStringLiteral("Nenhuma transação aberta"));
    m_whenEnds.emplace_back(++m_lastWork, std::move(work));
    return m_lastWork;
}

void Connection::withdraw(quint64 id)
{
    std::erase_if(m_whenEnds, [id](const auto& w) { return w.first == id; });
}

void Connection::transactionEnded(bool committed)
{
    auto works = std::exchange(m_whenEnds, {});
    for (auto& [id, work] : works) {
        try {
            work(committed);
        } catch (...) {
        }
    }
}

ITransaction* Connection::beginAutoTransaction(bool readOnly)
{
    requireOpen();
    return startOnServer(0, readOnly, {});
}

ITransaction* Connection::reader()
{
    requireOpen();
    requireAttached();
    if (!m_reader)
        m_reader = startOnServer(0, true, {});
    return m_reader;
}

void Connection::endIdleReader()
{
    if (std::none_of(m_statements.cbegin(), m_statements.cend(),
                     [this](const Statement* st) { return st->readsIn(m_reader); }))
        endReader();
}

void Connection::endReader()
{
    if (!m_reader)
        return;
    ITransaction* tra = std::exchange(m_reader, nullptr);
    serve([&] {
        fb::StatusGuard status;
        try {
            tra->commit(&status);
        } catch (const FbException&) {
            tra->release();
        }
    });
}

void Connection::releaseIdle()
{
    if (!m_attachment || m_lost || m_transaction || m_keepDepth > 0)
        return;
    for (Statement* st : std::as_const(m_statements))
        st->suspend();
    endIdleReader();
}

ReleaseWhenIdle::ReleaseWhenIdle(Connection& connection, std::chrono::milliseconds idle)
    : m_connection(connection), m_timer(std::make_unique<QTimer>())
{
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] {
        const quint64 uses = m_connection.uses();
        if (uses == m_lastUses) {
            try {
                m_connection.releaseIdle();
            } catch (
                const Error&) { // a server gone meanwhile: the next statement meets it (and holds nothing)
            }
        }
        m_lastUses = uses;
    });
    setIdle(idle);
}

ReleaseWhenIdle::~ReleaseWhenIdle() = default;

void ReleaseWhenIdle::setIdle(std::chrono::milliseconds idle)
{
    m_lastUses = m_connection.uses();
    if (QAbstractEventDispatcher::instance()) // a thread without an event loop runs no timer
        m_timer->start(idle);
}

void Connection::releaseKept()
{
    for (Statement* st : std::as_const(m_statements))
        st->endKeeping();
    m_kept.clear();
}

KeepPrepared::KeepPrepared(Connection& connection) : m_connection(connection)
{
    ++m_connection.m_keepDepth;
}

KeepPrepared::~KeepPrepared()
{
    if (--m_connection.m_keepDepth == 0)
        m_connection.releaseKept();
}

Statement& Connection::statementFor(const QString& sql, std::unique_ptr<Statement>& own)
{
    if (!keepsPrepared()) {
        own = std::make_unique<Statement>(*this, sql);
        return *own;
    }
    std::unique_ptr<Statement>& st = m_kept[sql];
    if (st && st->isKept()) {
        st->clearBindings();
    } else {
        st = std::make_unique<Statement>(*this, sql);
        st->keep();
    }
    return *st;
}

int Connection::execute(const QString& sql, const QList<Value>& values)
{
    std::unique_ptr<Statement> own;
    Statement& st = statementFor(sql, own);
    st.bindAll(values);
    st.execute();
    const int rows = st.rowsAffected();
    st.close();
    return rows;
}

Value Connection::scalar(const QString& sql, const QList<Value>& values)
{
    std::unique_ptr<Statement> own;
    Statement& st = statementFor(sql, own);
    st.bindAll(values);
    st.execute();
    const Value v = st.next() ? st.value(0) : Value();
    st.close();
    return v;
}

} // namespace db
