#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace text {

// A failure of the text layer, with the message the user would see.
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

// A text that does not read as a number or a date ("'abc' is not a valid integer value").
class ConvertError : public Error
{
    using Error::Error;
};

// An INI file that cannot be written ("Unable to write to <file>").
class IniFileError : public Error
{
    using Error::Error;
};

// A character that has no Windows-1252 byte.
class EncodingError : public Error
{
    using Error::Error;
};

} // namespace text
