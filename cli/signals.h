// SIGINT, SIGTERM and SIGHUP (Ctrl-C, Ctrl-Break and closing the console
// window on Windows) during the conversions of a command: the conversion in
// progress is told to stop through its watch, fails through its normal path
// (the temporary output and the staging folder removed, an earlier output
// left as it was), no further file is started, and the command exits with
// 128 + the signal's number, as shells expect (130 for Ctrl-C).
#pragma once

#include <atomic>
#include <string>

namespace rawbridge::cli {

// Catches the signals while it lives; the earlier handlers come back when it
// goes. One at a time, in the command's main thread.
class SignalCatch {
public:
    SignalCatch();
    ~SignalCatch();
    SignalCatch(const SignalCatch &) = delete;
    SignalCatch &operator=(const SignalCatch &) = delete;
};

// The first signal caught, 0 before any; the watch of a conversion points
// at it (ConversionWatch::CancelRequest).
const std::atomic<int> &CaughtSignalFlag();
int CaughtSignal();
// 128 + the signal's number when one was caught, else status.
int StatusAfterSignals(int status);
// The exit status of a file that a signal ended, and the reason shown for
// it ("interrupted by SIGINT; not converted").
int SignalStatus(int signal);
std::string SignalName(int signal);
std::string InterruptedReason(int signal);

// The child processes of a batch also hear what the command caught, even
// when it was sent to the command alone (kill PID): each is registered
// while it runs. A child forgets its brothers at once.
void AddChildProcess(long pid);
void RemoveChildProcess(long pid);
void ForgetChildProcesses();

} // namespace rawbridge::cli
