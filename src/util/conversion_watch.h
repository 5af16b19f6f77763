// A look into a conversion while it runs, for the command line (its
// progress line), and the two requests the command makes of a conversion: refuse an input that
// is no Nikon job, and stop (a signal). The library's exports know nothing
// of it: the caller sets a watch on its own thread before the call and reads
// it from any thread while the call runs. Without a watch a conversion runs
// as the exports always have.
#pragma once

#include <atomic>
#include <cstdint>
#include <stdexcept>

namespace rawbridge {

struct ConversionWatch {
    std::atomic<std::uint64_t> LinesTotal{0};  // lines of the input, once it is loaded
    std::atomic<std::uint64_t> LinesRead{0};   // of those, read so far
    std::atomic<std::uint64_t> OutputBytes{0}; // written to the output so far

    // Set by the caller before the call: an input without a single line
    // led by a Nikon record code and its comma (no header key, no record)
    // fails the conversion before its output is made. The reader itself
    // never rejects a line; this is the command's rule for a person who gave
    // it a DC file, an XML file or random bytes.
    bool RefuseWithoutNikonRecords = false;
    // Set by the conversion when it failed for that reason.
    std::atomic<bool> RefusedWithoutNikonRecords{false};

    // Set by the caller before the call: while the value it points to is not
    // 0 (the command's signal handler stores the signal number), the
    // conversion ends through its failure path at its next check, so that
    // its temporary output is removed and an earlier file stays as it was.
    const std::atomic<int> *CancelRequest = nullptr;
    bool CancelRequested() const
    {
        return CancelRequest && CancelRequest->load(std::memory_order_relaxed) != 0;
    }
};

// Raised where a conversion sees that its watch asks it to stop.
struct ConversionCancelled : std::runtime_error {
    ConversionCancelled() : std::runtime_error("the conversion was interrupted") {}
};

// The failure reason of an input that holds no Nikon record.
inline constexpr const char *NoNikonRecordReason = "no Nikon raw record found; not converted";

// The watch of the calling thread's conversions, or null (the default).
ConversionWatch *CurrentConversionWatch();
void SetConversionWatch(ConversionWatch *watch);

// Sets a watch for the life of a scope, and restores the earlier one.
class ScopedConversionWatch {
public:
    explicit ScopedConversionWatch(ConversionWatch &watch) : FEarlier(CurrentConversionWatch())
    {
        SetConversionWatch(&watch);
    }
    ~ScopedConversionWatch() { SetConversionWatch(FEarlier); }
    ScopedConversionWatch(const ScopedConversionWatch &) = delete;
    ScopedConversionWatch &operator=(const ScopedConversionWatch &) = delete;

private:
    ConversionWatch *FEarlier;
};

} // namespace rawbridge
