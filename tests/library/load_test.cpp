// Load: many threads calling the exports at once get what one call alone
// gets, and a long run holds neither file descriptors nor memory.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "library/conversions.h"
#include "support/environment.h"
#include "support/test_support.h"

using namespace rawbridge::test;

namespace fs = std::filesystem;

namespace {

// Small jobs, and the DC files made from them (each with a point to upload).
const char *const Jobs[] = {
    "coordinates_enz",      "coordinates_nez", "feet",         "resection_height_other_station",
    "resection_look_ahead", "resection_older", "resection_v2", "us_feet"};

// Each job name exists both as .raw and as .dc, so every conversion can run every job.
std::string JobFile(const char *job, const Conversion &c)
{
    return TestDataPath(std::string("nikon/data/") + job + (c.FromDc ? ".dc" : ".raw"));
}

// A missing output counts as empty text, so a worker thread records a mismatch instead of meeting
// an exception. Clock stamps are taken out because two runs at different times would differ in
// them.
std::string OutputOf(const std::string &out)
{
    return WithoutClockStamps(fs::exists(out) ? ReadFile(out) : std::string());
}

// Uses EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and cannot stand
// in a function that returns one.
std::string ConvertAlone(const Conversion &c, const std::string &input)
{
    TempDir dir;
    std::string out = dir.File("out");
    EXPECT_EQ(c.Run(input.c_str(), out.c_str()), c.Success) << c.Name << " " << input;
    return OutputOf(out);
}

std::size_t OpenDescriptors()
{
    std::size_t n = 0;
    // The iterator's own descriptor is counted too. It is in every count alike, so comparing two
    // counts still holds.
    for (auto it = fs::directory_iterator("/proc/self/fd"); it != fs::directory_iterator(); ++it)
        ++n;
    return n;
}

// The highest resident size so far, in kilobytes on Linux. It never falls, so growth shows even if
// the memory was given back before the reading.
long PeakKilobytes()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

TEST(Load, EightThreadsGetWhatEachCallGetsAlone)
{
    RegistryFiles registry;
    HostDialogs dialogs;
    const std::vector<Conversion> &conversions = AllConversions();
    // The expected texts are made one call at a time, before any thread starts.
    std::map<std::pair<std::size_t, std::size_t>, std::string> alone;
    for (std::size_t c = 0; c < conversions.size(); ++c)
        for (std::size_t j = 0; j < std::size(Jobs); ++j)
            alone[{c, j}] = ConvertAlone(conversions[c], JobFile(Jobs[j], conversions[c]));

    constexpr int Threads = 8, Calls = 200;
    // Workers only count what went wrong, and the main thread checks the totals after the joins.
    std::atomic<int> wrong{0}, failed{0}, reasons{0};
    std::vector<std::thread> threads;
    TempDir dir;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&, t] {
            // Each thread reads its own copies and writes its own files.
            fs::path own = dir.Path() / std::to_string(t);
            fs::create_directory(own);
            for (int i = 0; i < Calls; ++i) {
                // At one call number all threads run the same conversion, each on a different job.
                // Thread 3 at call 6 takes job (3 + 6) % 8 = 1, coordinates_nez.
                std::size_t c = static_cast<std::size_t>(i) % conversions.size();
                std::size_t j = static_cast<std::size_t>(t + i) % std::size(Jobs);
                std::string in = (own / ("in" + std::to_string(i))).string();
                std::string out = (own / ("out" + std::to_string(i))).string();
                fs::copy_file(JobFile(Jobs[j], conversions[c]), in);
                // The reason is looked at only after a success, as a failed call is expected to
                // leave one.
                if (conversions[c].Run(in.c_str(), out.c_str()) != conversions[c].Success)
                    ++failed;
                else if (std::string(RawbridgeLastError()) != "")
                    ++reasons;
                if (OutputOf(out) != alone[{c, j}])
                    ++wrong;
                fs::remove(in);
                fs::remove(out);
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(reasons.load(), 0) << "a successful call left a failure reason";
    EXPECT_TRUE(dialogs.ErrorBoxes.empty());
}

TEST(Load, AThousandConversionsHoldNoDescriptorsAndNoGrowingMemory)
{
    RegistryFiles registry;
    HostDialogs dialogs;
    TempDir dir;
    const std::vector<Conversion> &conversions = AllConversions();
    // The job changes every five calls and starts over after forty: call 42 gives 42 / 5 = 8, and
    // 8 % 8 = 0. A failed ASSERT leaves only this lambda, not the test.
    auto run = [&](int count) {
        for (int i = 0; i < count; ++i) {
            const Conversion &c = conversions[static_cast<std::size_t>(i) % conversions.size()];
            const char *job = Jobs[static_cast<std::size_t>(i / 5) % std::size(Jobs)];
            // The same output names again and again: each call replaces a file.
            std::string out = dir.File(std::string(c.Name) + ".out");
            ASSERT_EQ(c.Run(JobFile(job, c).c_str(), out.c_str()), c.Success) << c.Name << job;
        }
    };
    run(100); // warm-up: the allocator and the runtime settle
    // Counted after the warm-up, so that descriptors opened once and kept are not taken for a
    // leak.
    std::size_t descriptors = OpenDescriptors();
    [[maybe_unused]] long peak = PeakKilobytes();
    run(1000);
    EXPECT_EQ(OpenDescriptors(), descriptors);
    // Outputs are named after their conversion, so the folder ends with one file for each; a
    // leftover would raise the number.
    EXPECT_EQ(FolderListing(dir.Path()).size(), conversions.size()) << "no temporary file is left";
#if !defined(__SANITIZE_ADDRESS__)
    // The sanitizer's quarantine holds freed memory on purpose; it finds leaks itself.
    EXPECT_LT(PeakKilobytes() - peak, 16 * 1024) << "peak memory grew from " << peak << " kB";
#endif
}
