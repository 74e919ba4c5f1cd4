// SIGTERM and SIGINT through the event loop: the handler writes the signal's number to one end of a
// socket pair and does nothing else; a notifier on the other end does the work in the loop.
#include "Application.h"

#include "platform/db/Connection.h"
#include "platform/db/ServerCalls.h"

#include <QSocketNotifier>
#include <QWidget>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace ui {

namespace {

int socketEnds[2] = {-1, -1};
std::atomic<bool> requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set in a signal handler");

void onTerminationSignal(int signal)
{
    // The first attach waiting on a server that does not answer holds the loop until its connect
    // timeout. Nothing is open and nothing of the program's is unsaved yet (its error log is as it
    // was loaded), so it ends at once, as its close would.
    if (db::Connection::firstAttachWaiting())
        _exit(0);
    const int savedErrno = errno; // the interrupted code may still read it
    requested.store(true, std::memory_order_relaxed);
    // The loop may be held by a call waiting for a server that does not answer: it is given up.
    db::ServerCalls::interrupt();
    const char number = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(socketEnds[1], &number, 1);
    errno = savedErrno;
}

void endProgram()
{
    char numbers[16];
    while (::read(socketEnds[0], numbers, sizeof numbers) > 0) {
    }
    // As the user closing it: its close event runs (the program saves what it keeps there).
    if (QWidget* window = Application::mainWindow())
        window->close();
    // Modal forms and message boxes have loops of their own; every one ends.
    QCoreApplication::exit(0);
}

} // namespace

bool Application::terminationRequested()
{
    return requested.load(std::memory_order_relaxed);
}

void Application::endOnTerminationSignals()
{
    if (socketEnds[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, socketEnds) != 0) {
        qWarning("SIGTERM and SIGINT keep their default action: no socket pair (%s)", strerror(errno));
        return;
    }
    auto* notifier = new QSocketNotifier(socketEnds[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, endProgram);

    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

} // namespace ui
