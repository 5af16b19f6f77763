// A look into a conversion while it runs, for the command line (its
// progress line, and whether the input held any Nikon record at all). The
// library's exports know nothing of it: the caller sets a watch on its own
// thread before the call and reads it from any thread while the call runs.
#pragma once

#include <atomic>
#include <cstdint>

namespace rawbridge {

struct ConversionWatch {
    std::atomic<std::uint64_t> LinesTotal{0};   // lines of the input, once it is loaded
    std::atomic<std::uint64_t> LinesRead{0};    // of those, read so far
    std::atomic<std::uint64_t> NikonRecords{0}; // lines led by a Nikon record code
    std::atomic<std::uint64_t> OutputBytes{0};  // written to the output so far
};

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
