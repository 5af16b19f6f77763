// Why the running call failed, in plain English: what RawbridgeLastError
// hands the host. One text per thread; each export clears it when it starts.
// The first reason given wins, since it names the cause and what fails after
// it is only a consequence.
#pragma once

#include <string>

namespace rawbridge {

void SetFailureReason(const std::string &reason);
const std::string &FailureReason();
void ClearFailureReason();

} // namespace rawbridge
