/*
 * Runs sys::Http against a local test server that serves a fixed version file, two redirects and a
 * path that never replies. Each test checks that Http::get reports its outcome as a Response value
 * rather than by throwing. That value carries ok, status, body, final url, timedOut and error.
 * Http::isLocal is checked to decide from names and addresses without a lookup.
 */
#include "platform/sys/Http.h"
#include "LocalHttpServer.h"
#include "QtPrinters.h"

#include <QElapsedTimer>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QTcpServer>
#include <gtest/gtest.h>

using sys::Http;

namespace {

// Characters 52 to 55 (from 1) hold the version; 3 to 6 and 10 to 13 two further fields.
QByteArray versionFile()
{
    // Sixty dots with three fields written in; QByteArray::replace takes zero-based offsets, so
    // offset 51 is character 52 and holds "1.03".
    QByteArray body(60, '.');
    body.replace(2, 4, "A123");
    body.replace(9, 4, "B456");
    body.replace(51, 4, "1.03");
    return body;
}

// The update server of these tests: the version file, two redirects and a silent path.
class LocalServer : public LocalHttpServer
{
public:
    LocalServer()
    {
        answer("/atualizacao/validaversao.txt", ok(versionFile()));
        // Answers 302 with a Location header pointing at the version file, so the client must make
        // a second request.
        answer("/redirect", with("302 Found", {}, "Location: /atualizacao/validaversao.txt\r\n"));
        // Redirects to itself forever, so get must give up and return a failed response.
        answer("/loop", with("302 Found", {}, "Location: /loop\r\n"));
        answer("/silent", silence());
    }
};

} // namespace

TEST(Http, FetchesTheVersionFileWithTheOriginalsHeaders)
{
    LocalServer server;
    const Http::Response r = Http::get(server.url("/atualizacao/validaversao.txt"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, versionFile());
    EXPECT_EQ(r.text().mid(51, 4), "1.03");
    // Header names are looked up in lowercase; the request must carry exactly these accept,
    // user-agent and content-type values, even on a GET.
    EXPECT_EQ(server.lastHeaders().value("accept"), "text/html, */*");
    EXPECT_EQ(server.lastHeaders().value("user-agent"), "Mozilla/5.0 (compatible; IndyLibrary)");
    EXPECT_EQ(server.lastHeaders().value("content-type"), "application/x-www-form-urlencoded");
}

TEST(Http, FollowsRedirects)
{
    LocalServer server;
    const Http::Response r = Http::get(server.url("/redirect"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.body, versionFile());
    EXPECT_EQ(r.url.path(), "/atualizacao/validaversao.txt");
    // paths records each request the server received, in order, which shows the redirect was
    // followed exactly once.
    EXPECT_EQ(server.paths, QStringList({"/redirect", "/atualizacao/validaversao.txt"}));

    const Http::Response loop = Http::get(server.url("/loop"));
    EXPECT_FALSE(loop.ok);
}

TEST(Http, ANotFoundIsAnErrorValue)
{
    LocalServer server;
    const Http::Response r = Http::get(server.url("/nothing.txt"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 404);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(r.body.isEmpty());
}

TEST(Http, AServerThatNeverAnswersHitsTheTimeLimit)
{
    LocalServer server;
    QElapsedTimer timer;
    timer.start();
    // The second argument is a time limit in milliseconds; elapsed must be close to 500 and far
    // below 3000, which would mean the limit was ignored.
    const Http::Response r = Http::get(server.url("/silent"), 500);
    const qint64 elapsed = timer.elapsed();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.timedOut);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_GE(elapsed, 450);
    EXPECT_LT(elapsed, 3000);
}

TEST(Http, UnreachableAndInvalidAddressesAreErrorValues)
{
    quint16 port;
    {
        // Port 0 lets the system pick a free port. The server is destroyed at the end of the
        // block, so a connection there is refused at once and timedOut stays false.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    } // closed: nobody listens there now
    const Http::Response refused = Http::get(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(port)), 2000);
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.timedOut);
    EXPECT_FALSE(Http::get(QUrl("not a url")).ok);
    EXPECT_FALSE(Http::get(QUrl("ftp://127.0.0.1/x")).ok);
    Http::connected(); // answers without failing, whatever the machine's network
}

TEST(Http, KnowsWhetherAServerIsThisMachineWithoutLookingNamesUp)
{
    struct Case
    {
        QString url;
        bool local;
    } cases[] = {
        {"http://localhost:8000/x", true},
        {"http://LOCALHOST/x", true},
        {"http://127.0.0.1:8000", true},
        {"http://127.8.9.10/", true},
        {"http://[::1]:8000/", true},
        {"http://" + QHostInfo::localHostName() + "/", true},
        {"http://update.example.invalid/", false},
        {"http://192.0.2.7/", false}, // documentation range: no interface of a test machine has it
        {"", false},
    };
    // Loopback names and addresses and the host's own name count as local; an unresolvable name
    // and a documentation-range address do not.
    for (const Case& c : cases)
        EXPECT_EQ(Http::isLocal(QUrl(c.url)), c.local) << c.url.toStdString();
    // Every address of this machine's own interfaces.
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        // Only IPv4 interface addresses are checked.
        if (address.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        EXPECT_TRUE(Http::isLocal(QUrl("http://" + address.toString() + "/")))
            << address.toString().toStdString();
    }
}
