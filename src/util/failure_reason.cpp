#include "util/failure_reason.h"

namespace rawbridge {

namespace {

thread_local std::string Reason;

} // namespace

void SetFailureReason(const std::string &reason)
{
    if (Reason.empty())
        Reason = reason;
}

const std::string &FailureReason()
{
    return Reason;
}

void ClearFailureReason()
{
    Reason.clear();
}

} // namespace rawbridge
