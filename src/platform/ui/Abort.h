#pragma once

// The silent stop of an operation: thrown by a handler that has already told the user what is wrong
// (or has nothing to tell). The application's exception handler shows nothing for it. It is the
// dataset layer's own abort, so a refusal raised inside a dataset event unwinds the same way.
//
//   ui::messageBox("Selecione um cliente.", ui::Icon::Information);
//   throw ui::Abort();

#include "platform/data/Error.h"

namespace ui {

using Abort = data::Abort;

} // namespace ui
