// The emitter on its own thread writes what the emitter on the caller's
// thread writes, in every format, and a failure on its thread reaches the
// caller with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "support/writers.h"
#include "util/failure_reason.h"
#include "util/line_sink.h"
#include "util/number.h"
#include "util/output_file.h"
#include "writer/write_raw_data.h"

using namespace rawbridge;

namespace {

// A job of every kind of record, long enough to fill many batches: units,
// prism values and target heights change on the way, and some texts are
// longer than a batch's room for texts.
void WriteJob(TWriteRawData &writer, int records)
{
    // The seed is fixed, so two calls with the same count give the same job and their outputs can
    // be compared. Unsigned arithmetic wraps at 32 bits by definition, and the shift drops the low
    // bits, which repeat soonest in such a generator.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % 1000;
    };
    // The values run from -40 to about 102.7, so fields get negative numbers and long fractions to
    // round.
    auto number = [&next] { return static_cast<double>(next()) / 7.0 - 40.0; };
    writer.WriteHeaderRecord("12-Mar-2003 14:38:20", test::Units(0, 0, 2, 0), true, true);
    writer.WriteJobRecord("JOB", true, false, false, "2003-03-12T14:38:20");
    writer.WriteInstrumentRecord("Nikon DTM-352", "123456", "1.10", "", "", NullValue, 0.0, -30.0,
                                 275.0, 106.0);
    writer.WriteScaleFactor(1.0002);
    for (int i = 0; i < records; ++i) {
        const std::string name = "P" + std::to_string(i);
        // Draws 0 to 10 have their own case; 11 falls to the default, a plain observation.
        switch (next() % 12) {
        case 0: {
            // Every fifth index passes an empty station name.
            std::string station = i % 5 ? "ST" + std::to_string(i) : "";
            writer.WriteStationRecord(station, "STN", "TP", number(), number(), number(), number());
            writer.WriteBacksightRecord(station, "BS", "TP", number(), number());
            break;
        }
        case 1: writer.WriteTargetHeight(1.0 + static_cast<double>(next() % 4) / 10.0); break;
        // The constant is 0, -10 or -20, and a draw of 0 gives a negative zero.
        case 2: writer.SetPrismConstants(-static_cast<double>(next() % 3) * 10.0, 0.0); break;
        // A fresh header in mid-job changes the units and the coordinate order, so records still
        // waiting for the other thread must come out under the settings they were written with.
        case 3:
            writer.WriteHeaderRecord(
                "x",
                test::Units(static_cast<int>(next() % 3), static_cast<int>(next() % 3),
                            static_cast<int>(next() % 3), static_cast<int>(next() % 2)),
                next() % 2 == 0, true);
            break;
        case 4: writer.WriteNote(std::string(next() % 2 ? 40 : 300, 'n') + name); break;
        case 5:
            writer.WriteStakeoutObservation("ST", name, "STK", number(), number(), number(), '2',
                                            "", "D" + name, number(), number(), number(),
                                            "SO DELTAS PT: " + name);
            break;
        case 6:
            writer.WriteOffsetObservation("ST", name, "OFS", number(), number(), number(), '1', "",
                                          number(), number(), number(), number(), number(),
                                          NullValue);
            break;
        case 7: writer.WritePointRecord(name, "CTRL", "KI", number(), number(), number()); break;
        case 8:
            writer.WritePointRecordWithErrors(name, "RES", "RS", number(), number(), NullValue,
                                              0.001, 0.002, 0.003);
            break;
        case 9: writer.WriteAtmosphereRecord(1013.0 + number(), number()); break;
        case 10:
            // The two residuals are null in different places and go out together with the one call
            // after them.
            writer.AddResectionResidual(name, number(), number(), NullValue, number(), number(),
                                        number());
            writer.AddResectionResidual("R" + name, NullValue, NullValue, number(), NullValue,
                                        number(), number());
            writer.WriteResectionResiduals(true);
            break;
        default: writer.WriteObservation("ST", name, "TOPO", number(), number(), number(), '1', "");
        }
    }
    writer.WriteNote(std::string(70000, 'L')); // more than a batch holds
    // A record after the huge note shows whether output goes on in order once an oversized text
    // has passed.
    writer.WriteObservation("ST", "LAST", "", 1.0, 90.0, 0.0, '1', "");
}

struct Format {
    FormatId Id;
    int ProductVersion;
};

