#include "library/floating_point_guard.h"

namespace rawbridge {

namespace {

// The innermost guard of this thread: a host's window message handled
// inside a call may call an export again, and that call nests.
thread_local FloatingPointGuard *Innermost = nullptr;

} // namespace

FloatingPointGuard::FloatingPointGuard()
    : FCaller(platform::SaveFloatingPointState()), FOuter(Innermost)
{
    platform::EnterComputingState();
    Innermost = this;
}

FloatingPointGuard::~FloatingPointGuard()
{
    Innermost = FOuter;
    platform::RestoreFloatingPointState(FCaller);
}

FloatingPointGuard::HostCode::HostCode()
{
    if (Innermost)
        platform::RestoreFloatingPointState(Innermost->FCaller);
}

FloatingPointGuard::HostCode::~HostCode()
{
    if (Innermost)
        platform::EnterComputingState();
}

} // namespace rawbridge
