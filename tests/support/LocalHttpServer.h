#pragma once

// A tiny HTTP server on 127.0.0.1 for tests, served by whichever event loop runs (sys::Http::get
// runs one while it waits).
//
//   LocalHttpServer server;
//   server.answer("/atualizacao/validaversao.txt", LocalHttpServer::ok("..."));
//   server.answer("/silent", LocalHttpServer::silence());  // never answers
//   sys::Http::get(server.url("/atualizacao/validaversao.txt"));
//
// A path without an answer gets 404 "not here".

#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>
#include <memory>
#include <vector>

class QTcpSocket;

class LocalHttpServer
{
public:
    struct Answer
    {
        QByteArray status = "200 OK";
        QByteArray body;
        QByteArray headers;  // extra header lines, each ended by CR LF
        bool silent = false; // reads the request and never answers
        bool cut = false;    // announces more bytes than the body it sends, then closes
    };
    static Answer ok(const QByteArray& body) { return with("200 OK", body); }
    static Answer with(const QByteArray& status, const QByteArray& body, const QByteArray& headers = {})
    {
        Answer a;
        a.status = status;
        a.body = body;
        a.headers = headers;
        return a;
    }
    static Answer silence()
    {
        Answer a;
        a.silent = true;
        return a;
    }
    static Answer cutShort(const QByteArray& body)
    {
        Answer a = ok(body);
        a.cut = true;
        return a;
    }

    LocalHttpServer();
    ~LocalHttpServer();

    void answer(const QByteArray& path, const Answer& answer) { m_answers[path] = answer; }
    QUrl url(const QString& path) const;
    // "http://127.0.0.1:port", the server as a setting names it.
    QString address() const;

    // The paths asked for, in order, and the headers of the last request (names in lower case).
    QStringList paths;
    const QMap<QByteArray, QByteArray>& lastHeaders() const { return m_headers; }

private:
    void serve(QTcpSocket* socket);

    QTcpServer m_server;
    std::vector<std::unique_ptr<QTcpSocket>> m_sockets;
    QMap<QTcpSocket*, QByteArray> m_pending;
    QMap<QByteArray, QByteArray> m_headers;
    QMap<QByteArray, Answer> m_answers;
};
