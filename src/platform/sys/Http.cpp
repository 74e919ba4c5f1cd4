/*
 * Runs one GET at a time in a local event loop that a single-shot timer bounds. The first of
 * finished or timeout ends the loop. The reply is then sorted into timeout, network error, non-2xx
 * status or success. connected and isLocal inspect this machine's interfaces and never send a
 * request.
 */
#include "Http.h"

#include "platform/text/Cp1252.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace sys {

QString Http::Response::text() const
{
    return text::Cp1252::decodeFile(body);
}

Http::Response Http::get(const QUrl& url, int timeoutMs)
{
    Response response;
    // QNetworkAccessManager needs an application object, so without one the call returns an error
    // instead.
    if (!QCoreApplication::instance()) {
        response.error = QStringLiteral("Sem aplicação para a conexão HTTP");
        return response;
    }
    // Only http and https are accepted; any other scheme fails before any network use.
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https")) {
        response.error = QStringLiteral("Endereço inválido: %1").arg(url.toString());
        return response;
    }

    QNetworkAccessManager manager;
    const QHostAddress host(url.host());
    // A loopback host skips any proxy. "localhost" is checked by name because it does not parse as
    // an address.
    if (url.host() == u"localhost" || host.isLoopback())
        manager.setProxy(QNetworkProxy::NoProxy);

    QNetworkRequest request(url);
    request.setRawHeader("Accept", Accept);
    request.setRawHeader("User-Agent", UserAgent);
    request.setRawHeader("Content-Type", ContentType);
    // Redirects are followed except from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(15);

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QNetworkReply* reply = manager.get(request);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // On timeout the flag is set first, so the checks below report the time limit and not the
    // error that the abort leaves on the reply.
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        response.timedOut = true;
        reply->abort();
        loop.quit();
    });
    // A negative limit counts as zero, so the timer fires at the loop's first pass.
    timer.start(std::max(timeoutMs, 0));
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();

    // The status is kept even on failure. A 404 gives status 404 with error "HTTP 404".
    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.url = reply->url();
    if (response.timedOut) {
        response.error =
            QStringLiteral("Tempo esgotado (%1 ms) ao buscar %2").arg(timeoutMs).arg(url.toString());
    } else if (reply->error() != QNetworkReply::NoError) {
        response.error = reply->errorString();
    } else if (response.status < 200 || response.status > 299) {
        response.error = QStringLiteral("HTTP %1").arg(response.status);
    } else {
        response.body = reply->readAll();
        response.ok = true;
    }
    // The manager is a local object, so the reply is deleted here, before the manager goes out of
    // scope.
    delete reply;
    return response;
}

bool Http::connected()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& i : interfaces) {
        const auto flags = i.flags();
        // Down, not running and loopback interfaces are skipped.
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
            (flags & QNetworkInterface::IsLoopBack))
            continue;
        if (!i.addressEntries().isEmpty())
            return true;
    }
    return false;
}

bool Http::isLocal(const QUrl& url)
{
    const QString host = url.host();
    if (host.isEmpty())
        return false;
    // Names are compared as written, ignoring case; nothing is resolved through DNS.
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 ||
        host.compare(QHostInfo::localHostName(), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    // Any other name that is not a literal address is not local.
    if (address.isNull())
        return false;
    return address.isLoopback() || QNetworkInterface::allAddresses().contains(address);
}

} // namespace sys