const Format Jobs[] = {{FormatId::Kel, 0},
                       {FormatId::Dc, 0},
                       {FormatId::FieldLedger, 1100},
                       {FormatId::FieldLedger, 1130}};

// FinishOutput must come before the writer is destroyed, or records still queued may be dropped.
// The inner block ends the writer's life before the text is read, and the sink, declared outside
// it, outlives the writer.
std::string Converted(const Format &format, EmitterThreading threading, int records)
{
    MemoryLineSink sink;
    {
        TWriteRawData writer(test::EmitterOf(format.Id, sink, format.ProductVersion), true, "",
                             threading);
        WriteJob(writer, records);
        writer.FinishOutput();
    }
    return sink.Text();
}

// Takes lines until the given count, then fails as a full disk does.
class FailingSink : public LineSink {
public:
    explicit FailingSink(std::size_t lines) : FLeft(lines) {}
    void WriteOutputLine(std::string_view line) override
    {
        // The count stays at zero once used up, so further calls fail too. The reason is set on
        // the thread that writes, before the throw, and the test reads it from the caller's
        // thread.
        if (FLeft == 0) {
            SetFailureReason("the disk is full");
            throw IoError("cannot write");
        }
        --FLeft;
        Lines.emplace_back(line);
    }
    // Holds the accepted lines, so the test can count them once the writer is gone.
    std::vector<std::string> Lines;

private:
    std::size_t FLeft;
};

} // namespace

TEST(EmitterThread, WritesWhatTheCallersThreadWrites)
{
    for (const Format &format : Jobs) {
        const std::string own = Converted(format, EmitterThreading::Own, 20000);
        const std::string caller = Converted(format, EmitterThreading::Caller, 20000);
        // The first difference only: the texts are megabytes long.
        auto differ = std::mismatch(own.begin(), own.end(), caller.begin(), caller.end());
        // Comparing with == keeps megabytes out of a failure message. If one text is a prefix of
        // the other, the mismatch lies at the end of the shorter, where substr still accepts the
        // position and gives an empty string at worst.
        EXPECT_TRUE(own == caller)
            << "format " << FormatOf(format.Id).Command << " " << format.ProductVersion << ": "
            << own.size() << " and " << caller.size() << " bytes, first difference at "
            << (differ.first - own.begin()) << ": "
            << own.substr(static_cast<std::size_t>(differ.first - own.begin()), 80);
        // Two empty outputs would be equal as well; this makes sure that there was something to
        // compare.
        EXPECT_GT(own.size(), 1000000u); // many batches
    }
}

TEST(EmitterThread, FailureOnItsThreadReachesTheCaller)
{
    // The sink fails on the first line, early on, and deep into the job. The last case needs a job
    // of more than 20000 DC lines.
    for (std::size_t failAt : {std::size_t{0}, std::size_t{10}, std::size_t{20000}}) {
        // Clears what the round before left, or its identical reason would satisfy the check
        // below.
        ClearFailureReason();
        FailingSink sink(failAt);
        bool raised = false;
        try {
            // The error may surface in a later write or not until FinishOutput, so both stand
            // inside the try. Leaving the block destroys the writer before the sink is examined.
            TWriteRawData writer(test::EmitterOf(FormatId::Dc, sink), false, "",
                                 EmitterThreading::Own);
            WriteJob(writer, 20000);
            writer.FinishOutput();
        } catch (const IoError &) {
            raised = true;
        }
        EXPECT_TRUE(raised) << failAt;
        EXPECT_EQ(FailureReason(), "the disk is full") << failAt;
        // Exactly the accepted lines are there: none lost before the failure and none taken after
        // it.
        EXPECT_EQ(sink.Lines.size(), failAt);
    }
    ClearFailureReason();
}

TEST(EmitterThread, AConversionGivenUpDropsTheRest)
{
    // No FinishOutput: the writer goes away mid-job, as on a reader's error.
    const Format dc = Jobs[1];
    // Relies on the second entry of Jobs being the DC one.
    MemoryLineSink sink;
    {
        TWriteRawData writer(test::EmitterOf(dc.Id, sink), false, "", EmitterThreading::Own);
        WriteJob(writer, 20000);
    }
    const std::string whole = Converted(dc, EmitterThreading::Caller, 20000);
    const std::string written = sink.Text();
    // How much gets out depends on timing, so no exact size is expected: the text must be shorter
    // than the whole job and, by the next check, equal to its beginning.
    EXPECT_LT(written.size(), whole.size());
    EXPECT_EQ(whole.compare(0, written.size(), written), 0);
}
