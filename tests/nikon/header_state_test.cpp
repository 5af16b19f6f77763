// What the header block leaves behind for the record lines: units, settings,
// the job name, the first record line and the job's date and time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nikon/nikon_reader.h"
#include "nikon/run_state.h"
#include "support/test_support.h"
#include "support/writers.h"
#include "util/line_sink.h"
#include "writer/write_raw_data.h"

using namespace rawbridge;

namespace {

// Runs the header step once, as the object is built: the tests then read the results from Reader,
// Run and FirstRecord. Members are built in the order they are declared and destroyed in reverse,
// so Dir and Sink must stay above Writer, which is given both, and Reader must stay last because
// it is made from Lines, Run and Writer.
struct HeaderRun {
    explicit HeaderRun(std::vector<std::string> lines, FormatId format = FormatId::Dc)
        : Lines(std::move(lines)), Writer(test::EmitterOf(format, Sink),
                                          FormatOf(format).KeepsTimeStamps, Dir.File("out.xml"))
    {
        // Set before the reader runs, so that a test can tell a date taken from the header from
        // one left alone.
        Run.DateText = "2000-01-01";
        Run.TimeText = "00:00:00";
        Reader = std::make_unique<NikonReader>(Lines, Run, Writer);
        // A constructor cannot use the ASSERT macros, which return from the function, so a failure
        // here is recorded and the test goes on.
        EXPECT_TRUE(Reader->ReadNikonHeader(FirstRecord));
    }
    // The FieldLedger document saves itself when the writer goes.
    rawbridge::test::TempDir Dir;
    std::vector<std::string> Lines;
    RunState Run;
    MemoryLineSink Sink;
    TWriteRawData Writer;
    std::unique_ptr<NikonReader> Reader;
    // 99 is an index that no test expects, so a reader that never sets it is noticed.
    std::size_t FirstRecord = 99;
};

} // namespace

TEST(ReadNikonHeader, FindsTheFirstRecordLine)
{
    // The index counts from 0 in the lines as given. A job that starts with a record has no header
    // to pass, hence 0.
    EXPECT_EQ(HeaderRun({"ST,1,,2,,1.5,0", "CO,X"}).FirstRecord, 0u);
    EXPECT_EQ(HeaderRun({"CO,A", "CO,B", "ST,1,,2,,1.5,0"}).FirstRecord, 2u);
    // With no record line at all the result is the number of lines, one past the last.
    EXPECT_EQ(HeaderRun({"CO,A", "CO,B"}).FirstRecord, 2u);
    // The header ends at a lower-case code and at a "*" line.
    EXPECT_EQ(HeaderRun({"CO,A", "co,Client: X", "CO,B"}).FirstRecord, 1u);
    EXPECT_EQ(HeaderRun({"CO,A", "*", "CO,B"}).FirstRecord, 1u);
    // Terminal text before the download is passed over, not a record line.
    EXPECT_EQ(HeaderRun({"Waiting...", "", "CO,A", "CO,B", "SS,1"}).FirstRecord, 4u);
    // Here a record comes before the first CO line, so the text is not skipped and the result is
    // 0, the text line itself, not 1.
    EXPECT_EQ(HeaderRun({"Waiting...", "SS,1", "CO,A"}).FirstRecord, 0u);
    EXPECT_EQ(HeaderRun({}).FirstRecord, 0u);
}

TEST(ReadNikonHeader, KeysAreFoundInAnyCaseAndValuesKeepTheirs)
{
    // The four lines cover a lower-case key, a key followed by a blank and no colon, a value with
    // blanks around and inside it, and a key without a value. Outer blanks go, the two inner ones
    // stay.
    HeaderRun h({"CO,client: Smith & Co", "CO,DESCRIPTION Road survey",
                 "CO,Comments:  two  blanks ", "CO,Instrument:"});
    EXPECT_EQ(h.Reader->Header.Client, "Smith & Co");
    EXPECT_EQ(h.Reader->Header.Description, "Road survey");
    EXPECT_EQ(h.Reader->Header.Comments, "two  blanks");
    EXPECT_EQ(h.Reader->Header.Instrument, "");
}

