/*
 * Holds one process-wide mutex and the id of the thread that has it, since a thread locking a
 * std::mutex it already holds is undefined behaviour.
 */
#include "library/export_lock.h"

namespace rawbridge {

namespace {

std::mutex ConversionMutex;
std::atomic<std::thread::id> Owner{};

} // namespace

ExportLock::ExportLock()
{
    if (Owner.load() == std::this_thread::get_id())
        return;
    ConversionMutex.lock();
    Owner.store(std::this_thread::get_id());
    FAcquired = true;
}

ExportLock::~ExportLock()
{
    Release();
}

void ExportLock::Release()
{
    if (!FAcquired)
        return;
    // The owner is cleared before unlocking; afterwards it could wipe the id of the next thread.
    Owner.store(std::thread::id());
    ConversionMutex.unlock();
    FAcquired = false;
}

} // namespace rawbridge
