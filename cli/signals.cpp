#include "cli/signals.h"

#include <cerrno>
#include <csignal>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <sys/types.h>
#endif

namespace rawbridge::cli {

namespace {

// A handler may only touch lock-free atomics.
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<long>::is_always_lock_free);

std::atomic<int> Caught{0};

void Note(int signal)
{
    int none = 0;
    Caught.compare_exchange_strong(none, signal);
}

// The children of a batch, one slot each (0: free). A batch with more jobs
// at once than slots still hears the signal: RunTasks forwards it to every
// child it knows once it sees the flag.
constexpr std::size_t ChildSlots = 512;
std::atomic<long> Children[ChildSlots];

#ifdef _WIN32

// Windows has neither SIGHUP nor SIGTERM for a console program: Ctrl-C is
// SIGINT, Ctrl-Break the C runtime's SIGBREAK, and closing the console (or
// logging off, or shutting down) counts as SIGHUP.
constexpr int SignalHangUp = 1, SignalBreak = 21;

std::atomic<bool> Catching{false};

BOOL WINAPI OnConsoleEvent(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT: Note(SIGINT); return TRUE;
    case CTRL_BREAK_EVENT: Note(SignalBreak); return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        Note(SignalHangUp);
        // The system ends the process when this returns: give the
        // conversion a moment to remove what it made (the temporary file
        // goes with the process anyway).
        for (int i = 0; i < 40 && Catching; ++i)
            ::Sleep(100);
        return TRUE;
    default: return FALSE;
    }
}

#else

const int Handled[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction Earlier[3];

extern "C" void OnSignal(int signal)
{
    const int saved = errno;
    Note(signal);
    for (std::atomic<long> &slot : Children) {
        long pid = slot.load(std::memory_order_relaxed);
        if (pid > 0)
            ::kill(static_cast<pid_t>(pid), signal);
    }
    errno = saved;
}

#endif

} // namespace

SignalCatch::SignalCatch()
{
#ifdef _WIN32
    Catching = true;
    ::SetConsoleCtrlHandler(&OnConsoleEvent, TRUE);
#else
    for (int i = 0; i < 3; ++i) {
        struct sigaction action {};
        action.sa_handler = &OnSignal;
        sigemptyset(&action.sa_mask);
        // No SA_RESTART: a read of the terminal (the point name question)
        // or a wait for the children of a batch returns at once.
        action.sa_flags = 0;
        ::sigaction(Handled[i], &action, &Earlier[i]);
    }
#endif
}

SignalCatch::~SignalCatch()
{
#ifdef _WIN32
    ::SetConsoleCtrlHandler(&OnConsoleEvent, FALSE);
    Catching = false;
#else
    for (int i = 0; i < 3; ++i)
        ::sigaction(Handled[i], &Earlier[i], nullptr);
#endif
}

const std::atomic<int> &CaughtSignalFlag()
{
    return Caught;
}

int CaughtSignal()
{
    return Caught.load();
}

int SignalStatus(int signal)
{
    return 128 + signal;
}

int StatusAfterSignals(int status)
{
    int signal = CaughtSignal();
    return signal ? SignalStatus(signal) : status;
}

std::string SignalName(int signal)
{
    switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
#ifdef _WIN32
    case SignalHangUp: return "closing the console";
    case SignalBreak: return "Ctrl-Break";
#else
    case SIGHUP: return "SIGHUP";
#endif
    default: return "signal " + std::to_string(signal);
    }
}

std::string InterruptedReason(int signal)
{
    return "interrupted by " + SignalName(signal) + "; not converted";
}

void AddChildProcess(long pid)
{
    for (std::atomic<long> &slot : Children) {
        long free = 0;
        if (slot.compare_exchange_strong(free, pid))
            return;
    }
}

void RemoveChildProcess(long pid)
{
    for (std::atomic<long> &slot : Children) {
        long known = pid;
        if (slot.compare_exchange_strong(known, 0))
            return;
    }
}

void ForgetChildProcesses()
{
    for (std::atomic<long> &slot : Children)
        slot.store(0);
}

} // namespace rawbridge::cli
