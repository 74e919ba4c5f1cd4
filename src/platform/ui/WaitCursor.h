#pragma once

// The wait cursor for a scope, the previous cursor back however the scope ends.
//
//   { ui::WaitCursor wait; ... long work ... }

#include <QGuiApplication>

namespace ui {

class WaitCursor
{
public:
    explicit WaitCursor(Qt::CursorShape shape = Qt::WaitCursor) { QGuiApplication::setOverrideCursor(shape); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace ui
