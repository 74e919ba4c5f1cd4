#pragma once

// Internal to the db layer: the Firebird OO API and the translation of its failures into db::Error.
#include "Error.h"

#include <firebird/Interface.h>

namespace db::fb {

Firebird::IMaster* master();
Firebird::IUtil* util();

using Status = Firebird::ThrowStatusWrapper;

// The calling thread's status object, made once and reused by every call (the wrapper clears it
// before each use); failures surface as Firebird::FbException.
class StatusGuard
{
public:
    Status* operator&();
};

// Builds the db::Error subclass matching the status's error codes and throws it.
[[noreturn]] void raise(const Firebird::IStatus* status);

// Runs f(Status*) and turns a Firebird failure into db::Error.
template <typename F> auto call(F&& f)
{
    StatusGuard status;
    try {
        return f(&status);
    } catch (const Firebird::FbException& e) {
        raise(e.getStatus());
    }
}

} // namespace db::fb
