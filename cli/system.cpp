/*
 * Wraps the system calls the commands need, with a Windows and a POSIX branch where they differ.
 * Copying and running tasks both watch the caught signal: CopyBytes looks at it between blocks,
 * and RunTasks before it starts each task. With several jobs, RunTasks forks children up to the
 * limit, waits for one to end, reports it and fills the free place, until no task is left to start
 * and no child is running.
 */
#include "cli/system.h"

#include "cli/signals.h"

#include <cerrno>
#include <map>
#include <random>
#include <thread>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace rawbridge::cli {

bool IsTerminal(std::FILE *stream)
{
#ifdef _WIN32
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

void SetBinary(std::FILE *stream)
{
#ifdef _WIN32
    _setmode(_fileno(stream), _O_BINARY);
#else
    (void)stream;
#endif
}

unsigned CoreCount()
{
    // hardware_concurrency returns 0 when the count is not known; the result here is at least 1.
    unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : n;
}

TempFolder::TempFolder()
{
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec)
        return;
#ifdef _WIN32
    // The user's own temporary folder is private to the user already.
    std::random_device random;
    // create_directory returns false for a folder that already exists, so an existing one is not
    // taken over and another number is tried.
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = base / ("rawbridge-" + std::to_string(random()));
        if (fs::create_directory(candidate, ec)) {
            FPath = candidate;
            return;
        }
    }
#else
    // mkdtemp writes the chosen name over the six X in pattern and makes the folder with access
    // for its owner only.
    std::string pattern = (base / "rawbridge-XXXXXX").string();
    if (mkdtemp(pattern.data()))
        FPath = pattern;
#endif
}

TempFolder::~TempFolder()
{
    if (!FPath.empty()) {
        // With an error_code, a file that cannot be removed does not throw out of the destructor.
        std::error_code ec;
        fs::remove_all(FPath, ec);
    }
}

CopyResult CopyBytes(std::FILE *from, std::FILE *to)
{
    char buf[65536];
    std::size_t n;
    errno = 0;
    while ((n = std::fread(buf, 1, sizeof buf, from)) > 0) {
        if (CaughtSignal())
            return {CopyResult::Interrupted, EINTR};
        if (std::fwrite(buf, 1, n, to) != n)
            return {CopyResult::WriteFailed, errno ? errno : EIO};
    }
    // Tested before ferror: a signal can make the read itself fail, and that must count as
    // Interrupted, not ReadFailed.
    if (CaughtSignal())
        return {CopyResult::Interrupted, EINTR};
    if (std::ferror(from))
        return {CopyResult::ReadFailed, errno ? errno : EIO};
    // fwrite may only have filled the buffer, so a full disk can first show at this flush.
    errno = 0;
    if (std::fflush(to) != 0)
        return {CopyResult::WriteFailed, errno ? errno : EIO};
    return {};
}

void RunTasks(std::size_t count, unsigned jobs, const std::function<int(std::size_t)> &task,
              const std::function<void(std::size_t, int)> &done)
{
#ifndef _WIN32
    if (jobs > 1 && count > 1) {
        // Each conversion in a process of its own: the library converts one
        // file at a time per process, and a child starts from this process's
        // state with nothing to hand over but the index.
        std::map<pid_t, std::size_t> running;
        std::size_t next = 0;
        bool forwarded = false;
        while ((next < count && !CaughtSignal()) || !running.empty()) {
            while (next < count && running.size() < jobs && !CaughtSignal()) {
                // Text still in the buffers would be copied by fork and written by both processes.
                std::fflush(nullptr);
                pid_t pid = fork();
                if (pid == 0) {
                    // Otherwise the child's handler would send a signal on to its brothers through
                    // the inherited slots.
                    ForgetChildProcesses();
                    int status = task(next);
                    std::fflush(nullptr);
                    // _exit runs no exit handlers or static destructors, which are the parent's
                    // business, and it flushes nothing, hence the flush before it.
                    _exit(status);
                }
                if (pid < 0) {
                    // No more processes: this one does the work.
                    done(next, task(next));
                } else {
                    AddChildProcess(pid);
                    running.emplace(pid, next);
                }
                ++next;
            }
            // The handler tells the children it knows of; this reaches the
            // rest (one forked as the signal came, one past the slots).
            if (CaughtSignal() && !forwarded) {
                forwarded = true;
                for (const auto &child : running)
                    kill(child.first, CaughtSignal());
            }
            // After a failed fork nothing may be running; waitpid would then fail with ECHILD, and
            // the break below would drop the remaining tasks.
            if (running.empty())
                continue;
            int status = 0;
            pid_t pid = waitpid(-1, &status, 0);
            // Back to the top, so that the signal that ended the wait is forwarded before the next
            // wait.
            if (pid < 0 && errno == EINTR)
                continue;
            if (pid < 0)
                break;
            auto it = running.find(pid);
            if (it == running.end())
                continue;
            std::size_t index = it->second;
            running.erase(it);
            RemoveChildProcess(pid);
            // A child that exits with 3 is reported as 3, one ended by signal 9 as 137.
            done(index, WIFEXITED(status)     ? WEXITSTATUS(status)
                        : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                              : 1);
        }
        return;
    }
#else
    (void)jobs;
#endif
    for (std::size_t i = 0; i < count && !CaughtSignal(); ++i)
        done(i, task(i));
}

} // namespace rawbridge::cli
