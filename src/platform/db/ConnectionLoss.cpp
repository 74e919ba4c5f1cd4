// A connection to a server that was lost, and attached again: see the comment of db::Connection.
#include "Connection.h"

#include "FirebirdApi.h"
#include "ServerCalls.h"
#include "Statement.h"

using namespace Firebird;

namespace db {

namespace {

const QString Perdida = QStringLiteral("A conexão com o banco de dados foi perdida");

} // namespace

void Connection::onServer(const std::function<void()>& call)
{
    try {
        m_calls->run(call);
    } catch (const ServerUnavailable&) {
        lose();
        throw;
    }
}

void Connection::lose()
{
    if (m_lost || !m_attachment)
        return;
    m_lost = true;
    // Each call below meets the closed connection and returns at once.
    for (Statement* st : std::as_const(m_statements))
        st->lose();
    if (ITransaction* tra = std::exchange(m_reader, nullptr))
        serve([tra] { tra->release(); });
    m_transactionLost = m_transaction != nullptr;
    m_calls->setAttachment(nullptr);
    IAttachment* att = std::exchange(m_attachment, nullptr);
    serve([att] {
        fb::StatusGuard status;
        try {
            att->detach(&status);
        } catch (const FbException&) {
            att->release();
        }
    });
    attachmentsChanged(-1);
}

void Connection::requireAttached()
{
    if (!m_lost)
        return;
    if (m_transaction) // its work went with the attachment: only a rollback ends it
        throw ServerUnavailable(Perdida + QStringLiteral(" com a transação aberta"));
    m_attachment = attach(true);
    m_lost = false;
}

bool Connection::mayAttachAgain() const
{
    return m_calls && m_lost && !m_transaction && !m_calls->gaveUp();
}

} // namespace db
