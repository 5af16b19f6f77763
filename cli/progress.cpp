/*
 * Builds the progress text and keeps it on the terminal from a second thread. Follow wakes on a
 * timer, reads the counters of the watch and redraws the line when its text has changed; Stop
 * wakes it early and waits until it has cleared the line. FMutex guards FStopping, while the
 * counters are atomics and need no lock.
 */
#include "cli/progress.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include "cli/common.h"

namespace rawbridge::cli {

namespace {

using namespace std::chrono_literals;

// A conversion shorter than this shows nothing.
constexpr auto FirstShown = 1s;
constexpr auto ShownEvery = 200ms;
// The line stays within a terminal of 80 columns, or it would wrap and
// could no longer be written over.
constexpr std::size_t LongestLine = 79;

std::string Decimal(double value, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

} // namespace

std::string ProgressLineText(const std::string &name, const std::string &progress)
{
    std::string shownName = name;
    // The 2 is for the colon and the space. With 26 characters of progress the room is 79 - 26 - 2
    // = 51, so a name of 60 becomes three dots and its last 48 characters. Where the room is 3 or
    // less, a name that does not fit is dropped.
    const std::size_t room =
        LongestLine > progress.size() + 2 ? LongestLine - progress.size() - 2 : 0;
    if (shownName.size() > room)
        shownName = room > 3 ? "..." + shownName.substr(shownName.size() - (room - 3)) : "";
    return shownName.empty() ? progress : shownName + ": " + progress;
}

std::string ByteCount(std::uint64_t bytes)
{
    const double b = static_cast<double>(bytes);
    if (bytes < 1000)
        return std::to_string(bytes) + " bytes";
    if (bytes < 1000 * 1000)
        return Decimal(b / 1e3, 1) + " kB";
    if (bytes < 1000 * 1000 * 1000)
        return Decimal(b / 1e6, 1) + " MB";
    return Decimal(b / 1e9, 2) + " GB";
}

std::string ProgressText(std::uint64_t linesRead, std::uint64_t linesTotal,
                         std::uint64_t outputBytes)
{
    std::string text = "reading";
    if (linesTotal > 0) {
        // The division rounds down, so 999 of 1000 lines is 99% and 100% appears only when all are
        // read.
        std::uint64_t percent = linesRead >= linesTotal ? 100 : linesRead * 100 / linesTotal;
        text = std::to_string(percent) + "% read";
    }
    return text + ", " + ByteCount(outputBytes) + " written";
}

ProgressLine::ProgressLine(const ConversionWatch &watch, std::string name, bool show)
    : FWatch(watch), FName(std::move(name))
{
    if (show)
        FThread = std::thread([this] { Follow(); });
}

ProgressLine::~ProgressLine()
{
    Stop();
}

void ProgressLine::Stop()
{
    // Not joinable when nothing was to be shown or Stop already ran, so the destructor may follow
    // an explicit Stop.
    if (!FThread.joinable())
        return;
    {
        // Set under the lock, or the change could fall between Follow's test and its sleep and the
        // wake would be missed. The lock is released before the join, because Follow needs it to
        // leave its wait.
        std::lock_guard<std::mutex> lock(FMutex);
        FStopping = true;
    }
    FWake.notify_all();
    FThread.join();
}

void ProgressLine::Follow()
{
    std::unique_lock<std::mutex> lock(FMutex);
    // True means stopped within the first second: nothing was drawn, so there is nothing to clear.
    if (FWake.wait_for(lock, FirstShown, [this] { return FStopping; }))
        return;
    SetProgressLine(true);
    std::string shown;
    do {
        std::string text = ProgressLineText(
            FName, ProgressText(FWatch.LinesRead.load(std::memory_order_relaxed),
                                FWatch.LinesTotal.load(std::memory_order_relaxed),
                                FWatch.OutputBytes.load(std::memory_order_relaxed)));
        if (text != shown)
            ShowProgress(text);
        shown = text;
    } while (!FWake.wait_for(lock, ShownEvery, [this] { return FStopping; }));
    ClearProgressLine();
    SetProgressLine(false);
}

} // namespace rawbridge::cli
