#pragma once

// The calls of a connection to a database server, each made on a thread of the connection's own
// while the calling thread waits for its answer, so that a server which stops answering (a machine
// that hangs or loses its network) cannot hold the caller for as long as the system's TCP
// retransmission lasts (about fifteen minutes):
// - once a call has waited the response timeout, its operation is cancelled (fb_cancel_raise): a
//   server that is only slow ends it at once with "operation was cancelled" (db::Cancelled);
// - a server still silent a few seconds later gets its connection's client side closed
//   (fb_cancel_abort): the call ends at once with a network error (db::ServerUnavailable), and the
//   connection is lost.
// One call runs at a time, in the order asked; a call asked while another runs (work the waiting
// thread does meanwhile) waits its turn, and every waiting thread watches the running call.
//
// While the thread that installed the wait handler waits, the handler is called: ui::Application
// paints the windows there and shows the wait cursor. A request to end the program (interrupt(),
// safe in a signal handler) gives up, a second later, the call that is running.
//
//   ServerCalls calls(60);
//   calls.run([&] { attachment = provider->attachDatabase(...); });
//   calls.setAttachment(attachment);
//   calls.run([&] { statement->execute(...); });   // waits; what the call throws is thrown here

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace Firebird {
class IAttachment;
}

namespace db {

class ServerCalls
{
public:
    explicit ServerCalls(int responseTimeoutSeconds);
    ~ServerCalls();
    ServerCalls(const ServerCalls&) = delete;
    ServerCalls& operator=(const ServerCalls&) = delete;

    // Runs call on the connection's thread and waits for it; what it throws is thrown here, except
    // that a call given up by closing the connection throws ServerUnavailable saying so.
    void run(const std::function<void()>& call);
    // The attachment whose running operation is cancelled (none while attaching: the connect
    // timeout bounds an attach).
    void setAttachment(Firebird::IAttachment* attachment);
    // Whether the last call that failed was given up (the connection closed from this side).
    bool gaveUp() const { return m_gaveUp; }
    int responseTimeoutSeconds() const { return int(m_timeout.count()); }

    // What a thread does while it waits for a server: begin once the call has waited a moment, poll
    // every few hundredths of a second after, end once it is answered. Only the thread that installs
    // it calls it.
    struct WaitHandler
    {
        std::function<void()> begin, poll, end;
    };
    static void setWaitHandler(WaitHandler handler);
    // Every call waiting for a server is given up a second from now, and so is every later one. Safe
    // in a signal handler.
    static void interrupt() noexcept;

private:
    struct Call;
    void loop();
    void wait(Call& call);
    void watch(std::unique_lock<std::mutex>& lock);

    const std::chrono::seconds m_timeout;
    std::mutex m_mutex;
    std::condition_variable m_asked;
    std::condition_variable m_answered;
    std::deque<Call*> m_queue;
    Call* m_running = nullptr;
    Firebird::IAttachment* m_attachment = nullptr;
    bool m_stop = false;
    bool m_gaveUp = false;
    std::thread m_thread;
};

} // namespace db
