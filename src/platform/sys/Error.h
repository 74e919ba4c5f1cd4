#pragma once

#include "platform/text/UserError.h"

namespace sys {

// A failure of the system services layer (a path leaving its folder, ...).
class Error : public text::UserError
{
public:
    using UserError::UserError;
};

// A file or folder that cannot be created or written, with the input/output message.
class IoError : public Error
{
public:
    using Error::Error;
};

// What a failed system call's errno says, in Portuguese ("Espaço em disco insuficiente" for ENOSPC);
// a rare one the system's own text names.
QString errorText(int error);

} // namespace sys
