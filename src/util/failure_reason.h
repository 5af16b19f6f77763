// Why the running call failed, in plain English: what RawbridgeLastError
// hands the host. The first reason given wins, since it names the cause and
// what fails after it is only a consequence.
#pragma once

#include <string>

namespace rawbridge {

// One exported call's reason. Each export holds one for its whole body: the
// reason starts empty, and when the call ends what it gathered becomes this
// thread's last failure reason. A call made from inside a dialog of a running
// call has a scope of its own, so it neither clears nor takes over the reason
// of the call around it.
class FailureScope {
public:
    FailureScope();
    ~FailureScope();
    FailureScope(const FailureScope &) = delete;
    FailureScope &operator=(const FailureScope &) = delete;

    // A call that succeeded reports no reason, whatever was noted on the way.
    void Succeeded();

private:
    std::string FOuter;
};

// Notes the reason of the running call, unless it has one already.
void SetFailureReason(const std::string &reason);
// The running call's reason so far.
const std::string &FailureReason();
void ClearFailureReason();
// The reason of the last exported call that ended on this thread; empty when
// it succeeded. Stays as it is until the next call ends.
const std::string &LastFailureReason();

} // namespace rawbridge
