// The floating-point state on Windows, x64 and x86 alike: the x87
// environment (control word, status word with its pending flags) and MXCSR,
// read and written with the processor's own instructions. The C runtime's
// control-word calls are not used: they map the bits through their own
// layout and leave the pending flags alone.
#include <cstring>

#include "platform/fpu.h"

namespace rawbridge::platform {

namespace {

// fnstenv writes 28 bytes in 32-bit protected mode layout.
struct X87Environment {
    std::uint8_t Bytes[28];
};

struct SavedState {
    X87Environment X87;
    std::uint32_t Mxcsr;
};

static_assert(sizeof(SavedState) <= sizeof(FloatingPointState::Bytes));

// Every exception masked, 64-bit precision, round to nearest: what fninit
// gives, and what the library computes in on every system.
constexpr std::uint16_t ComputingControlWord = 0x037F;
// Every exception masked, no flag, round to nearest, no flush to zero, no
// denormals-are-zero.
constexpr std::uint32_t ComputingMxcsr = 0x1F80;

} // namespace

FloatingPointState SaveFloatingPointState()
{
    SavedState saved;
    // fnstenv masks every x87 exception as a side effect; fldenv of what it
    // stored puts the control word back as it was.
    __asm__ __volatile__("fnstenv %0\n\tfldenv %0" : "+m"(saved.X87));
    __asm__ __volatile__("stmxcsr %0" : "=m"(saved.Mxcsr));
    FloatingPointState state{};
    std::memcpy(state.Bytes, &saved, sizeof saved);
    return state;
}

void RestoreFloatingPointState(const FloatingPointState &state)
{
    SavedState saved;
    std::memcpy(&saved, state.Bytes, sizeof saved);
    // The x87 environment brings back the caller's control word and its
    // pending flags; fldenv itself raises nothing, whatever they unmask.
    __asm__ __volatile__("fldenv %0" : : "m"(saved.X87));
    __asm__ __volatile__("ldmxcsr %0" : : "m"(saved.Mxcsr));
}

void EnterComputingState()
{
    const std::uint16_t cw = ComputingControlWord;
    const std::uint32_t mxcsr = ComputingMxcsr;
    __asm__ __volatile__("fnclex\n\tfldcw %0" : : "m"(cw));
    __asm__ __volatile__("ldmxcsr %0" : : "m"(mxcsr));
}

} // namespace rawbridge::platform
