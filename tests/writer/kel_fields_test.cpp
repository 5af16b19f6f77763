// KEL fields one at a time: unit conversions, absent values and text fields.
// One emitter serves a whole table, a header record between rows, so every
// row also shows that a line takes the units of the last header.
#include <gtest/gtest.h>

#include <string>

#include "formats/kel/kel_emitter.h"
#include "platform/codepage.h"
#include "support/test_support.h"
#include "util/line_sink.h"
#include "util/number.h"
#include "writer/emitter.h"

using namespace rawbridge;
using rawbridge::test::CrLf;

namespace {

// Holds one emitter and the sink it writes to. GoogleTest builds a new fixture for each test, so
// units set by a header in one test don't reach the next. The sink is declared before the emitter
// because members are built in that order and destroyed in reverse, which keeps the sink alive for
// as long as the emitter can write to it.
struct KelFixture : ::testing::Test {
    MemoryLineSink sink;
    std::unique_ptr<RecordEmitter> kel = MakeKelEmitter(sink, EmitterSettings{});

    // Sends a header record that sets the units for the records after it. Units left out of the
    // braces take the defaults of JobUnits, so a test names only those it cares about.
    void Header(JobUnits units, bool northEast = false)
    {
        kel->HeaderRecord({"", units, northEast, true, ""});
    }

    // The lines written by one call.
    template <typename Call> std::vector<std::string> LinesOf(Call call)
    {
        // Clears first, so lines from a header or an earlier table row don't count as output of
        // this call. The result is a copy and survives the next clear.
        sink.Lines.clear();
        call();
        return sink.Lines;
    }
};

using KelHeader = KelFixture;
using KelAngles = KelFixture;
using KelLengths = KelFixture;
using KelAtmosphere = KelFixture;
using KelText = KelFixture;

} // namespace

// No header goes first here, so the DISPLAY UNITS and COORD ORDER lines show what the emitter
// falls back to. The whole text is compared, which also fixes the order of the twelve lines and
// their line ends.
TEST_F(KelHeader, UnitsNeverSetGiveTheDefaults)
{
    kel->JobRecord({"Nikon Data", false, false, false, ""});
    EXPECT_EQ(sink.Text(), CrLf({
                               R"(JOB,"Nikon Data")",
                               "VERSION,1",
                               "DISPLAY UNITS,METERS,DMS,CELSIUS,MM",
                               "COORD ORDER,EAST-NORTH",
                               "PROJ TYPE,1,",
                               "PROJ PARAMS,,,,,,,,,,,,,,,",
                               "ELLIPSOID,6378137.0000000,298.25722293287",
                               "DATUM,1,,,,,,,,,,",
                               "HZ ADJ,,,,,,",
                               "VT ADJ,1,,,,,,",
                               "ATMOS,OFF",
                               "CR,OFF",
                           }));
}

// The job name is quoted with its outer blanks and its tab intact, whereas codes, point names and
// notes are trimmed.
TEST_F(KelHeader, JobNameKeepsItsBlanks)
{
    Header({units::Angle::Gons, units::Distance::UsSurveyFeet, units::Temperature::Fahrenheit,
            units::Pressure::Hectopascals});
    auto lines = LinesOf([&] { kel->JobRecord({" Job 1\t    ", false, false, false, ""}); });
    // Stops the test when the count is off, since the indexing below would otherwise read past the
    // end.
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], "JOB,\" Job 1\t    \"");
    EXPECT_EQ(lines[2], "DISPLAY UNITS,USFEET,GONS,FAHRENHEIT,MBAR");
}

