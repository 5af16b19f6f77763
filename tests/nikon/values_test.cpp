// The value helpers of the Nikon reader: fields, packed angles, circles,
// faces, time stamps and comment dates.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "nikon/record_fields.h"
#include "nikon/values.h"
#include "util/number.h"

using namespace rawbridge;

namespace {

units::Angle Unit(int code)
{
    return static_cast<units::Angle>(code);
}

// A text of up to maxLength bytes, each taken at random from pieces.
std::string RandomText(std::mt19937 &random, std::string_view pieces, int maxLength)
{
    std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
    std::string text;
    for (int n = std::uniform_int_distribution<int>(0, maxLength)(random); n > 0; --n)
        text += pieces[piece(random)];
    return text;
}

// The same number, -0 apart from 0.
bool SameNumber(double a, double b)
{
    return a == b && std::signbit(a) == std::signbit(b);
}

} // namespace

TEST(NextField, SplitsAtTheFirstSeparatorAndTrimsBlanksOnly)
{
    struct Case {
        std::string text;
        char separator;
        std::vector<std::string> fields; // in turn; the text is empty after the last
    } cases[] = {
        {"", ',', {""}},
        {"A,", ',', {"A", ""}},
        {",A", ',', {"", "A"}},
        {"A, B ,C", ',', {"A", "B", "C"}},
        {" A ", ',', {"A"}},
        {"A,,B", ',', {"A", "", "B"}},
        // The rest is trimmed again, so runs of blanks make one separator.
        {"7  1.5 29.0", ' ', {"7", "1.5", "29.0"}},
        // Only blanks are trimmed; a tab stays part of the field.
        {"\tA,B", ',', {"\tA", "B"}},
    };
    for (const Case &c : cases) {
        std::string s = c.text;
        std::vector<std::string> got;
        for (std::size_t i = 0; i < c.fields.size(); ++i)
            got.push_back(NextField(s, c.separator));
        EXPECT_EQ(got, c.fields) << "text \"" << c.text << "\"";
        EXPECT_EQ(s, "") << "text \"" << c.text << "\"";
    }
}

TEST(NextField, LeavesTheRestAfterTheSeparator)
{
    std::string s = "A, B ,C";
    EXPECT_EQ(NextField(s, ','), "A");
    EXPECT_EQ(s, "B ,C");
}

