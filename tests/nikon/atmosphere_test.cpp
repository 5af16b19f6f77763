// Atmosphere comments: the readings the instrument already applied become
// notes, an empty atmosphere record and prism constants of zero.
#include <gtest/gtest.h>

#include "nikon/golden_files.h"
#include "nikon/reader.h"
#include "nikon/run_state.h"
#include "support/writers.h"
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

// The run after reading text into the format, with the run's own clock at
// 2024-01-02 03:04:05.
RunState ReadWithRunClock(const char *text, FormatId format)
{
    std::vector<std::string> lines = SplitLines(text);
    RunState run;
    run.DateText = "2024-01-02";
    run.TimeText = "03:04:05";
    MemoryLineSink sink;
    TWriteRawData writer(test::EmitterOf(format, sink, 1130), FormatOf(format).KeepsTimeStamps, "");
    ReadNikonRecords(lines, run, writer);
    return run;
}

// The date at the end of the comment becomes the time of the records that
// follow, until an observation brings its own time.
TEST(AtmosphereComment, DateAtTheEndSetsDateAndTime)
{
    const RunState run = ReadWithRunClock("CO,JOB\n"
                                          "ST,1,,2,,1.500,0.00000\n"
                                          "CO,TEMP:15C PRESS:1013.2HPA 12-MAR-2003 14:38:20\n",
                                          FormatId::Dc);
    EXPECT_EQ(run.DateText, "2003-03-12");
    EXPECT_EQ(run.TimeText, "14:38:20");
}

// The run keeps the time of the last record that brought one, whichever
// came last: an observation (its line's text, or the backsight line of an
// older file, whose observation is made in a buffer) or a dated comment.
TEST(AtmosphereComment, LastTimeReadStaysInTheRun)
{
    struct Case {
        const char *Text;
        const char *Time;
    } cases[] = {
        {"CO,JOB\n"
         "ST,1,,2,,1.500,0.00000,0.00000\n"
         "CO,TEMP:15C PRESS:1013.2HPA 12-MAR-2003 14:38:20\n"
         "SS,3,1.5,10.0,1.00000,90.00000,09:10:11,TOPO\n",
         "09:10:11"},
        {"CO,JOB\n"
         "ST,1,,2,,1.500,0.00000,0.00000\n"
         "SS,3,1.5,10.0,1.00000,90.00000,09:10:11,TOPO\n"
         "CO,TEMP:15C PRESS:1013.2HPA 12-MAR-2003 14:38:20\n",
         "14:38:20"},
        {"CO,JOB\n"
         "ST,1,,2,,1.500,0.00000\n"
         "F1,2,10.0,1.00000,90.00000,07:08:09\n",
         "07:08:09"},
    };
    for (const Case &c : cases) {
        for (FormatId format : {FormatId::Kel, FormatId::Dc, FormatId::FieldLedger})
            EXPECT_EQ(ReadWithRunClock(c.Text, format).TimeText, c.Time)
                << c.Text << " format " << FormatOf(format).Command;
    }
}

} // namespace
} // namespace rawbridge::test
