// The progress line of one long conversion: after about a second, and then
// a few times a second, how much of the input is read and how much output is
// written, in place on the terminal; cleared when the conversion ends.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "util/conversion_watch.h"

namespace rawbridge::cli {

// "37% read, 412.5 MB written"; "reading" before the input is loaded.
std::string ProgressText(std::uint64_t linesRead, std::uint64_t linesTotal,
                         std::uint64_t outputBytes);
// "site.raw: 37% read, 412.5 MB written", within a terminal's width: a long
// name keeps its end.
std::string ProgressLineText(const std::string &name, const std::string &progress);
// "812 bytes", "12.5 kB", "412.5 MB", "1.27 GB".
std::string ByteCount(std::uint64_t bytes);

// Follows a watch from a thread of its own while the conversion runs on the
// thread that set the watch. Nothing is shown when not asked to; the
// terminal belongs to this line until Stop (or the destructor) returns.
class ProgressLine {
public:
    ProgressLine(const ConversionWatch &watch, std::string name, bool show);
    ~ProgressLine();
    ProgressLine(const ProgressLine &) = delete;
    ProgressLine &operator=(const ProgressLine &) = delete;
    // Ends the line and clears it from the terminal.
    void Stop();

private:
    void Follow();

    const ConversionWatch &FWatch;
    std::string FName;
    std::mutex FMutex;
    std::condition_variable FWake;
    bool FStopping = false;
    std::thread FThread;
};

} // namespace rawbridge::cli
