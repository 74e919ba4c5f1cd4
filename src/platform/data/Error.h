#pragma once

// Errors of the dataset layer.
//
//   try { cds.post(); } catch (const data::KeyViolation& e) { ... e.message() == "Key violation." }
//   throw data::Abort();   // a handler refusing silently (before-insert, on-validate, ...)

#include "platform/text/UserError.h"

namespace data {

// A dataset refused an operation; the message is meant for the user.
class Error : public text::UserError
{
public:
    using UserError::UserError;
};

// A text a field cannot read as a value of its type ("'abc' não é um valor numérico válido").
class ConvertError : public Error
{
public:
    using Error::Error;
};

// Whether the exception is a text that does not read as a value (of a field, or of a conversion).
bool isConversionError(const std::exception_ptr& exception);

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
