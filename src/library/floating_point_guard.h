// The floating-point guard of every export: the caller's state is saved,
// the call computes with every exception masked and no flag pending, and the
// caller gets its state back on every way out, an exception included. Host
// code that runs inside a call (a dialog hook, the host's window messages)
// runs under the caller's own state, and the call computes masked again
// afterwards, whatever that code did to the state.
#pragma once

#include "platform/fpu.h"

namespace rawbridge {

class FloatingPointGuard {
public:
    FloatingPointGuard();
    ~FloatingPointGuard();
    FloatingPointGuard(const FloatingPointGuard &) = delete;
    FloatingPointGuard &operator=(const FloatingPointGuard &) = delete;

    // While one lives, the innermost guard's caller state is in force.
    class HostCode {
    public:
        HostCode();
        ~HostCode();
        HostCode(const HostCode &) = delete;
        HostCode &operator=(const HostCode &) = delete;
    };

private:
    platform::FloatingPointState FCaller;
    FloatingPointGuard *FOuter;
};

} // namespace rawbridge
