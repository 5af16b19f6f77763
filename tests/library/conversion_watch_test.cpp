// The two requests of the command line through the conversion watch: refuse
// an input that holds no Nikon record, and stop when told to (a signal).
// Without a watch the exports convert as they always have.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "library/conversions.h"
#include "support/environment.h"
#include "support/test_support.h"
#include "util/conversion_watch.h"

using namespace rawbridge;
using namespace rawbridge::test;

namespace fs = std::filesystem;

namespace {

// What a person might give a Nikon conversion by mistake.
struct NotNikon {
    const char *Name;
    std::string Bytes;
};

// The bad inputs shared by the convert and refuse tests below. Two are well-formed files of other
// formats, one is plain text in CR LF lines, one is noise.
std::vector<NotNikon> NotNikonInputs()
{
    std::string random;
    // A fixed seed gives the same 4096 bytes on each run, so a failure can be repeated. The
    // unsigned arithmetic wraps by definition.
    unsigned x = 12345;
    for (int i = 0; i < 4096; ++i) {
        x = x * 1103515245u + 12345u;
        // Takes the top byte, as the low bits of such a generator repeat after short periods.
        random += static_cast<char>(x >> 24);
    }
    return {
        {"a DC file", ReadFile(TestDataPath("nikon/data/coordinates_nez.dc"))},
        {"an XML file", ReadFile(TestDataPath("fieldledger/data/offsets.1130.xml"))},
        {"a text without records", "Job notes\r\nST 1 set up over the nail\r\nCO: none\r\n"},
        {"random bytes", random},
    };
}

std::vector<Conversion> NikonConversions()
{
    std::vector<Conversion> nikon;
    // Leaves out the upload, which reads a DC file; dc, kel and the two fieldledger versions
    // remain.
    for (const Conversion &c : AllConversions())
        if (!c.FromDc)
            nikon.push_back(c);
    return nikon;
}

// A job of many lines, long enough to be stopped half-way.
std::string LargeJob(int observations)
{
    std::string job = "CO,Nikon RAW data format V2.00\r\n"
                      "CO,LARGE <JOB> Created 12-Mar-2003 14:38:20\r\n"
                      "ST,1,,2,,1.550,45.0000,0.0000\r\n";
    // Point names count up from 1000, so no two lines share one. At 200000 observations the last
    // is 200999 and the job comes to nearly 11 MB.
    for (int i = 0; i < observations; ++i)
        job +=
            "SS," + std::to_string(1000 + i) + ",1.500,25.340,123.4530,91.1230,14:41:10,EDGE\r\n";
    return job;
}

} // namespace

TEST(ConversionWatch, WithoutAWatchAnyInputConvertsAsTheSpecificationSays)
{
    for (const NotNikon &input : NotNikonInputs()) {
        for (const Conversion &c : NikonConversions()) {
            SCOPED_TRACE(std::string(input.Name) + ", " + c.Name);
            RegistryFiles registry;
            TempDir dir;
            WriteFile(dir.File("in"), input.Bytes);
            HostDialogs dialogs;
            // -1 is the success result of these conversions: without the rule, even random bytes
            // give an output file.
            EXPECT_EQ(c.Run(dir.File("in").c_str(), dir.File("out").c_str()), -1);
            EXPECT_TRUE(fs::exists(dir.File("out")));
        }
    }
}

TEST(ConversionWatch, RefusesAnInputWithoutNikonRecordsBeforeAnyOutput)
{
    for (const NotNikon &input : NotNikonInputs()) {
        for (const Conversion &c : NikonConversions()) {
            SCOPED_TRACE(std::string(input.Name) + ", " + c.Name);
            RegistryFiles registry;
            TempDir dir;
            WriteFile(dir.File("in"), input.Bytes);
            // An output from before the call, so that the checks below can tell a refusal from a
            // conversion that emptied or replaced the file.
            WriteFile(dir.File("out"), "earlier\r\n");
            ConversionWatch watch;
            watch.RefuseWithoutNikonRecords = true;
            HostDialogs dialogs;
            {
                // The watch applies to this block only; the watch object itself outlives it, so
                // its flag can be read afterwards.
                ScopedConversionWatch watching(watch);
                EXPECT_EQ(c.Run(dir.File("in").c_str(), dir.File("out").c_str()), 0);
            }
            EXPECT_TRUE(watch.RefusedWithoutNikonRecords);
            EXPECT_EQ(std::string(RawbridgeLastError()), NoNikonRecordReason);
            // The refusal is told through the flag and the last error, not through a dialog.
            EXPECT_TRUE(dialogs.ErrorBoxes.empty());
            EXPECT_EQ(ReadFile(dir.File("out")), "earlier\r\n");
            // A temporary file left beside the output would show up here as a third name.
            EXPECT_EQ(FolderListing(dir.Path()), (std::vector<std::string>{"in", "out"}));
        }
    }
}

