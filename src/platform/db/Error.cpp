/*
 * Keeps a UTF-8 copy of the message so what() returns lasting bytes.
 */
#include "Error.h"

namespace db {

Error::Error(QString message, QVector<qint64> codes, int sqlCode)
    : m_message(std::move(message)), m_utf8(m_message.toUtf8()), m_codes(std::move(codes)), m_sqlCode(sqlCode)
{}

} // namespace db
