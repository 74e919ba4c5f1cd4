#pragma once

#include "UserError.h"

namespace text {

// A failure of the text layer, with the message the user would see.
class Error : public text::UserError
{
public:
    using UserError::UserError;
};

// What a text was read as.
enum class ValueKind
{
    Integer,
    Number,
    Currency,
    Date,
    Time,
    DateTime
};

// A text that does not read as a number or a date ("'abc' não é um valor numérico válido").
class ConvertError : public Error
{
public:
    using Error::Error;
    ConvertError(const QString& text, ValueKind kind) : Error(notAValue(text, kind)) {}

    // "'31/02/2026' não é uma data válida", and so on for each kind.
    static QString notAValue(const QString& text, ValueKind kind);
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
