/*
 * Passes chunks to one worker thread, one at a time. Hand waits for FBusy to clear, swaps buffers
 * and sets it again; Run writes FChunk without holding the lock, then stores any failure and
 * clears FBusy. Both sides share one condition variable, so each waits on its own predicate.
 */
#include "util/write_behind.h"

#include <system_error>
#include <utility>

#include "util/failure_reason.h"

namespace rawbridge {

WriteBehind::WriteBehind(std::function<void(std::string_view)> write) : FWrite(std::move(write)) {}

WriteBehind::~WriteBehind()
{
    if (!FThread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(FMutex);
        FStopping = true;
    }
    FChanged.notify_all();
    FThread.join();
}

void WriteBehind::Hand(std::string &chunk, std::size_t size)
{
    if (!FStarted) {
        // The thread starts with the first full chunk: a small file never
        // needs it.
        FStarted = true;
        try {
            FThread = std::thread(&WriteBehind::Run, this);
        } catch (const std::system_error &) {
            // No thread to be had: each chunk is written here.
        }
    }
    if (!FThread.joinable()) {
        FWrite(std::string_view(chunk.data(), size));
        return;
    }
    // A failure raised here leaves the caller's chunk unswapped.
    Wait();
    {
        std::lock_guard<std::mutex> lock(FMutex);
        chunk.swap(FChunk);
        FSize = size;
        FBusy = true;
    }
    FChanged.notify_all();
    // The first swap gives back an empty string, so it grows to the size of the chunk handed over.
    if (chunk.size() < FChunk.size())
        chunk.resize(FChunk.size());
}

void WriteBehind::Wait()
{
    std::unique_lock<std::mutex> lock(FMutex);
    FChanged.wait(lock, [this] { return !FBusy; });
    if (FFailure) {
        // With FBusy clear, the worker leaves the failure fields alone until the next hand-over,
        // so they can be read unlocked.
        lock.unlock();
        RaiseFailure();
    }
}

void WriteBehind::RaiseFailure()
{
    // Raised once: the file is given up after it.
    std::exception_ptr failure = std::exchange(FFailure, nullptr);
    if (!FFailureReason.empty())
        SetFailureReason(FFailureReason);
    std::rethrow_exception(failure);
}

void WriteBehind::Run()
{
    std::unique_lock<std::mutex> lock(FMutex);
    for (;;) {
        FChanged.wait(lock, [this] { return FStopping || FBusy; });
        if (FStopping)
            return;
        lock.unlock();
        std::exception_ptr failure;
        std::string reason;
        try {
            FWrite(std::string_view(FChunk.data(), FSize));
        } catch (...) {
            failure = std::current_exception();
            reason = FailureReason();
        }
        lock.lock();
        FFailure = failure;
        FFailureReason = reason;
        FBusy = false;
        FChanged.notify_all();
    }
}

} // namespace rawbridge
