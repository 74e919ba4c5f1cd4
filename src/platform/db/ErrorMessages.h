#pragma once

// What the user is told of the database's failures met in a day's work, in Portuguese, and the error
// log that keeps the engine's own words of them.
//
//   catch (const db::Error& e) { ui::messageBox(db::shownMessage(e), ui::Icon::Error); }

#include <QString>
#include <exception>
#include <functional>

namespace db {

class Error;

// The connection lost or a server that does not answer, a row another workstation changed at that
// moment or holds, an operation cancelled for taking too long: the message for the user. Empty for any
// other failure, whose own message is all there is.
QString userMessage(const std::exception& error);

// The text to show for a failure: its user message when it has one (the engine's own text then goes
// to the error log), else its own message.
QString shownMessage(const std::exception& error);

// The program's error log: each line a failure's kind (its class) and its text. Without one, nothing
// is logged.
void setErrorLog(std::function<void(const QString& kind, const QString& text)> log);
void logError(const QString& kind, const QString& text);
// The class name a failure is logged under ("db::ServerUnavailable").
QString errorKind(const std::exception& error);

} // namespace db
