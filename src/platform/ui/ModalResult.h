#pragma once

// How a modal form or a message box ended. The numbers are the ones the system stores and compares
// (OK 1, Cancel 2, Yes 6, No 7).

namespace ui {

enum class ModalResult
{
    None = 0,
    Ok = 1,
    Cancel = 2,
    Yes = 6,
    No = 7
};

} // namespace ui