// A quarter circle is 90 degrees, 100 gons or 1600 mils, so three rows share one result: 100 * pi
// / 200 = 1.5707963267949. The sign is kept, and 400 gons gives 2 pi instead of folding to zero.
// An absent angle leaves its field empty but keeps the comma.
TEST_F(KelAngles, RadiansByTheAngleUnitOfTheMoment)
{
    struct Case {
        unsigned char angleUnit;
        double value;
        const char *field;
    } cases[] = {
        {0, 90.0, "1.5707963267949"},
        {1, 100.0, "1.5707963267949"},
        {2, 1600.0, "1.5707963267949"},
        {0, -45.0, "-0.7853981633974"},
        {1, 400.0, "6.2831853071796"},
        {2, 0.0, "0.0000000000000"},
        {1, NullValue, ""},
    };
    for (const Case &c : cases) {
        Header({static_cast<units::Angle>(c.angleUnit)});
        auto lines = LinesOf([&] { kel->BacksightRecord({"S", "B", "TP", c.value, c.value}); });
        // The unit is cast to int because a stream would print an unsigned char as a character.
        EXPECT_EQ(lines,
                  std::vector<std::string>{std::string("BS,\"B\",") + c.field + "," + c.field})
            << int(c.angleUnit) << " " << c.value;
    }
}

// Station and observation lengths become metres, while point coordinates keep the number they came
// with: 100.0 in unit 1 gives 30.48 in STN and F1 but 100.0 in NEZ. The US survey foot is taken as
// 0.304800609601 m, hence 30.4800609601000; the full ratio 1200/3937 would show other digits at
// the end.
TEST_F(KelLengths, StationAndObservationInMetresPointsAsReceived)
{
    struct Case {
        unsigned char distanceUnit;
        double value;
        const char *metres;
    } cases[] = {
        {0, 1.5, "1.5000000000000"},
        {1, 100.0, "30.4800000000000"},
        {2, 100.0, "30.4800609601000"},
        {1, -0.5, "-0.1524000000000"},
        {2, NullValue, ""},
    };
    for (const Case &c : cases) {
        Header({units::Angle::Degrees, static_cast<units::Distance>(c.distanceUnit)});
        const std::string m = c.metres;
        auto lines = LinesOf([&] {
            kel->StationRecord({"S", "", "TP", c.value, c.value, c.value, c.value});
            // The line reverses the order of the record: target height and prism constant come
            // first, then the horizontal angle (0.0), the vertical angle (90.0) and last the
            // distance.
            kel->Observation({"S", "P", "", c.value, 90.0, 0.0, '1', "", c.value, 0.0});
            kel->PointRecord({"P", "", "NE", c.value, c.value, c.value});
        });
        // NullValue is an ordinary number that compares equal to itself, so it must be caught
        // before formatting or its digits would be expected in the line.
        std::string asReceived = c.value == NullValue ? "" : FormatFixed(c.value, 13);
        EXPECT_EQ(
            lines,
            (std::vector<std::string>{
                "STN,\"S\",\"\"," + m + "," + m + "," + m + "," + m + ",1.0000000000000",
                "F1,\"P\",\"\"," + m + ",0.0000000000000,0.0000000000000,1.5707963267949," + m,
                "NEZ,\"P\",\"\"," + asReceived + "," + asReceived + "," + asReceived,
            }))
            << int(c.distanceUnit) << " " << c.value;
    }
}

// The second coordinate is written before the first, in STN as in NEZ: 1.0, 2.0, 3.0 comes out as
// 2.0, 1.0, 3.0. Absent coordinates leave empty fields, so the closing 1.0 stays in its column.
TEST_F(KelLengths, StationFieldsInNorthEastOrderWhateverTheJobOrder)
{
    Header({}, true);
    auto lines = LinesOf([&] {
        kel->StationRecord({"A1", "", "TP", 1.5, 1.0, 2.0, 3.0});
        kel->StationRecord({"A2", "", "TP", 1.5, NullValue, NullValue, NullValue});
        kel->PointRecord({"P", "", "NE", 1.0, 2.0, 3.0});
    });
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{
            R"(STN,"A1","",1.5000000000000,2.0000000000000,1.0000000000000,3.0000000000000,1.0000000000000)",
            R"(STN,"A2","",1.5000000000000,,,,1.0000000000000)",
            R"(NEZ,"P","",2.0000000000000,1.0000000000000,3.0000000000000)",
        }));
}

