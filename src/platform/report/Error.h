#pragma once

#include "platform/text/UserError.h"

namespace report {

// A report that cannot be read, laid out or written, with the message the user would see.
class Error : public text::UserError
{
public:
    using UserError::UserError;
};

} // namespace report
