// The blocks after the FieldBook: display settings for every unit code, the
// combined scale factor, the coordinate system copy and the time zone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fieldledger/document.h"
#include "fieldledger/fieldledger_golden.h"

namespace rawbridge::test {
namespace {

// Each test builds a document in memory, gives it a header and any coordinate systems, calls
// Finish, and then examines the collected lines. Display settings, where given, are set before the
// header. Version 1130 produces the 4.0 form and 1100 the older one, which lacks the azimuth
// format, the combined scale factor and the time zone. Most comparisons include the indentation,
// so a tag at another depth does not match.
const char *const Stamp = "2026-01-02T03:04:05";

// Builds a whole document for one set of unit codes and returns only the lines between the
// DisplaySettings tags, so that the expected lists can be written without indentation.
std::vector<std::string> DisplaySettingsOf(double productVersion, int distance, int angle,
                                           int temperature, int pressure, bool northEast)
{
    MemoryDocument m(productVersion);
    m.doc.SetDisplaySettings(distance, angle, temperature, pressure, northEast);
    m.doc.AddHeader("J", false, false, 0.5, 1, Stamp);
    m.doc.Finish();
    EXPECT_TRUE(WellFormedXml(m.Text()));
    std::vector<std::string> block =
        m.Block("        <DisplaySettings>", "        </DisplaySettings>");
    // The lines inside, without their indentation.
    std::vector<std::string> inner;
    // Starting at 1 and stopping before the last line drops the two tags. Writing the bound as i +
    // 1 keeps it correct for an empty block, where size() - 1 would wrap around. The lines inside
    // are indented by 12 spaces.
    for (std::size_t i = 1; i + 1 < block.size(); ++i)
        inner.push_back(block[i].substr(12));
    return inner;
}

TEST(FieldLedgerClosing, DisplaySettingsOfEveryUnit)
{
    EXPECT_EQ(DisplaySettingsOf(1100, 1, 1, 1, 1, true),
              (std::vector<std::string>{
                  "<DistanceUnits>InternationalFeet</DistanceUnits>",
                  "<HeightUnits>InternationalFeet</HeightUnits>",
                  "<AngleUnits>Gons</AngleUnits>",
                  "<LatitudeLongitudeUnits>DMSDegrees</LatitudeLongitudeUnits>",
                  "<CoordinateOrder>North-East-Elevation</CoordinateOrder>",
                  "<TemperatureUnits>Fahrenheit</TemperatureUnits>",
                  "<PressureUnits>InchHg</PressureUnits>",
                  "<GradeUnits>Percentage</GradeUnits>",
                  "<AreaUnits>SquareFeet</AreaUnits>",
                  "<StationingFormat>1000.0</StationingFormat>",
              }));
    // Version 1130 adds the AzimuthFormat line after AngleUnits. Code 0 is a real unit for
    // temperature and pressure, Celsius and mmHg, and not a sign for "not given".
    EXPECT_EQ(DisplaySettingsOf(1130, 2, 2, 0, 0, false),
              (std::vector<std::string>{
                  "<DistanceUnits>USSurveyFeet</DistanceUnits>",
                  "<HeightUnits>USSurveyFeet</HeightUnits>",
                  "<AngleUnits>Mils</AngleUnits>",
                  "<AzimuthFormat>Azimuth</AzimuthFormat>",
                  "<LatitudeLongitudeUnits>DMSDegrees</LatitudeLongitudeUnits>",
                  "<CoordinateOrder>East-North-Elevation</CoordinateOrder>",
                  "<TemperatureUnits>Celsius</TemperatureUnits>",
                  "<PressureUnits>mmHg</PressureUnits>",
                  "<GradeUnits>Percentage</GradeUnits>",
                  "<AreaUnits>SquareFeet</AreaUnits>",
                  "<StationingFormat>1000.0</StationingFormat>",
              }));
    // Codes outside the tables leave their lines out; the area is then in
    // square feet and the temperature in Fahrenheit.
    EXPECT_EQ(DisplaySettingsOf(1100, 3, -1, 2, 7, false),
              (std::vector<std::string>{
                  "<LatitudeLongitudeUnits>DMSDegrees</LatitudeLongitudeUnits>",
                  "<CoordinateOrder>East-North-Elevation</CoordinateOrder>",
                  "<TemperatureUnits>Fahrenheit</TemperatureUnits>",
                  "<GradeUnits>Percentage</GradeUnits>",
                  "<AreaUnits>SquareFeet</AreaUnits>",
                  "<StationingFormat>1000.0</StationingFormat>",
              }));
}

TEST(FieldLedgerClosing, DisplaySettingsNeverGivenAreTheDefaults)
{
    // SetDisplaySettings is left out on purpose; the document must supply metric units and degrees
    // by itself.
    MemoryDocument m(1100);
    m.doc.AddHeader("J", false, false, 0.5, 1, Stamp);
    m.doc.Finish();
    std::vector<std::string> block =
        m.Block("        <DisplaySettings>", "        </DisplaySettings>");
    // Ten settings plus the two tags. Index 0 is the opening tag, so the first setting is
    // block[1]; the size is asserted because the fixed indexes below rely on it.
    ASSERT_EQ(block.size(), 12u);
    EXPECT_EQ(block[1], "            <DistanceUnits>Metres</DistanceUnits>");
    EXPECT_EQ(block[3], "            <AngleUnits>DMSDegrees</AngleUnits>");
    EXPECT_EQ(block[5], "            <CoordinateOrder>East-North-Elevation</CoordinateOrder>");
    EXPECT_EQ(block[6], "            <TemperatureUnits>Celsius</TemperatureUnits>");
    EXPECT_EQ(block[7], "            <PressureUnits>MilliBar</PressureUnits>");
    EXPECT_EQ(block[9], "            <AreaUnits>SquareMetres</AreaUnits>");
}

// The Environment of a finished 4.0 document with these coordinate systems.
std::vector<std::string> EnvironmentOf(std::initializer_list<double> scales, bool southAzimuth,
                                       int grid)
{
    MemoryDocument m(1130);
    m.doc.AddHeader("J", southAzimuth, false, 0.5, grid, Stamp);
    // The order of the scales matters, since the last one added is the one the Environment shows.
    for (double scale : scales)
        m.doc.AddCoordinateSystem(scale);
    m.doc.Finish();
    EXPECT_TRUE(WellFormedXml(m.Text()));
    return m.Block("    <Environment>", "    </Environment>");
}

// Compares whole lines, indentation included, so a tag counts only at the depth given.
std::size_t Count(const std::vector<std::string> &lines, const std::string &line)
{
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

TEST(FieldLedgerClosing, CombinedScaleFactorRepeatsTheLatestScale)
{
    std::vector<std::string> env = EnvironmentOf({1.0, 0.9996}, false, 1);
    // Two systems were added, but the Environment holds a single copy.
    EXPECT_EQ(Count(env, "        <CoordinateSystem>"), 1u);
    std::vector<std::string> expected = {
        "            <CombinedScaleFactor>",
        "                <Location>",
        "                    <Latitude/>",
        "                    <Longitude/>",
        "                    <Height/>",
        "                </Location>",
        "                <Scale>0.99960000</Scale>",
        "            </CombinedScaleFactor>",
        "        </CoordinateSystem>",
        "        <JobSettings>",
    };
    auto at = std::find(env.begin(), env.end(), "            <CombinedScaleFactor>");
    ASSERT_NE(at, env.end());
    // The expected lines run on into JobSettings, which also proves that the scale block is the
    // last thing inside CoordinateSystem and that no empty line follows it.
    EXPECT_EQ(std::vector<std::string>(at, at + static_cast<long>(expected.size())), expected);
    // The copy before it is the second system's.
    EXPECT_EQ(Count(env, "                <Scale>0.99960000</Scale>"), 2u);
    // The first system's scale has to be gone: a later system replaces the earlier copy and is not
    // added to it.
    EXPECT_EQ(Count(env, "                <Scale>1.00000000</Scale>"), 0u);
}

TEST(FieldLedgerClosing, NoCoordinateSystemNoCombinedScaleFactor)
{
    std::vector<std::string> env = EnvironmentOf({}, false, 1);
    EXPECT_EQ(Count(env, "            <CombinedScaleFactor>"), 0u);
    EXPECT_EQ(Count(env, "        <CoordinateSystem>"), 0u);
    auto at = std::find(env.begin(), env.end(), "        </DisplaySettings>");
    // Guards at[1] and at[2]. It also covers a tag that was not found, where the distance is 0.
    ASSERT_TRUE(env.end() - at > 2);
    EXPECT_EQ(at[1], "");
    EXPECT_EQ(at[2], "        <JobSettings>");
}

// The time zone block of a finished 4.0 document under TZ.
std::vector<std::string> TimeZoneBlockUnder(const std::string &tz)
{
    // The zone is set before the document is built and lasts until the function returns, so the
    // whole document is made under it.
    ScopedTimeZone zone(tz);
    MemoryDocument m(1130);
    m.doc.AddHeader("J", false, false, 0.5, 1, Stamp);
    m.doc.AddCoordinateSystem(1.0);
    m.doc.Finish();
    EXPECT_TRUE(WellFormedXml(m.Text()));
    std::vector<std::string> block = m.Block("        <TimeZone>", "        </TimeZone>");
    // The block follows an empty line and ends the Environment.
    auto at = std::find(m.sink.Lines.begin(), m.sink.Lines.end(), "        <TimeZone>");
    EXPECT_TRUE(at != m.sink.Lines.begin() && at[-1].empty() && at[-2] == "        </JobSettings>");
    // Just one line follows the closing Environment tag, so the tag is the next to last line.
    EXPECT_EQ(m.sink.Lines[m.sink.Lines.size() - 2], "    </Environment>");
    return block;
}

// The block expected for a zone name and an hours text. The hours are what must be added to local
// time to reach UTC, so they are negative east of it, the same sign as in TZ.
std::vector<std::string> TimeZoneBlock(const std::string &name, const std::string &hours)
{
    return {"        <TimeZone>", "            <ZoneName>" + name + "</ZoneName>",
            "            <HoursToUTC>" + hours + "</HoursToUTC>", "        </TimeZone>"};
}

TEST(FieldLedgerClosing, TimeZoneInWinterAndSummer)
{
    // Rules in force all year or never, so the answer does not depend on
    // the day the test runs: one hour east of UTC in winter, two in summer.
    EXPECT_EQ(TimeZoneBlockUnder("CET-1"), TimeZoneBlock("CET", "-1.0"));
    // Summer time begins on day 0 at 0:00 and ends on day 365 at 25:00. That is midnight in
    // standard time, when the next year's summer time begins, so it never lapses. It is one hour
    // ahead by default, which turns -1 into -2.0.
    EXPECT_EQ(TimeZoneBlockUnder("CET-1CEST,0/0,J365/25"), TimeZoneBlock("CEST", "-2.0"));
    // West of UTC, and zones a fraction of an hour off.
    EXPECT_EQ(TimeZoneBlockUnder("EST5"), TimeZoneBlock("EST", "5.0"));
    // The same all-year rule west of UTC: 5 hours less the one of summer time leaves 4.0.
    EXPECT_EQ(TimeZoneBlockUnder("EST5EDT,0/0,J365/25"), TimeZoneBlock("EDT", "4.0"));
    EXPECT_EQ(TimeZoneBlockUnder("IST-5:30"), TimeZoneBlock("IST", "-5.5"));
    // The angle brackets let a TZ name contain a sign and digits, and they are not part of the
    // name written. 5:45 is 5.75 hours, which one decimal shows as 5.8.
    EXPECT_EQ(TimeZoneBlockUnder("<+0545>-5:45"), TimeZoneBlock("+0545", "-5.8"));
    // Zero must come out without a minus sign, although the offsets to the east carry one.
    EXPECT_EQ(TimeZoneBlockUnder("UTC0"), TimeZoneBlock("UTC", "0.0"));
}

TEST(FieldLedgerClosing, OlderFormHasNoAzimuthFormatScaleBlockOrTimeZone)
{
    MemoryDocument m(1100);
    m.doc.AddHeader("J", false, false, 0.5, 1, Stamp);
    m.doc.AddCoordinateSystem(1.0);
    m.doc.Finish();
    std::string text = m.Text();
    // Searches the whole document for the bare names, so neither an opening nor a closing tag may
    // appear anywhere.
    for (const char *absent : {"AzimuthFormat", "CombinedScaleFactor", "TimeZone"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    ASSERT_GE(m.sink.Lines.size(), 3u);
    // With no time zone block, JobSettings ends the Environment, and its closing tag is third from
    // the end.
    EXPECT_EQ(m.sink.Lines[m.sink.Lines.size() - 3], "        </JobSettings>");
}

} // namespace
} // namespace rawbridge::test
