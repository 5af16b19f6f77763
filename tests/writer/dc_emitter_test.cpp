// DC records, byte for byte, as the writer hands them to the DC emitter.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "util/line_sink.h"
#include "util/number.h"
#include "writer/dc_writer.h"
#include "writer/write_raw_data.h"

using namespace rawbridge;
using rawbridge::test::DcWriter;
using rawbridge::test::Sp;

namespace {

// Checks the DC lines that TWriteRawData hands to its sink, character by character, because the
// records have fixed columns and one blank too many moves the fields after it. A test feeds
// records to a DcWriter, whose sink keeps the lines in memory, and collects them with Take, or
// with One where a single line is due. Both empty the sink, so a later call sees just what came
// after. The writer carries state from record to record, such as the coordinate order of the
// header and the prism constant of the instrument record, so the order of calls matters. N stands
// for an absent number.
const double N = NullValue;

// '9' stands for a digit, 'a' for a letter; every other character for itself.
bool MatchesPattern(std::string_view text, std::string_view pattern)
{
    // Equal lengths are settled first, so one index serves both strings below and a text that
    // merely begins like the pattern does not match.
    if (text.size() != pattern.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast is needed because isdigit and isalpha are undefined for a negative char other
        // than EOF.
        unsigned char c = static_cast<unsigned char>(text[i]);
        bool ok = pattern[i] == '9'   ? std::isdigit(c) != 0
                  : pattern[i] == 'a' ? std::isalpha(c) != 0
                                      : text[i] == pattern[i];
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

// The single job record accounts for eight lines, from 10NM to 81KI; the first 13NM line is the
// note that follows it. Among the eight is a 64TM line with scale 1, so the later call with
// 0.99996 gives a second one.
TEST(DcEmitter, HeaderBlockOfATypicalJob)
{
    DcWriter dc;
    dc.writer.WriteHeaderRecord("12-Mar-24 09:15", test::Units(0, 0, 0, 0), true, true);
    dc.writer.WriteJobRecord("BRIDGE", false, true, false, "2024-03-12T09:15:00");
    dc.writer.WriteNote("T-P CORRECTION ON");
    // The two distance-like values 275 and 106 land in the E4 line, while -30 does not: the writer
    // holds it, and it comes out in the 77NM line of the next target height as "-30.0". The first
    // null number leaves 16 blanks.
    dc.writer.WriteInstrumentRecord("Nikon DTM-352", "", "1.10", "w", "0", N, N, -30.0, 275.0,
                                    106.0);
    dc.writer.WriteScaleFactor(0.99996);
    dc.writer.WriteNote("A long description that runs on past the sixty columns of a note");
    dc.writer.WriteAtmosphereRecord(1013.25, 20.0);
    // Null pressure and temperature leave 32 blanks, but the line is still written and keeps its
    // 0.142 column.
    dc.writer.WriteAtmosphereRecord(N, N);
    dc.writer.WriteTargetHeight(1.6);

    std::vector<std::string> expected = {
        "00NMTH V10-70       0000"
        "12-Mar-24 09:15 "
        "111111",
        "10NM"
        "BRIDGE          "
        "12"
        "1211",
        "78NM11",
        "C8NM3" + Sp(96),
        "65KI" + Sp(32),
        "64TM>" + Sp(96) + "1.0000000000    " + Sp(32),
        "49TM1" + Sp(144),
        "50KI" + Sp(96),
        "81KI1" + Sp(112),
        "13NM"
        "T-P CORRECTION ON" +
            Sp(43),
        "E4NM"
        "Nikon DTM-352   "
        "0000000000"
        "            1.10"
        "3" +
            Sp(16) +
            "275.000         "
            "106.000         "
            "         0.00000"
            "         0.00000",
        "64TM>" + Sp(96) + "0.999960000000  " + Sp(32),
        "13NM"
        "A long description that runs on past the sixty columns of a ",
        "D2NM"
        "1013.25         "
        "20.0            "
        "0.14200000000000" +
            Sp(16),
        "D2NM" + Sp(32) + "0.14200000000000" + Sp(16),
        "77NM"
        "1.600           "
        "-30.0           "
        "0.000           ",
    };
    // Whole vectors are compared, so a missing, extra or misplaced line fails as surely as a wrong
    // character.
    EXPECT_EQ(dc.Take(), expected);
}

TEST(DcEmitter, HeaderFlagsAndUnitDigits)
{
    // A unit digit is the code plus one, and a flag gives 1 for true and 2 for false. The second
    // row, 1, 2, 2, 1 with both flags false, therefore ends in "2332" and "22".
    struct Case {
        int angle, distance, pressure, temperature;
        bool northEast, flag;
        const char *tail;
    } cases[] = {
        {0, 0, 0, 0, true, true, "111111"},
        {1, 2, 2, 1, false, false, "233222"},
        {2, 1, 1, 0, true, false, "322112"},
    };
    for (const Case &c : cases) {
        DcWriter dc;
        dc.writer.WriteHeaderRecord(
            "d", test::Units(c.angle, c.distance, c.pressure, c.temperature), c.northEast, c.flag);
        EXPECT_EQ(dc.One(), std::string("00NMTH V10-70       0000"
                                        "d               ") +
                                c.tail);
    }
    // Job flags: atmosphere, curvature and refraction, the fixed "1", the third flag.
    DcWriter dc;
    dc.writer.WriteJobRecord("A JOB NAME LONGER THAN 16", true, false, true, "");
    // A job record writes several lines, so the first is picked with at(0) instead of One. Flags
    // run the other way round from the header's: true gives 2 and false gives 1, so true, false,
    // the fixed 1 and true read "2112". The name is cut to 16 columns.
    EXPECT_EQ(dc.Take().at(0), "10NM"
                               "A JOB NAME LONGE"
                               "12"
                               "2112");
}

TEST(DcEmitter, HeaderDateText)
{
    // Leading blanks of a given text stay.
    DcWriter given;
    given.writer.WriteHeaderRecord("  X", test::Units(0, 0, 0, 0), true, true);
    EXPECT_EQ(given.One(), "00NMTH V10-70       0000"
                           "  X             "
                           "111111");

    // A blank text gives the time of the conversion: dd-mmm-yy hh:nn, then a blank.
    for (const char *blank : {"", "   ", " \t\r "}) {
        DcWriter dc;
        dc.writer.WriteHeaderRecord(blank, test::Units(0, 0, 0, 0), true, true);
        std::string line = dc.One();
        // Stops the test on a wrong length, since substr would throw on a line too short for its
        // start. The 46 columns are 24 of fixed text, 16 of date and 6 digits.
        ASSERT_EQ(line.size(), 46u);
        EXPECT_EQ(line.substr(0, 24), "00NMTH V10-70       0000");
        // The clock's text changes from run to run, so just its shape can be tested.
        EXPECT_TRUE(MatchesPattern(line.substr(24, 15), "99-aaa-99 99:99")) << line;
        EXPECT_EQ(line.substr(39), " 111111");
    }
}

TEST(DcEmitter, InstrumentSerial)
{
    // The serial is written as text, padded with zeros on the left to ten columns, if it reads as
    // a signed 32-bit integer once outer blanks are gone; otherwise ten zeros take its place. The
    // zeros go in front of a minus sign too, so "-12" gives "0000000-12". A valid text longer than
    // ten is not shortened, as "-2147483648" with its eleven characters shows.
    struct Case {
        const char *serial, *field;
    } cases[] = {
        {"", "0000000000"},
        {"12345", "0000012345"},
        {" 42 ", "0000000042"},
        {"A12", "0000000000"},
        {"12 34", "0000000000"},
        {"1.5", "0000000000"},
        {"2147483647", "2147483647"},
        {"2147483648", "0000000000"},
        {"99999999999", "0000000000"},
        {"-12", "0000000-12"},
        {"-2147483648", "-2147483648"},
        {"-2147483649", "0000000000"},
        // Leading zeros: the text is kept as it is, and later fields move right.
        {"000000000012", "000000000012"},
        {"0000000000000000012", "0000000000000000"}, // cut to 16 on entry
    };
    for (const Case &c : cases) {
        DcWriter dc;
        dc.writer.WriteInstrumentRecord("DTM", c.serial, "V2", "", "", 12.5, N, N, 275.0, N);
        EXPECT_EQ(dc.One(), std::string("E4NM"
                                        "DTM             ") +
                                c.field +
                                "              V2"
                                "3"
                                "12.500          "
                                "275.000         " +
                                Sp(16) +
                                "         0.00000"
                                "         0.00000")
            << c.serial;
    }
}

TEST(DcEmitter, StationsPointsAndCodeContinuations)
{
    // One code fills the 16-column code field exactly and the other is one character too long,
    // which is what brings out the B6 line.
    const std::string code16 = "ABCDEFGHIJKLMNOP";
    const std::string code17 = code16 + "Q";
    DcWriter dc;
    dc.writer.WriteHeaderRecord("d", test::Units(0, 0, 0, 0), true, true); // north first
    dc.Take();

    std::string station = "S1";
    // A station with full coordinates gives two records, 69 and E0, and the long code puts a B6
    // line after both. Arguments go east, then north: 1000 is the east, and it comes second in
    // this north-first job.
    dc.writer.WriteStationRecord(station, code17, "RS", 1.55, 1000.0, 5000.0, 100.0);
    // Without a north there is no 69 line at all, just E0 with a blank height, and a code of 16
    // characters needs no B6.
    dc.writer.WriteStationRecord(station, code16, "TP", N, 1000.0, N, 100.0); // north absent
    // The two angles come out in the opposite order to the arguments: the second one fills the
    // first column, blank here because it is null.
    dc.writer.WriteBacksightRecord("S1", "B7", "TP", 359.99995, N);
    dc.writer.WriteBacksightRecord("S1", "B7", "TP", 10.0, 45.5);
    dc.writer.WritePointRecord("P1", code16, "KI", 1000.0, 5000.0, N);
    // The three error values have no column in the 69 line; the record looks like a plain point.
    dc.writer.WritePointRecordWithErrors("P2", code17, "RS", 1.0, 2.0, 3.0, 0.1, 0.1, 0.1);
    dc.writer.WriteObservation("S1", "P3", code16, 12.3456, 90.5, 180.25, '2', "");
    // An offset shot comes out as an ordinary D9 line with its first distance and angles; the six
    // trailing values leave no trace.
    dc.writer.WriteOffsetObservation("S1", "P4", code17, 5.0, 90.0, 0.0, '1', "", 1.0, 1.0, 1.0,
                                     1.0, 1.0, 1.0);

    // A continuation repeats the whole code from its first character, padded to 100 columns, not
    // just the part that was cut off.
    const std::string b6 = "B6NM" + code17 + Sp(83);
    std::vector<std::string> expected = {
        "69RS"
        "              S1"
        "5000.000        "
        "1000.000        "
        "100.000         " +
            code16 + "11",
        b6,
        "E0RS"
        "              S1"
        "1.550           "
        "       1.0000000"
        "1",
        b6,
        "E0TP"
        "              S1" +
            Sp(16) +
            "       1.0000000"
            "1",
        "E1TP"
        "              S1"
        "              B7" +
            Sp(16) + "359.99995       " + Sp(16),
        "E1TP"
        "              S1"
        "              B7"
        "45.50000        "
        "10.00000        " +
            Sp(16),
        "69KI"
        "              P1"
        "5000.000        "
        "1000.000        " +
            Sp(16) + code16 + "11",
        "69RS"
        "              P2"
        "2.000           "
        "1.000           "
        "3.000           " +
            code16 + "11",
        b6,
        "D9F2"
        "              S1"
        "              P3"
        "12.346          "
        "90.50000        "
        "180.25000       " +
            code16 + "1" + Sp(48),
        "D9F1"
        "              S1"
        "              P4"
        "5.000           "
        "90.00000        "
        "0.00000         " +
            code16 + "1" + Sp(48),
        b6,
    };
    EXPECT_EQ(dc.Take(), expected);

    // An east-first job swaps the two horizontal columns.
    DcWriter en;
    en.writer.WriteHeaderRecord("d", test::Units(0, 0, 0, 0), false, true);
    en.Take();
    en.writer.WritePointRecord("P1", "", "KI", 1000.0, 5000.0, N);
    EXPECT_EQ(en.One(), "69KI"
                        "              P1"
                        "1000.000        "
                        "5000.000        " +
                            Sp(32) + "11");
}

TEST(DcEmitter, ObservationDistanceCutOff)
{
    // The limit lies above 0.000005 and no higher than 0.00001: a distance under it is blank,
    // while 0.00001 is kept although three decimals show it as "0.000". Null and negative
    // distances are blank as well.
    struct Case {
        double distance;
        const char *field;
    } cases[] = {
        {N, "                "},        {0.0, "                "},     {-1.0, "                "},
        {0.000005, "                "}, {0.00001, "0.000           "}, {0.0005, "0.001           "},
    };
    for (const Case &c : cases) {
        DcWriter dc;
        dc.writer.WriteObservation("S", "P", "", c.distance, N, N, '1', "");
        EXPECT_EQ(dc.One(), std::string("D9F1"
                                        "               S"
                                        "               P") +
                                c.field + Sp(48) + "1" + Sp(48))
            << c.distance;
    }
}

TEST(DcEmitter, StakeoutRecords)
{
    DcWriter dc;
    // A stakeout gives D9, then B6 if the code is long, then A0 with the design name and A5 with
    // the three deltas. The closing text "dN 0.012" is not written.
    dc.writer.WriteStakeoutObservation("S", "101", "FENCE POST NORTH SIDE", 20.0, 91.0, 45.0, '1',
                                       "", "D101", 0.012, -0.004, N, "dN 0.012");
    // An overlong design name is cut to 16 columns without a B6 line, and A5 is written even when
    // the three deltas are null.
    dc.writer.WriteStakeoutObservation("S", "102", "", 20.0, 91.0, 45.0, '1', "",
                                       "DESIGN-NAME-OVER-16", N, N, N, "");
    std::vector<std::string> expected = {
        "D9F1"
        "               S"
        "             101"
        "20.000          "
        "91.00000        "
        "45.00000        "
        "FENCE POST NORTH"
        "1" +
            Sp(48),
        "B6NM"
        "FENCE POST NORTH SIDE" +
            Sp(79),
        "A0SO"
        "            D101"
        "1",
        "A5SO"
        "0.012           "
        "-0.004          " +
            Sp(16),
        "D9F1"
        "               S"
        "             102"
        "20.000          "
        "91.00000        "
        "45.00000        " +
            Sp(16) + "1" + Sp(48),
        "A0SO"
        "DESIGN-NAME-OVER"
        "1",
        "A5SO" + Sp(48),
    };
    EXPECT_EQ(dc.Take(), expected);
}

TEST(DcEmitter, NotesAndLongTexts)
{
    DcWriter dc;
    // An empty note still takes a line, filled with 60 blanks.
    dc.writer.WriteNote("");
    dc.writer.WriteNote(std::string(75, 'n'));
    std::string code(120, 'c');
    // The 17-character name loses its last character. The 120-character code shows its first 16 in
    // the point line and its first 100 in B6; the remaining 20 are dropped.
    dc.writer.WritePointRecord("12345678901234567", code, "KI", N, N, N);
    std::vector<std::string> expected = {
        "13NM" + Sp(60),
        "13NM" + std::string(60, 'n'),
        "69KI"
        "1234567890123456" +
            Sp(48) + std::string(16, 'c') + "11",
        "B6NM" + std::string(100, 'c'),
    };
    EXPECT_EQ(dc.Take(), expected);
}

// Fields that a printf-style formatter gets wrong: ties in binary that round
// away from zero, values whose 18-digit text is a tie, negative zeros, and
// texts longer than the field.
TEST(DcEmitter, NumberFieldsRoundAsTheirText)
{
    DcWriter dc;
    dc.writer.WriteTargetHeight(0.1245); // 0.12449999... in binary, 0.1245 in 18 digits
    // Rounding half to even would give 1.062 here, and likewise 1013.12 and 20.2 for the
    // atmosphere values below.
    dc.writer.WriteTargetHeight(1.0625); // a tie in binary
    dc.writer.WriteAtmosphereRecord(1013.125, 20.25);
    // Both values round to zero at the decimals of their fields, and the minus sign has to go with
    // the digits.
    dc.writer.WriteAtmosphereRecord(-0.004, -0.04);
    dc.writer.WriteBacksightRecord("S", "B", "TP", 0.015625, -0.000004);
    // The first number needs 17 characters with three decimals and is cut to 16, not rounded. From
    // 1e18 on, the text has an exponent. No header was written, so the columns are east first.
    dc.writer.WritePointRecord("P", "", "KI", 1234567890123.456, 1e18, -1.5e19);
    std::vector<std::string> expected = {
        "77NM"
        "0.125           "
        "0.0             "
        "0.000           ",
        "77NM"
        "1.063           "
        "0.0             "
        "0.000           ",
        "D2NM"
        "1013.13         "
        "20.3            "
        "0.14200000000000" +
            Sp(16),
        "D2NM"
        "0.00            "
        "0.0             "
        "0.14200000000000" +
            Sp(16),
        "E1TP"
        "               S"
        "               B"
        "0.00000         "
        "0.01563         " +
            Sp(16),
        "69KI"
        "               P"
        "1234567890123.45"
        "1E18            "
        "-1.5E19         " +
            Sp(16) + "11",
    };
    EXPECT_EQ(dc.Take(), expected);
}
