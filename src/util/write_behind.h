// Writes of an output file on a thread of their own: a full chunk of bytes is
// handed over and written there while the caller fills the next one. What
// fails there (an exception, with the reason it noted) is raised again on the
// caller's thread at the next hand-over or wait. Where no thread can be had,
// each chunk is written at once on the caller's thread.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace rawbridge {

class WriteBehind {
public:
    // write puts bytes in the file and raises what fails.
    explicit WriteBehind(std::function<void(std::string_view)> write);
    // Waits for the write in hand; what it raises is dropped.
    ~WriteBehind();
    WriteBehind(const WriteBehind &) = delete;
    WriteBehind &operator=(const WriteBehind &) = delete;

    // Waits for the earlier chunk's write, raising what failed, then swaps
    // chunk (its first size bytes are written) for the room the earlier chunk
    // had, which the caller fills next.
    void Hand(std::string &chunk, std::size_t size);
    // Waits until the chunk in hand is written; raises what failed.
    void Wait();

private:
    void Run();
    void RaiseFailure();

    std::function<void(std::string_view)> FWrite;
    std::mutex FMutex;
    std::condition_variable FChanged;
    std::string FChunk; // the chunk being written, or the room of the last one
    std::size_t FSize = 0;
    bool FBusy = false, FStopping = false, FStarted = false;
    std::exception_ptr FFailure;
    std::string FFailureReason;
    std::thread FThread;
};

} // namespace rawbridge
