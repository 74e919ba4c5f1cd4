/*
 * Serves canned HTTP answers on a localhost port. The constructor listens and wires each new
 * connection's readyRead to serve(), which gathers a request until its headers end, records its
 * path and headers, and writes the answer registered for that path.
 */
#include "LocalHttpServer.h"

#include <QTcpSocket>

LocalHttpServer::LocalHttpServer()
{
    // Port 0 lets the system pick a free port; address() reads the chosen one with serverPort().
    m_server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            // The sockets are owned here and are destroyed with the server.
            m_sockets.emplace_back(socket);
            QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { serve(socket); });
        }
    });
}

LocalHttpServer::~LocalHttpServer() = default;

QUrl LocalHttpServer::url(const QString& path) const
{
    return QUrl(address() + path);
}

QString LocalHttpServer::address() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void LocalHttpServer::serve(QTcpSocket* socket)
{
    // A request can arrive in several reads, so bytes build up per socket until the blank line
    // closing the headers has come.
    QByteArray& request = m_pending[socket];
    request += socket->readAll();
    if (!request.contains("\r\n\r\n"))
        return;
    const QList<QByteArray> lines = request.left(request.indexOf("\r\n\r\n")).split('\n');
    // "GET /a?b HTTP/1.1" gives "/a?b", and answers are looked up by exactly these bytes.
    const QByteArray path = lines.value(0).split(' ').value(1);
    paths << QString::fromLatin1(path);
    m_headers.clear();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Lines were split on '\n', so trimming removes each one's trailing '\r'.
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            m_headers[line.left(colon).toLower()] = line.mid(colon + 1).trimmed();
    }
    const Answer answer = m_answers.value(path, with("404 Not Found", "not here"));
    if (answer.silent)
        return;
    // A cut answer announces 100 bytes more than it sends, then closes, so the client gets a short
    // body.
    const qsizetype announced = answer.body.size() + (answer.cut ? 100 : 0);
    socket->write("HTTP/1.1 " + answer.status +
                  "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(announced) +
                  "\r\n" + answer.headers + "Connection: close\r\n\r\n" + answer.body);
    socket->flush();
    socket->disconnectFromHost();
}
