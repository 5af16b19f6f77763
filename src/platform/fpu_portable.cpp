// The floating-point state through <cfenv>: the whole environment is saved
// and restored, the computing state is the default environment.
#include <cfenv>
#include <cstring>

#include "platform/fpu.h"

namespace rawbridge::platform {

static_assert(sizeof(std::fenv_t) <= sizeof(FloatingPointState::Bytes));

FloatingPointState SaveFloatingPointState()
{
    std::fenv_t env;
    std::fegetenv(&env);
    FloatingPointState state{};
    std::memcpy(state.Bytes, &env, sizeof env);
    return state;
}

void RestoreFloatingPointState(const FloatingPointState &state)
{
    std::fenv_t env;
    std::memcpy(&env, state.Bytes, sizeof env);
    std::fesetenv(&env);
}

void EnterComputingState()
{
    // The default environment masks every exception, clears the flags and
    // rounds to nearest.
    std::fesetenv(FE_DFL_ENV);
}

} // namespace rawbridge::platform
