#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace sys {

// A small HTTP fetch for the new-version check. It blocks the caller in a local event
// loop (user input excluded) until the answer or the time limit, whichever comes first, so start-up
// never hangs on an unreachable server. Any failure is a Response with ok false, never an exception.
class Http
{
public:
    // The request headers the update server expects.
    static constexpr const char* Accept = "text/html, */*";
    static constexpr const char* UserAgent = "Mozilla/5.0 (compatible; IndyLibrary)";
    static constexpr const char* ContentType = "application/x-www-form-urlencoded";
    static constexpr int DefaultTimeoutMs = 5000;

    struct Response
    {
        bool ok = false; // a 2xx answer arrived within the time limit
        int status = 0;  // the HTTP status of the last answer, 0 when none came
        QByteArray body;
        QString error; // why not ok
        QUrl url;      // where the answer came from, after redirects
        bool timedOut = false;

        // The body as text: UTF-8 when valid, else Windows-1252.
        QString text() const;
    };

    // GET with the headers above, following up to 15 redirects; the whole exchange, redirects
    // included, must end within timeoutMs. Needs a QCoreApplication.
    static Response get(const QUrl& url, int timeoutMs = DefaultTimeoutMs);

    // The stand-in of InternetGetConnectedState: some network interface other than
    // loopback is up and running with an address.
    static bool connected();
    // Whether the URL names this machine: "localhost", a loopback address, an address of one of its
    // interfaces or its host name (no name is looked up), so a server here needs no network.
    static bool isLocal(const QUrl& url);
};

} // namespace sys
