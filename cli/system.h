// The few things the command asks of the operating system beyond the
// library: terminals, private temporary folders, binary standard streams and
// child processes. POSIX and Windows each have their branch here.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace rawbridge::cli {

bool IsTerminal(std::FILE *stream);
// Standard input and output carry bytes, not text (Windows translates line ends).
void SetBinary(std::FILE *stream);
unsigned CoreCount();

// A fresh folder that only this user can enter, removed with its contents
// when the object goes. Empty Path() when it could not be made.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;
    const std::filesystem::path &Path() const { return FPath; }

private:
    std::filesystem::path FPath;
};

// Copies all bytes; says which side failed, and the system's error number.
// A signal caught by the command (SignalCatch) stops the copy.
struct CopyResult {
    enum Outcome { Copied, ReadFailed, WriteFailed, Interrupted } What = Copied;
    int Error = 0;
    explicit operator bool() const { return What == Copied; }
};
CopyResult CopyBytes(std::FILE *from, std::FILE *to);

// Runs task(i) for every i below count, up to jobs at once, each in a child
// process of its own; done(i, status) runs in this process as each ends, in
// the order they end (a child ended by signal N: 128 + N). Where there are
// no child processes (Windows) and for one job at a time, the tasks run here
// one after the other. Once the command caught a signal no task is started,
// the running children hear it too, and the call returns when they ended:
// done then ran for fewer than count tasks.
void RunTasks(std::size_t count, unsigned jobs, const std::function<int(std::size_t)> &task,
              const std::function<void(std::size_t, int)> &done);

} // namespace rawbridge::cli
