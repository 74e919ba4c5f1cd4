#pragma once

#include "platform/text/UserError.h"

namespace sys {

// A failure of the system services layer (a path leaving its folder, ...).
class Error : public text::UserError
{
public:
    using UserError::UserError;
};

} // namespace sys
