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

// Copies all bytes; false when reading or writing failed.
bool CopyBytes(std::FILE *from, std::FILE *to);

// Runs task(i) for every i below count, up to jobs at once, each in a child
// process of its own; done(i, status) runs in this process as each ends, in
// the order they end. Where there are no child processes (Windows) and for
// one job at a time, the tasks run here one after the other.
void RunTasks(std::size_t count, unsigned jobs, const std::function<int(std::size_t)> &task,
              const std::function<void(std::size_t, int)> &done);

} // namespace rawbridge::cli
