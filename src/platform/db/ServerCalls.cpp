/*
 * Runs each database call on one worker thread while the asking thread waits on a condition
 * variable, waking every 40 ms to check the running call against the response timeout and, on the
 * thread that installed the wait handler, to call that handler. A call that overruns is first
 * cancelled with fb_cancel_raise and, after a grace period, aborted with fb_cancel_abort;
 * interrupt() forces the abort a second after a waiter first notices it. run() queues a pointer to
 * a Call on its own stack and returns only once the worker marks it done. The queue, the running
 * call and the attachment are shared under m_mutex; the wait handler and interrupt state are
 * global to all instances.
 */
#include "ServerCalls.h"

#include "Error.h"
#include "FirebirdApi.h"

#include <atomic>
#include <csignal>
#include <ibase.h>
#include <optional>
#include <pthread.h>

using namespace Firebird;

namespace db {

namespace {

using Clock = std::chrono::steady_clock;

// How often a waiting thread looks at the running call (and paints, for the GUI thread).
constexpr auto Poll = std::chrono::milliseconds(40);
// A call answered sooner than this shows no wait at all.
constexpr auto Quiet = std::chrono::milliseconds(150);
// How long a cancelled call may take to end before its connection is closed.
constexpr Clock::duration MaxGrace = std::chrono::seconds(5);
// How long the running call may still take once the program is asked to end.
constexpr auto AfterInterrupt = std::chrono::seconds(1);

std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set in a signal handler");

std::mutex handlerMutex;
ServerCalls::WaitHandler waitHandler;
std::thread::id handlerThread;
std::optional<Clock::time_point> interruptSeen; // under handlerMutex

// Records the moment a watcher first saw the flag and answers true once a second has passed since;
// interruptSeen is never cleared, so after that every later call is aborted at its first watch.
bool interruptedLongEnough(Clock::time_point now)
{
    if (!interrupted.load(std::memory_order_relaxed))
        return false;
    const std::lock_guard<std::mutex> lock(handlerMutex);
    if (!interruptSeen)
        interruptSeen = now;
    return now - *interruptSeen >= AfterInterrupt;
}

// Uses a status object of its own and discards it, so a failure to cancel, such as nothing running
// any more, is not reported to the caller.
void cancel(IAttachment* attachment, int kind)
{
    IStatus* status = fb::master()->getStatus();
    CheckStatusWrapper wrapper(status);
    attachment->cancelOperation(&wrapper, kind); // "nothing to cancel" when it has just ended
    status->dispose();
}

} // namespace

// Lives on the stack of run(); done, raised, aborted and startedAt are read and written under
// m_mutex, and raised and aborted make sure each kind of cancel is sent at most once even when
// several threads watch it.
struct ServerCalls::Call
{
    const std::function<void()>* work = nullptr;
    std::exception_ptr error;
    bool started = false;
    bool done = false;
    bool raised = false;  // its operation cancelled
    bool aborted = false; // its connection closed
    Clock::time_point startedAt;
};

// The timeout is at least one second. The worker thread starts here, which relies on m_thread
// being declared after every member loop() uses.
ServerCalls::ServerCalls(int responseTimeoutSeconds)
    : m_timeout(std::max(responseTimeoutSeconds, 1)), m_thread([this] { loop(); })
{}

// The worker returns only once the queue is empty, so calls still queued run before the join; the
// reference taken in setAttachment is dropped last.
ServerCalls::~ServerCalls()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_asked.notify_all();
    m_thread.join();
    if (m_attachment)
        m_attachment->release();
}

// The new attachment gets its reference before the lock and the old one loses it after, so no
// release runs while m_mutex is held.
void ServerCalls::setAttachment(IAttachment* attachment)
{
    if (attachment)
        attachment->addRef(); // alive while a cancel may reach it, whatever its owner does
    IAttachment* previous = nullptr;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        previous = std::exchange(m_attachment, attachment);
    }
    if (previous)
        previous->release();
}

void ServerCalls::setWaitHandler(WaitHandler handler)
{
    const std::lock_guard<std::mutex> lock(handlerMutex);
    waitHandler = std::move(handler);
    // Recording the installing thread lets wait() call the handler on that thread only.
    handlerThread = std::this_thread::get_id();
}

