#include "util/chunks.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace rawbridge {

std::size_t ChunkCountFor(std::size_t size, std::size_t threshold)
{
    if (size < threshold)
        return 1;
    const std::size_t threads = std::thread::hardware_concurrency();
    return std::clamp<std::size_t>(threads, 1, 8);
}

void RunChunks(std::size_t count, const std::function<void(std::size_t)> &work)
{
    std::vector<std::exception_ptr> failures(count);
    auto run = [&](std::size_t i) {
        try {
            work(i);
        } catch (...) {
            failures[i] = std::current_exception();
        }
    };
    // Everything is in place before the first thread starts.
    std::vector<std::thread> threads;
    threads.reserve(count);
    std::vector<char> started(count, 0);
    for (std::size_t i = 1; i < count; ++i) {
        try {
            threads.emplace_back(run, i);
            started[i] = 1;
        } catch (...) {
            // std::system_error when the system has no thread to give:
            // the chunk is done here instead.
        }
    }
    for (std::size_t i = 0; i < count; ++i)
        if (!started[i])
            run(i);
    for (std::thread &thread : threads)
        thread.join();
    for (const std::exception_ptr &failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

} // namespace rawbridge
