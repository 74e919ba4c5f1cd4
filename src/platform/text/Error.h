#pragma once

#include "UserError.h"

namespace text {

// A failure of the text layer, with the message the user would see.
class Error : public text::UserError
{
public:
    using UserError::UserError;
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
