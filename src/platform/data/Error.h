#pragma once

// Errors of the dataset layer.
//
//   try { cds.post(); } catch (const data::KeyViolation& e) { ... e.message() == "Key violation." }
//   throw data::Abort();   // a handler refusing silently (before-insert, on-validate, ...)

#include <QByteArray>
#include <QString>
#include <exception>

namespace data {

// A dataset refused an operation; the message is meant for the user.
class Error : public std::exception
{
public:
    explicit Error(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A post would give two rows the same values of a unique client index.
class KeyViolation : public Error
{
public:
    KeyViolation() : Error(QStringLiteral("Key violation.")) {}
};

// A silent stop: handlers throw it to refuse an operation without a message.
class Abort : public std::exception
{
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// The text of any exception the layer lets through (data, db or other).
QString errorMessage(const std::exception& e);

} // namespace data