TEST(ConversionWatch, ANikonJobStillConvertsUnderTheRule)
{
    for (const Conversion &c : NikonConversions()) {
        SCOPED_TRACE(c.Name);
        RegistryFiles registry;
        TempDir dir;
        ConversionWatch watch;
        watch.RefuseWithoutNikonRecords = true;
        HostDialogs dialogs;
        {
            ScopedConversionWatch watching(watch);
            EXPECT_EQ(c.Run(TestDataPath("nikon/data/coordinates_nez.raw").c_str(),
                            dir.File("out").c_str()),
                      -1);
        }
        EXPECT_FALSE(watch.RefusedWithoutNikonRecords);
    }
}

TEST(ConversionWatch, AStopRequestFailsTheConversionAndLeavesTheEarlierFile)
{
    const std::string job = LargeJob(200000);
    for (const Conversion &c : AllConversions()) {
        SCOPED_TRACE(c.Name);
        RegistryFiles registry;
        TempDir dir;
        std::string in = dir.File("in");
        // The upload cannot read the large Nikon job, so it gets the small DC fixture.
        if (c.FromDc)
            fs::copy_file(TestDataPath("nikon/data/coordinates_nez.dc"), in);
        else
            WriteFile(in, job);
        WriteFile(dir.File("out"), "earlier\r\n");
        // Asked before the call: nothing is written at all.
        std::atomic<int> stop{SIGINT};
        // The stop value is already non-zero when the call starts, so the result does not depend
        // on timing.
        ConversionWatch watch;
        watch.CancelRequest = &stop;
        HostDialogs dialogs;
        {
            ScopedConversionWatch watching(watch);
            EXPECT_EQ(c.Run(in.c_str(), dir.File("out").c_str()), 0);
        }
        EXPECT_EQ(std::string(RawbridgeLastError()), "the conversion was interrupted");
        EXPECT_EQ(ReadFile(dir.File("out")), "earlier\r\n");
        EXPECT_EQ(FolderListing(dir.Path()), (std::vector<std::string>{"in", "out"}));
        // The second half needs an input long enough to be caught in the middle, which the DC
        // fixture is not meant to be.
        if (c.FromDc)
            continue;

        // Asked while the output grows: the conversion stops on its way.
        stop = 0;
        // A fresh watch, because the asker below takes OutputBytes above zero as the sign that
        // this run has begun to write.
        ConversionWatch running;
        running.CancelRequest = &stop;
        std::atomic<bool> done{false};
        std::thread asker([&] {
            // Waits for the first output byte. The done flag ends the loop if the conversion
            // returns without writing, which would otherwise leave the thread spinning and the
            // join below waiting forever.
            while (!done && running.OutputBytes.load() == 0)
                std::this_thread::yield();
            stop = SIGTERM;
        });
        int result;
        {
            ScopedConversionWatch watching(running);
            result = c.Run(in.c_str(), dir.File("out").c_str());
        }
        // Must come before the join, as it may be what releases the asker.
        done = true;
        asker.join();
        EXPECT_EQ(result, 0);
        EXPECT_EQ(std::string(RawbridgeLastError()), "the conversion was interrupted");
        // Fewer lines read than the job holds shows that the stop took effect on the way and not
        // after the last line.
        EXPECT_LT(running.LinesRead.load(), running.LinesTotal.load());
        EXPECT_EQ(ReadFile(dir.File("out")), "earlier\r\n");
        EXPECT_EQ(FolderListing(dir.Path()), (std::vector<std::string>{"in", "out"}));
    }
}
