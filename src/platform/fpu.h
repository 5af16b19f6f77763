// The floating-point state of the running thread: exception masks, pending
// exception flags and rounding. On x86 that is the x87 control and status
// words and MXCSR; elsewhere the <cfenv> environment.
//
// A host may run with floating-point exceptions unmasked (Delphi programs
// do), and a hardware trap inside the library would end the host's process.
// The library therefore computes in one known state, all exceptions masked,
// and gives the host its own state back before anything of the host runs.
#pragma once

#include <cstdint>

namespace rawbridge::platform {

// A saved state, as this thread had it. Opaque to callers.
struct FloatingPointState {
    alignas(16) std::uint8_t Bytes[64];
};

FloatingPointState SaveFloatingPointState();
// Puts back a saved state exactly, pending flags included.
void RestoreFloatingPointState(const FloatingPointState &state);
// The state conversions compute in: every exception masked, no flag pending,
// round to nearest, no flush of tiny values to zero.
void EnterComputingState();

// Keeps this thread's state across code that may change it: the system's
// dialogs load shell extensions and printer drivers, and some of those set
// the control word for their own use.
class KeepFloatingPointState {
public:
    KeepFloatingPointState() : FSaved(SaveFloatingPointState()) {}
    ~KeepFloatingPointState() { RestoreFloatingPointState(FSaved); }
    KeepFloatingPointState(const KeepFloatingPointState &) = delete;
    KeepFloatingPointState &operator=(const KeepFloatingPointState &) = delete;

private:
    FloatingPointState FSaved;
};

} // namespace rawbridge::platform
