// The writer's FieldLedger branches for the header, job, scale and time
// stamp records.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fieldledger/fieldledger_golden.h"
#include "support/writers.h"
#include "util/line_sink.h"
#include "writer/write_raw_data.h"

namespace rawbridge::test {
namespace {

// Counts lines, not occurrences: a line that holds the part twice still adds one.
std::size_t CountContaining(const std::vector<std::string> &lines, const std::string &part)
{
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto &l) {
        return l.find(part) != std::string::npos;
    }));
}

TEST(FieldLedgerWriter, HeaderJobAndScaleRecords)
{
    MemoryLineSink sink;
    TWriteRawData writer(EmitterOf(FormatId::FieldLedger, sink, 1100), true, "");
    // The display settings follow the last header record.
    writer.WriteHeaderRecord("", test::Units(1, 1, 0, 1), false, true);
    // Units takes angle, distance, pressure and temperature codes in that order. Angle, distance
    // and temperature differ from the first call, so Mils, USSurveyFeet and Celsius below can only
    // come from this one; pressure is 0 in both.
    writer.WriteHeaderRecord("", test::Units(2, 2, 0, 0), true, true);
    // Set before the job record, whose own stamp argument is unusable text; the root element must
    // carry this value.
    writer.SetJobTimeStamp("2026-05-06T07:08:09");
    writer.WriteJobRecord("  SITE 7        ", false, true, false, "not a time stamp");
    // Only scales from 0.5 to 2.0 make a coordinate system.
    for (double scale : {0.4999, 2.0001, 0.5, 2.0})
        writer.WriteScaleFactor(scale);
    // Writes the closing blocks, without which the text is not well-formed XML.
    writer.FinishOutput();
    const std::vector<std::string> &lines = sink.Lines;
    // Stops the test here rather than letting lines[1] read past the end.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "<JOBFile jobName=\"SITE 7\" version=\"1100\" increment=\"74\" "
                        "TimeStamp=\"2026-05-06T07:08:09\">");
    // Both limits are inclusive: 0.5 and 2.0 count, while 0.4999 and 2.0001 add no record.
    EXPECT_EQ(CountContaining(lines, "<ProjectionRecord ID="), 3u);
    EXPECT_EQ(CountContaining(lines, "<Scale>0.50000000</Scale>"), 1u);
    EXPECT_EQ(CountContaining(lines, "<Scale>2.00000000</Scale>"), 2u); // record and copy
    for (const char *line :
         {"<DistanceUnits>USSurveyFeet</DistanceUnits>", "<AngleUnits>Mils</AngleUnits>",
          "<CoordinateOrder>North-East-Elevation</CoordinateOrder>",
          "<TemperatureUnits>Celsius</TemperatureUnits>", "<PressureUnits>mmHg</PressureUnits>"})
        EXPECT_EQ(CountContaining(lines, line), 1u) << line;
    EXPECT_TRUE(WellFormedXml(sink.Text()));
}

} // namespace
} // namespace rawbridge::test
