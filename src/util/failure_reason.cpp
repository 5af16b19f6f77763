/*
 * Tracks the failure reasons of the running and the last ended call, separately for each thread.
 */
#include "util/failure_reason.h"

#include <utility>

namespace rawbridge {

namespace {

thread_local std::string Reason;
thread_local std::string LastReason;

} // namespace

FailureScope::FailureScope() : FOuter(std::move(Reason))
{
    // A moved-from string has an unspecified value, so it is emptied explicitly.
    Reason.clear();
}

FailureScope::~FailureScope()
{
    // Must precede the restore below, which overwrites the ended call's reason.
    LastReason.swap(Reason);
    Reason = std::move(FOuter);
}

void FailureScope::Succeeded()
{
    Reason.clear();
}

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

const std::string &LastFailureReason()
{
    return LastReason;
}

} // namespace rawbridge