TEST(DmsToDegrees, DecodesPackedDegreesMinutesSecondsAndTenths)
{
    struct Case {
        double packed, degrees;
    } cases[] = {
        {90.3, 90.5},
        {123.45305, 123 + 45 / 60.0 + 30.5 / 3600.0},
        {359.59599, 359 + 59 / 60.0 + 59.9 / 3600.0},
        {-0.30000, -0.5},
        {-0.0030, -30.0 / 3600.0},
        {5.1, 5 + 10 / 60.0},
        {0.0, 0.0},
        // Rounded to the fifth decimal first: 12 34' 56.8".
        {12.345678, 12 + 34 / 60.0 + 56.8 / 3600.0},
        // The binary value lies just below the half; 18 significant digits
        // reach it and the half rounds up (printf would give 1' 08.1").
        {0.010815, 1 / 60.0 + 8.2 / 3600.0},
        // Four and more whole degrees decode the same way.
        {1234.56789, 1234 + 56 / 60.0 + 78.9 / 3600.0},
        {-1000.3, -1000.5},
        // Far beyond any angle there is no fraction left: whole degrees.
        {1e20, 1e20},
        {-1.5e19, -1.5e19},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(DmsToDegrees(c.packed), c.degrees) << "packed " << c.packed;
    EXPECT_EQ(DmsToDegrees(NullValue), NullValue);
}

TEST(DmsToDegrees, IgnoresTheLocale)
{
    std::string saved = std::setlocale(LC_ALL, nullptr);
    const char *names[] = {"de_DE.UTF-8", "de_DE", "fr_FR.UTF-8", "fr_FR", "German"};
    bool set = false;
    for (const char *name : names)
        if (std::setlocale(LC_ALL, name) != nullptr) {
            set = true;
            break;
        }
    if (!set)
        GTEST_SKIP() << "no locale with a decimal comma here";
    double got = DmsToDegrees(123.45305);
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_DOUBLE_EQ(got, 123 + 45 / 60.0 + 30.5 / 3600.0);
}

TEST(AngleFromRaw, ConvertsByTheJobsAngleUnit)
{
    EXPECT_DOUBLE_EQ(AngleFromRaw(90.3, Unit(0), 1.0), 90.5);
    EXPECT_EQ(AngleFromRaw(123.4567, Unit(1), 1.0), 123.4567);
    EXPECT_EQ(AngleFromRaw(1600.0, Unit(2), 1.0), 1600.0);
    // A 6000-mil circle: 1500 mils are 100 gons.
    EXPECT_DOUBLE_EQ(AngleFromRaw(1500.0, Unit(1), 400.0 / 6000.0), 100.0);
    for (int unit = 0; unit < 3; ++unit)
        EXPECT_EQ(AngleFromRaw(NullValue, Unit(unit), 1.0), NullValue);
}

TEST(NormalizeAngle, BringsAnglesIntoOneFullCircle)
{
    struct Case {
        double angle;
        int unit;
        double normalized;
    } cases[] = {
        {-10, 0, 350},
        {360, 0, 360}, // a full circle stays full
        {725, 0, 5},
        {720, 0, 360}, // an exact multiple ends at full, not at 0
        {-720, 0, 0},
        {0, 0, 0},
        {180.25, 0, 180.25},
        {-1e-20, 0, 360}, // the one addition
                          // rounds to exactly
                          // full
        {1e30, 0, 16},    // ends, and exactly: 1e30 is 16 modulo 360
        {-50, 1, 350},
        {800, 1, 400},
        {401, 1, 1},
        {-100, 2, 6300},
        {19200, 2, 6400},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NormalizeAngle(c.angle, Unit(c.unit)), c.normalized)
            << "angle " << c.angle << " unit " << c.unit;
    // Repeated subtraction of whole circles is exact here, so is the result.
    EXPECT_EQ(NormalizeAngle(370.1, Unit(0)), 370.1 - 360.0);
    EXPECT_EQ(NormalizeAngle(-0.1, Unit(0)), -0.1 + 360.0);
}

TEST(FaceFromVerticalAngle, SplitsTheCircleByTheZeroOfTheVerticalAngle)
{
    struct Case {
        int unit;
        bool zenith;
        double angle;
        char face;
    } cases[] = {
        {0, true, 89.9, '1'},      {0, true, 180, '2'},    {0, true, 270, '2'},
        {0, true, 360, '1'},       {0, true, 0, '1'},      {0, false, 90, '2'},
        {0, false, 270, '1'},      {0, false, 89.99, '1'}, {0, false, 269.99, '2'},
        {1, true, 200, '2'},       {1, true, 199.99, '1'}, {1, false, 100, '2'},
        {2, true, 3200, '2'},      {2, true, 6399, '2'},   {2, false, 4800, '1'},
        {0, true, NullValue, '1'},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FaceFromVerticalAngle(Unit(c.unit), c.zenith, c.angle), c.face)
            << "unit " << c.unit << " zenith " << c.zenith << " angle " << c.angle;
}

TEST(TimeStamp, JoinsDateAndTimeOnlyForATime)
{
    EXPECT_EQ(TimeStamp("2003-03-12", "14:38:20"), "2003-03-12T14:38:20");
    EXPECT_EQ(TimeStamp("2003-03-12", ""), "");
    EXPECT_EQ(TimeStamp("2003-03-12", "  \t"), "");
    EXPECT_EQ(TimeStamp("2003-03-12", "143820"), "");
    EXPECT_EQ(TimeStamp("", "9:00"), "T9:00");
}

TEST(MonthNumber, ReadsEnglishAbbreviationsInAnyCase)
{
    const char *months[] = {"JAN", "feb", "Mar", "APR", "MAY", "JUN",
                            "JUL", "AUG", "SEP", "OCT", "NOV", "dEc"};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(MonthNumber(months[i]), (i < 9 ? "0" : "") + std::to_string(i + 1));
    EXPECT_EQ(MonthNumber("MRZ"), "");
    EXPECT_EQ(MonthNumber("MARCH"), "");
    EXPECT_EQ(MonthNumber(""), "");
}

TEST(ParseCommentDate, ReadsOnlyTheCommentDateForm)
{
    struct Case {
        const char *text;
        bool isDate;
        const char *date, *time;
    } cases[] = {
        {"12-Mar-2003 14:38:20", true, "2003-03-12", "14:38:20"},
        {"01-dec-1999 00:00:01", true, "1999-12-01", "00:00:01"},
        // A two-character year is read with 19 in front.
        {"12-Mar-03 0014:38:20", true, "1903-03-12", "0014:38:20"},
        {"12-Mar-2003 14:38:20 more", true, "2003-03-12", "14:38:20 more"},
        // A month that is not an abbreviation is not a date.
        {"12-Xyz-2003 14:38:20", false, "", ""},
        {"12-Mar-2003 14:38", false, "", ""},
        {"12/Mar/2003 14:38:20", false, "", ""},
        {"12-Mar-2003 14.38.20", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case &c : cases) {
        std::string date = "unchanged", time = "unchanged";
        ASSERT_EQ(ParseCommentDate(c.text, date, time), c.isDate) << c.text;
        EXPECT_EQ(date, c.isDate ? c.date : "unchanged") << c.text;
        EXPECT_EQ(time, c.isDate ? c.time : "unchanged") << c.text;
    }
}

// An angle read straight from its field is the angle of the number the field
// holds, whatever the text.
TEST(AngleFieldFromRaw, AgreesWithTheNumberOfTheField)
{
    std::mt19937 random(90);
    std::uniform_int_distribution<int> digit(0, 9), length(0, 12), kind(0, 9);
    const char *const fixed[] = {"",
                                 "-",
                                 "+",
                                 ".",
                                 "-0",
                                 "-0.00000",
                                 "0.0000049",
                                 "359.59599",
                                 "12.345678",
                                 " 1.5",
                                 "1.5 ",
                                 "1e2",
                                 "999999999.99999",
                                 "1000000000.00000",
                                 "00000000000000045.3",
                                 "1.2.3",
                                 "--1"};
    for (const char *text : fixed)
        for (int unit = 0; unit < 3; ++unit)
            EXPECT_EQ(AngleFieldFromRaw(text, Unit(unit), 0.0625),
                      AngleFromRaw(NumberOrNull(text), Unit(unit), 0.0625))
                << text;
    for (int i = 0; i < 100000; ++i) {
        std::string text = kind(random) == 0 ? "-" : "";
        for (int n = length(random); n > 0; --n)
            text += static_cast<char>('0' + digit(random));
        if (kind(random) < 8)
            text.insert(text.size() - std::min<std::size_t>(text.size(), kind(random)), ".");
        double want = AngleFromRaw(NumberOrNull(text), Unit(0), 1.0);
        double got = AngleFieldFromRaw(text, Unit(0), 1.0);
        EXPECT_TRUE(got == want && std::signbit(got) == std::signbit(want))
            << text << ": " << got << " instead of " << want;
    }
}

// A number or an angle read in the pass that splits its field off is the one
// read from the field split off first, and the fields left are the same.
TEST(NextNumberField, AgreesWithTheSplitField)
{
    std::mt19937 random(12);
    const std::string_view pieces = "0123456789012345678901234567890123456789 ..,,--+e";
    std::vector<std::string> texts = {"",
                                      ",",
                                      " ,",
                                      "1.500,10.000",
                                      " 1.5 , 2",
                                      "1.5 2,3",
                                      "-0,",
                                      "+.5,",
                                      "5.,",
                                      ".,",
                                      "-,1",
                                      "1e5,2",
                                      "123456789012345,1",
                                      "1234567890123456,1",
                                      "12345678.1234567,",
                                      "0.00000000000000001,",
                                      "359.59599,90.00000,08:00:00,TOPO",
                                      "1.5,  ",
                                      "1.5   "};
    for (int i = 0; i < 200000; ++i)
        texts.push_back(RandomText(random, pieces, 24));
    for (const std::string &text : texts) {
        std::string_view split = text, fused = text;
        const double want = NumberOrNull(NextField(split, ','));
        const double got = NextNumberField(fused);
        EXPECT_TRUE(SameNumber(got, want))
            << '"' << text << "\": " << got << " instead of " << want;
        EXPECT_EQ(fused, split) << '"' << text << '"';
        for (int unit = 0; unit < 3; ++unit) {
            std::string_view splitAngle = text, fusedAngle = text;
            const double wantAngle =
                AngleFieldFromRaw(NextField(splitAngle, ','), Unit(unit), 0.0625);
            const double gotAngle = NextAngleField(fusedAngle, Unit(unit), 0.0625);
            EXPECT_TRUE(SameNumber(gotAngle, wantAngle)) << '"' << text << "\" unit " << unit;
            EXPECT_EQ(fusedAngle, splitAngle) << '"' << text << '"';
        }
    }
}

// The view form splits as the string form does, fields longer than a word
// and separators at every place of one included.
TEST(NextField, ViewFormSplitsAsTheStringForm)
{
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        const std::string text = RandomText(random, "abcdefgh  ,", 40);
        std::string s = text;
        std::string_view view = text;
        while (!s.empty() || !view.empty()) {
            const std::string field = NextField(s, ',');
            EXPECT_EQ(NextField(view, ','), field) << '"' << text << '"';
            EXPECT_EQ(view, s) << '"' << text << '"';
        }
    }
}

// Read a field, a number or an angle at a time, a record line gives what
// NextField splits off call after call, and what is left is what NextField
// leaves: lines longer than a word, numbers near their end and at it, and
// fields of blanks included.
TEST(RecordFields, ReadsWhatNextFieldSplitsOff)
{
    std::mt19937 random(9);
    const std::string_view pieces = "0123456789012345678901234567890123456789 ...,,,,--+eAB";
    std::uniform_int_distribution<int> kind(0, 2);
    std::vector<std::string> texts = {"1000,1.500,10.000,0.00000,90.00000,08:00:00,TOPO",
                                      "A1,,5010.000,1007.500,100.000,STN", " 1.5 ,  2 ,", ",,,",
                                      "12345678.12345678,1"};
    for (int i = 0; i < 50000; ++i)
        texts.push_back(RandomText(random, pieces, 60));
    for (const std::string &text : texts) {
        std::string_view split = text;
        RecordFields fields(text);
        for (int field = 0; field < 12; ++field) {
            switch (kind(random)) {
            case 0: EXPECT_EQ(fields.Next(), NextField(split, ',')) << '"' << text << '"'; break;
            case 1: {
                const double want = NumberOrNull(NextField(split, ','));
                EXPECT_TRUE(SameNumber(fields.NextNumber(), want)) << '"' << text << '"';
                break;
            }
            default: {
                const double want = AngleFieldFromRaw(NextField(split, ','), Unit(0), 1.0);
                EXPECT_TRUE(SameNumber(fields.NextAngle(Unit(0), 1.0), want)) << '"' << text << '"';
            }
            }
            EXPECT_EQ(fields.Rest(), split) << '"' << text << '"';
        }
    }
}
