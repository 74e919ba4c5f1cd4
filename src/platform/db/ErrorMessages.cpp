/*
 * Maps database failures to Portuguese user messages by testing their dynamic type. The engine's
 * own text goes to an error-log callback, which any thread may replace at any time.
 */
#include "ErrorMessages.h"

#include "Error.h"

#include <cstdlib>
#include <cxxabi.h>
#include <ibase.h>
#include <memory>
#include <mutex>
#include <typeinfo>

namespace db {

namespace {

std::mutex logMutex;
std::function<void(const QString&, const QString&)> errorLog;

} // namespace

QString userMessage(const std::exception& error)
{
    if (dynamic_cast<const ServerUnavailable*>(&error))
        return QStringLiteral("A conexão com o banco de dados foi perdida.");
    if (dynamic_cast<const DatabaseUnavailable*>(&error))
        return QStringLiteral("O banco de dados não está disponível.");
    if (dynamic_cast<const Cancelled*>(&error))
        return QStringLiteral("O banco de dados demorou demais a responder; a operação foi cancelada.");
    if (const auto* conflict = dynamic_cast<const UpdateConflict*>(&error)) {
        // A lock another workstation holds and did not let go of in time (a reserved table); a row
        // waited for past the limit is told by Firebird 3 as the update conflict it would have been.
        if (conflict->hasCode(isc_lock_timeout) || conflict->hasCode(isc_lock_conflict))
            return QStringLiteral("O registro está em uso por outra estação; grave novamente.");
        return QStringLiteral("O registro foi alterado por outra estação; grave novamente.");
    }
    return {};
}

QString shownMessage(const std::exception& error)
{
    const QString told = userMessage(error);
    const auto* e = dynamic_cast<const Error*>(&error);
    if (told.isEmpty())
        return e ? e->message() : QString::fromUtf8(error.what());
    // Only failures with a user message are logged, since for the others the engine's text is what
    // is shown.
    logError(errorKind(error), e ? e->message() : QString::fromUtf8(error.what()));
    return told;
}

void setErrorLog(std::function<void(const QString&, const QString&)> log)
{
    const std::lock_guard<std::mutex> lock(logMutex);
    errorLog = std::move(log);
}

void logError(const QString& kind, const QString& text)
{
    std::function<void(const QString&, const QString&)> log;
    {
        const std::lock_guard<std::mutex> lock(logMutex);
        // Copying the callback under the lock and calling it outside means a slow log, or one that
        // calls setErrorLog, cannot deadlock on the mutex.
        log = errorLog;
    }
    if (log)
        log(kind, text);
}

QString errorKind(const std::exception& error)
{
    int status = 0;
    // __cxa_demangle allocates with malloc, hence std::free as the deleter. On a nonzero status
    // the mangled name is used.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : typeid(error).name());
}

} // namespace db