TEST_F(KelAtmosphere, CelsiusAndMillibarWithTwoDecimals)
{
    struct Case {
        unsigned char temperatureUnit, pressureUnit;
        double pressure, temperature;
        std::vector<std::string> lines;
    } cases[] = {
        {1, 0, NullValue, 68.0, {"TEMP,20.00"}},
        {0, 0, 760.0, NullValue, {"PRESS,1013.25"}},
        {0, 1, 29.92, NullValue, {"PRESS,1013.21"}},
        {0, 2, 1013.256, 21.004, {"TEMP,21.00", "PRESS,1013.26"}},
        {1, 2, NullValue, NullValue, {}},
        {1, 1, 1.0e307, -40.0, {"TEMP,-40.00", "PRESS,"}}, // overflowed to infinity
    };
    for (const Case &c : cases) {
        Header({units::Angle::Degrees, units::Distance::Metres,
                static_cast<units::Temperature>(c.temperatureUnit),
                static_cast<units::Pressure>(c.pressureUnit)});
        EXPECT_EQ(LinesOf([&] {
                      kel->AtmosphereRecord({c.pressure, c.temperature});
                  }),
                  c.lines)
            << c.pressure << " " << c.temperature;
    }
}

TEST_F(KelText, TrimmedQuotedCodesCutNotesWhole)
{
    // Trimming comes before the cut to 16 bytes. Cutting " ABC..." first would spend a byte on the
    // blank and end the code at O instead of P.
    const std::string code20 = "ABCDEFGHIJKLMNOPQRST";
    const std::string note100(100, 'n');
    // The literal is split because a hex escape takes as many hex digits as follow: "\x01code"
    // would swallow the c.
    const std::string controlCode = std::string("\x01") + "code\x1f";
    auto lines = LinesOf([&] {
        const std::string code = " " + code20 + " ";
        const std::string note = "  " + note100 + "\r\n";
        kel->Observation({"S", "\t P1 \r", code, 1.0, 0.0, 0.0, '2', "", NullValue, 0.0});
        kel->PointRecord({" P\"2,x ", controlCode, "NE", 0.0, 0.0, 0.0});
        kel->Note({note});
        // An empty note still produces a line.
        kel->Note({""});
        // Comes out as a plain observation line followed by a note with the trimmed text; the name
        // D appears in neither.
        kel->StakeoutObservation({{"S", "P3", "", 1.0, 0.0, 0.0, '1', "", NullValue, 0.0},
                                  "D",
                                  0.0,
                                  0.0,
                                  0.0,
                                  " dN 0.010 "});
    });
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{
            R"(F2,"P1","ABCDEFGHIJKLMNOP",,0.0000000000000,0.0000000000000,0.0000000000000,1.0000000000000)",
            R"(NEZ,"P"2,x","code",0.0000000000000,0.0000000000000,0.0000000000000)",
            "NOTE,\"" + note100 + "\"",
            R"(NOTE,"")",
            R"(F1,"P3","",,0.0000000000000,0.0000000000000,0.0000000000000,1.0000000000000)",
            R"(NOTE,"dN 0.010")",
        }));
}

// In code page 932 the bytes 82 A0 form one character. Fifteen Cs plus the byte 82 would fill the
// 16 bytes but leave half a character, so the cut falls back to 15.
TEST_F(KelText, CodeCutNeverSplitsADoubleByteCharacter)
{
    platform::SelectCodePage(932);
    const std::string code = std::string(15, 'C') + "\x82\xa0" + "X";
    auto lines = LinesOf([&] { kel->PointRecord({"P", code, "NE", 0.0, 0.0, 0.0}); });
    // The code page is set outside the fixture, so a new fixture doesn't restore it. Without this
    // call later tests in the process would still run under 932.
    platform::SelectCodePage(0);
    EXPECT_EQ(lines,
              std::vector<std::string>{"NEZ,\"P\",\"" + std::string(15, 'C') +
                                       "\",0.0000000000000,0.0000000000000,0.0000000000000"});
}