void ServerCalls::interrupt() noexcept
{
    interrupted.store(true, std::memory_order_relaxed);
}

// m_gaveUp is rewritten by every failing call. An aborted call whose exception is not a db::Error
// is not caught below and propagates unchanged.
void ServerCalls::run(const std::function<void()>& work)
{
    Call call;
    call.work = &work;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(&call);
    }
    m_asked.notify_one();
    wait(call);
    if (!call.error)
        return;
    m_gaveUp = call.aborted;
    if (!call.aborted)
        std::rethrow_exception(call.error);
    try {
        std::rethrow_exception(call.error);
    } catch (const Error& e) {
        throw ServerUnavailable(
            QStringLiteral("Sem resposta do servidor em %1 s: %2").arg(m_timeout.count()).arg(e.message()),
            e.codes(), e.sqlCode());
    }
}

void ServerCalls::wait(Call& call)
{
    // Copied under handlerMutex, so the handler may be replaced while this call waits without
    // affecting it.
    WaitHandler handler;
    {
        const std::lock_guard<std::mutex> lock(handlerMutex);
        if (handlerThread == std::this_thread::get_id())
            handler = waitHandler;
    }
    // Measured from enqueueing, so time spent queued behind another call counts toward Quiet; a
    // call answered within 150 ms never calls begin, poll or end.
    const Clock::time_point since = Clock::now();
    bool begun = false;
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!call.done) {
        m_answered.wait_for(lock, Poll, [&] { return call.done; });
        if (call.done)
            break;
        // Every waiting thread, not only the one whose call runs, checks the running call here.
        watch(lock);
        if (handler.poll && Clock::now() - since >= Quiet) {
            // The lock is dropped around the handler so the worker can finish and other waiters
            // can keep watching while it paints.
            lock.unlock();
            if (!begun && handler.begin)
                handler.begin();
            begun = true;
            handler.poll();
            lock.lock();
        }
    }
    lock.unlock();
    if (begun && handler.end)
        handler.end();
}

// With a 60 s timeout the grace is min(5 s, 60 s) = 5 s: the raise is sent at 60 s and the abort
// at 65 s; with 2 s they come at 2 s and 4 s. If both fall due at one watch, the abort is the one
// sent and both flags are set.
void ServerCalls::watch(std::unique_lock<std::mutex>& lock)
{
    Call* running = m_running;
    if (!running || !m_attachment)
        return;
    const Clock::time_point now = Clock::now();
    const Clock::duration waited = now - running->startedAt;
    const Clock::duration grace = std::min<Clock::duration>(MaxGrace, m_timeout);
    const bool raise = !running->raised && waited >= m_timeout;
    const bool abort = !running->aborted && (waited >= m_timeout + grace || interruptedLongEnough(now));
    if (!raise && !abort)
        return;
    running->raised = running->raised || raise;
    running->aborted = running->aborted || abort;
    // The extra reference keeps the attachment alive if setAttachment replaces it while the lock
    // is dropped for the cancel.
    IAttachment* attachment = m_attachment;
    attachment->addRef();
    lock.unlock();
    cancel(attachment, abort ? fb_cancel_abort : fb_cancel_raise);
    attachment->release();
    lock.lock();
}

void ServerCalls::loop()
{
    // Signals to end the program are the program's: they reach its other threads.
    sigset_t ending;
    // SIGINT and SIGTERM are blocked on the worker so they are delivered to another thread of the
    // program.
    sigemptyset(&ending);
    sigaddset(&ending, SIGINT);
    sigaddset(&ending, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);

    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_asked.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        // Reached only when stopping with nothing queued; queued calls are still run first.
        if (m_queue.empty())
            return;
        Call* call = m_queue.front();
        m_queue.pop_front();
        call->started = true;
        call->startedAt = Clock::now();
        m_running = call;
        // Released while the work runs so waiting threads can take the lock, watch the call and
        // cancel it.
        lock.unlock();
        try {
            (*call->work)();
        } catch (...) {
            call->error = std::current_exception();
        }
        lock.lock();
        // done is set under the lock before notifying, so a waiter's predicate cannot miss it.
        call->done = true;
        m_running = nullptr;
        m_answered.notify_all();
    }
}

} // namespace db