TEST(ReadNikonHeader, JobNameFromThePositionalLineOrTheJobMark)
{
    // A name given by position loses its drive and folders and becomes upper case, and it stands
    // one line later when the format line comes first. A name before the <JOB> mark keeps its
    // case, and the mark also counts on a later line, where it wins over the positional name
    // "first". Names are cut to 16 characters: the 26 letters end at P.
    struct Case {
        std::vector<std::string> lines;
        const char *jobName;
    } cases[] = {
        {{"CO,NIKON RAW DATA FORMAT V2.00", "CO,C:\\JOBS\\site1.raw"}, "SITE1.RAW"},
        {{"CO,c:site2"}, "SITE2"},
        {{"CO,NIKON RAW DATA FORMAT V2.00", "CO,Site1 <JOB> Created 12-Mar-2003 14:38:20"},
         "Site1"},
        {{"CO,first", "CO,  Later Name\t<JOB>"}, "Later Name"},
        {{"CO,ABCDEFGHIJKLMNOPQRSTUVWXYZ"}, "ABCDEFGHIJKLMNOP"},
        {{"Waiting...", "CO,NIKON RAW DATA FORMAT V2.00", "CO,D:\\NORTH.RAW"}, "NORTH.RAW"},
        {{"ST,1"}, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HeaderRun(c.lines).Reader->Header.JobName, c.jobName) << c.lines.back();
}

TEST(ReadNikonHeader, CreationDateBecomesTheJobsDateAndTime)
{
    HeaderRun h({"CO,NIKON RAW DATA FORMAT V2.00", "CO,Site1 <JOB> Created 12-Mar-2003 14:38:20"});
    EXPECT_TRUE(h.Reader->IsV2File);
    EXPECT_EQ(h.Run.DateText, "2003-03-12");
    EXPECT_EQ(h.Run.TimeText, "14:38:20");

    // The time in this line is well formed, but the unknown month rejects date and time together:
    // both keep the values set before the reader ran.
    HeaderRun bad({"CO,Site1 <JOB> Created 12-Foo-2003 14:38:20"});
    EXPECT_EQ(bad.Run.DateText, "2000-01-01");
    EXPECT_EQ(bad.Run.TimeText, "00:00:00");
}

TEST(ReadNikonHeader, UnitRules)
{
    // Feet of either kind also switch the defaults to Fahrenheit (1) and inHg (1) from Celsius (0)
    // and hPa (2); a temperature or pressure line of its own overrides that. A mil circle other
    // than the default is stored as gons (1) with a factor: for 6000 it is 400/6000, so 1500 mils
    // become 100 gons. A circle of 0 or one that is not a number leaves plain mils (2) with factor
    // 1.
    struct Case {
        std::vector<std::string> lines;
        FormatId format;
        int distance, angle, temperature, pressure;
        double angleFactor, temperatureValue, pressureValue;
    } cases[] = {
        {{}, FormatId::Dc, 0, 0, 0, 2, 1.0, NullValue, NullValue},
        {{"CO,Dist Units: Feet"}, FormatId::Dc, 1, 0, 1, 1, 1.0, NullValue, NullValue},
        // US survey feet in every format.
        {{"CO,Dist Units: Feet US"}, FormatId::Dc, 2, 0, 1, 1, 1.0, NullValue, NullValue},
        {{"CO,Dist Units: Feet US"}, FormatId::Kel, 2, 0, 1, 1, 1.0, NullValue, NullValue},
        {{"CO,Dist Units: Feet US"}, FormatId::FieldLedger, 2, 0, 1, 1, 1.0, NullValue, NullValue},
        {{"CO,Angle Units: Gons"}, FormatId::Dc, 0, 1, 0, 2, 1.0, NullValue, NullValue},
        {{"CO,Angle Units: Mils"}, FormatId::Dc, 0, 2, 0, 2, 1.0, NullValue, NullValue},
        {{"CO,Angle Units: Mils 0"}, FormatId::Dc, 0, 2, 0, 2, 1.0, NullValue, NullValue},
        {{"CO,Angle Units: Mils 6000"},
         FormatId::Dc,
         0,
         1,
         0,
         2,
         400.0 / 6000.0,
         NullValue,
         NullValue},
        {{"CO,Angle Units: Mils x"}, FormatId::Dc, 0, 2, 0, 2, 1.0, NullValue, NullValue},
        {{"CO,Temperature: 15 C", "CO,Pressure: 1013 hPa"},
         FormatId::Dc,
         0,
         0,
         0,
         2,
         1.0,
         15.0,
         1013.0},
        {{"CO,Dist Units: Feet", "CO,Temperature: 59 Fahrenheit", "CO,Pressure: 29.92 inHg"},
         FormatId::Dc,
         1,
         0,
         1,
         1,
         1.0,
         59.0,
         29.92},
        {{"CO,Dist Units: Feet", "CO,Temperature: 15 Celsius", "CO,Pressure: 760 mmHg"},
         FormatId::Dc,
         1,
         0,
         0,
         0,
         1.0,
         15.0,
         760.0},
        // No unit word matches: hPa; no blank: no value.
        {{"CO,Pressure: 1013 mbar", "CO,Temperature: 15"},
         FormatId::Dc,
         0,
         0,
         0,
         2,
         1.0,
         NullValue,
         1013.0},
    };
    for (const Case &c : cases) {
        HeaderRun h(c.lines, c.format);
        // front() must not be called on the empty list of the first case.
        std::string what = c.lines.empty() ? "no keys" : c.lines.front();
        EXPECT_EQ(CodeOf(h.Reader->DistanceUnit), c.distance) << what;
        EXPECT_EQ(CodeOf(h.Reader->AngleUnit), c.angle) << what;
        EXPECT_EQ(CodeOf(h.Reader->TemperatureUnit), c.temperature) << what;
        EXPECT_EQ(CodeOf(h.Reader->PressureUnit), c.pressure) << what;
        EXPECT_EQ(h.Reader->AngleFactor, c.angleFactor) << what;
        // This is an exact comparison, so NullValue has to be a number that equals itself; a NaN
        // would fail here.
        EXPECT_EQ(h.Reader->HeaderTemperature, c.temperatureValue) << what;
        EXPECT_EQ(h.Reader->HeaderPressure, c.pressureValue) << what;
    }
}

TEST(ReadNikonHeader, Settings)
{
    // The values without any settings lines. The next run reverses the first three, so a key that
    // is not read shows up.
    HeaderRun plain({"CO,JOB"});
    EXPECT_TRUE(plain.Reader->ZenithZero);
    EXPECT_FALSE(plain.Reader->CoordOrderENZ);
    EXPECT_FALSE(plain.Reader->CircleIsAzimuth);
    EXPECT_FALSE(plain.Reader->IsV2File);

    HeaderRun set(
        {"CO,JOB", "CO,Zero VA: horizontal", "CO,Coord Order: ENZ", "CO,HA Raw Data: azimuth"});
    EXPECT_FALSE(set.Reader->ZenithZero);
    EXPECT_TRUE(set.Reader->CoordOrderENZ);
    EXPECT_TRUE(set.Reader->CircleIsAzimuth);

    // The order is compared exactly; the circle kind without regard to case.
    HeaderRun other({"CO,JOB", "CO,Coord Order: enz", "CO,HA Raw Data: Azimuths"});
    // The value "Azimuths" has one letter too many, which shows that the whole word has to match
    // and not just its beginning.
    EXPECT_FALSE(other.Reader->CoordOrderENZ);
    EXPECT_FALSE(other.Reader->CircleIsAzimuth);
}

TEST(ReadNikonHeader, DownloadTimeDefaultsToNow)
{
    HeaderRun h({"CO,JOB"});
    const std::string &d = h.Reader->Header.Downloaded;
    // The text has the form "12-Mar-03 10:15", 15 characters. The clock differs from run to run,
    // so only the length and the separators are checked, and the size check must stop the test
    // before the indexing below.
    ASSERT_EQ(d.size(), 15u) << d;
    EXPECT_EQ(d[2], '-');
    EXPECT_EQ(d[6], '-');
    EXPECT_EQ(d[9], ' ');
    EXPECT_EQ(d[12], ':');
}
