// One conversion at a time in the whole process. A call from another thread
// waits; a call that re-enters on the thread that holds the lock (from a
// window message handled inside a dialog or the message pump) is refused.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>

namespace rawbridge {

class ExportLock {
public:
    ExportLock();
    ~ExportLock();
    ExportLock(const ExportLock &) = delete;
    ExportLock &operator=(const ExportLock &) = delete;

    // False for a re-entrant call: the caller returns 0 at once.
    bool Acquired() const { return FAcquired; }
    // Lets go before the message pump runs.
    void Release();

private:
    bool FAcquired = false;
};

} // namespace rawbridge
