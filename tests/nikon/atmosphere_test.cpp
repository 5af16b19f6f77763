// Atmosphere comments: the readings the instrument already applied become
// notes, an empty atmosphere record and prism constants of zero.
#include <gtest/gtest.h>

#include "nikon/golden_files.h"
#include "nikon/reader.h"
#include "nikon/run_state.h"
#include "util/line_sink.h"
#include "util/lines.h"
#include "writer/write_raw_data.h"

namespace rawbridge::test {
namespace {

// The short and long forms, a unit letter standing apart from its value,
// a value without a unit, blanks after the labels, a prism constant in the
// middle and at the end (the change of prism constant repeats the target
// record), and comments that are not readings, which stay notes.
TEST(AtmosphereComment, EveryForm)
{
    golden::ExpectGolden("atmosphere");
}

// The date at the end of the comment becomes the time of the records that
// follow, until an observation brings its own time.
TEST(AtmosphereComment, DateAtTheEndSetsDateAndTime)
{
    std::vector<std::string> lines =
        SplitLines("CO,JOB\n"
                   "ST,1,,2,,1.500,0.00000\n"
                   "CO,TEMP:15C PRESS:1013.2HPA 12-MAR-2003 14:38:20\n");
    RunState run;
    run.OutputFormat = FormatDc;
    run.DateText = "2024-01-02";
    run.TimeText = "03:04:05";
    MemoryLineSink sink;
    {
        TWriteRawData writer(FormatDc, 0.0, 1070.0, sink, "");
        ReadNikonRecords(lines, run, writer);
    }
    EXPECT_EQ(run.DateText, "2003-03-12");
    EXPECT_EQ(run.TimeText, "14:38:20");
}

} // namespace
} // namespace rawbridge::test
