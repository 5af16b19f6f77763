// The writer's own logic seen through DC output: kept values, target records,
// the STN1 rule, residuals, and formats that write nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/writers.h"
#include "util/line_sink.h"
#include "util/number.h"
#include "writer/dc_writer.h"
#include "writer/write_raw_data.h"

using namespace rawbridge;
using rawbridge::test::DcWriter;
using rawbridge::test::Sp;

TEST(WriteRawData, InstrumentPrismValues)
{
    // Every format keeps the constant; the XML job also takes the offset, in
    // metres, into its target records.
    MemoryLineSink sink;
    // The distance unit is feet, so the offset 10.0 becomes 3.048 m, while the constant -30.0 is
    // taken as millimetres and becomes -0.030 m.
    TWriteRawData xml(test::EmitterOf(FormatId::FieldLedger, sink), true, "");
    xml.WriteHeaderRecord("x", test::Units(0, 1, 0, 0), true, true);
    xml.WriteJobRecord("J", false, false, false, "2024-01-01T00:00:00");
    xml.WriteInstrumentRecord("Nikon", "", "", "w", "0", NullValue, 10.0, -30.0, 275.0, 106.0);
    EXPECT_EQ(xml.PrismConstant(), -30.0);
    xml.WriteTargetHeight(1.0);
    xml.FinishOutput();
    std::string text;
    // The lines are joined so that a failed search prints the whole document.
    for (const std::string &line : sink.Lines)
        text += line + "\n";
    EXPECT_NE(text.find("<PrismConstant>-0.030</PrismConstant>"), std::string::npos) << text;
    EXPECT_NE(text.find("<PrismOffset>3.048</PrismOffset>"), std::string::npos) << text;

    DcWriter dc;
    dc.writer.WriteInstrumentRecord("Nikon", "", "", "w", "0", NullValue, 10.0, -30.0, 275.0,
                                    106.0);
    // An absent constant must not erase the kept one, so -30.0 is still there afterwards.
    dc.writer.WriteInstrumentRecord("Nikon", "", "", "w", "0", NullValue, 10.0, NullValue, 275.0,
                                    106.0);
    EXPECT_EQ(dc.writer.PrismConstant(), -30.0);
    // In DC the offset 10.0 of the instrument record is not taken over.
    EXPECT_EQ(dc.writer.PrismOffset(), 0.0);
    ASSERT_EQ(dc.Take().size(), 2u); // two instrument records, no target record
}

// Thirteen calls give seven records, five of them target records. A target record is written when
// the height or the constant really changes, and it repeats the other kept values.
TEST(WriteRawData, TargetRecords)
{
    DcWriter dc;
    // A changed constant before any height: the record has a blank height.
    dc.writer.SetPrismConstants(-30.0, NullValue);
    // The offset alone writes nothing, but later records carry it.
    dc.writer.SetPrismConstants(-30.0, 0.005);
    // Absent values mean "keep what is there", so nothing changes and nothing is written.
    dc.writer.SetPrismConstants(NullValue, NullValue);
    dc.writer.WriteTargetHeight(1.5);
    // The same height again writes nothing. The absent height after it writes nothing either and
    // does not clear 1.5, as the next target record shows.
    dc.writer.WriteTargetHeight(1.5);
    dc.writer.WriteTargetHeight(NullValue);
    std::string station = "S1";
    // The instrument height 1.6 goes into the station record only; the kept target height stays
    // 1.5.
    dc.writer.WriteStationRecord(station, "", "TP", 1.6, NullValue, NullValue, NullValue);
    dc.writer.WriteTargetHeight(1.5); // a new station does not repeat it
    // The new constant writes a record at once, with the kept height 1.500 and the kept offset
    // 0.005.
    dc.writer.SetPrismConstants(0.0, NullValue);
    dc.writer.WriteTargetHeight(2.0);
    // The instrument's constant is kept without a record of its own.
    dc.writer.WriteInstrumentRecord("N", "", "", "", "", NullValue, NullValue, -17.5, NullValue,
                                    NullValue);
    // Equal to the constant kept from the instrument record, so no target record follows; the next
    // height carries -17.5.
    dc.writer.SetPrismConstants(-17.5, NullValue);
    dc.writer.WriteTargetHeight(2.25);

    // Adjacent literals are joined by the compiler, and only a comma ends a record. A comma lost
    // between two records would merge them into one string.
    std::vector<std::string> expected = {
        "77NM" + Sp(16) +
            "-30.0           "
            "0.000           ",
        "77NM"
        "1.500           "
        "-30.0           "
        "0.005           ",
        "E0TP"
        "              S1"
        "1.600           "
        "       1.0000000"
        "1",
        "77NM"
        "1.500           "
        "0.0             "
        "0.005           ",
        "77NM"
        "2.000           "
        "0.0             "
        "0.005           ",
        "E4NM"
        "N               "
        "0000000000" +
            Sp(16) + "3" + Sp(48) +
            "         0.00000"
            "         0.00000",
        "77NM"
        "2.250           "
        "-17.5           "
        "0.005           ",
    };
    EXPECT_EQ(dc.Take(), expected);
    EXPECT_EQ(dc.writer.LastTargetHeight(), 2.25);
}

// The name is trimmed before it is tested, so blanks and a tab count as no name. The replacement
// goes back through the reference, which lets the observation below carry the same name.
TEST(WriteRawData, BlankStationNameBecomesStn1InTheCallersVariable)
{
    DcWriter dc;
    std::string station = " \t ";
    dc.writer.WriteStationRecord(station, "", "TP", NullValue, NullValue, NullValue, NullValue);
    EXPECT_EQ(station, "STN1");
    dc.writer.WriteObservation(station, "7", "", 10.0, 90.0, 0.0, '1', "");
    std::vector<std::string> expected = {
        "E0TP"
        "            STN1" +
            Sp(16) +
            "       1.0000000"
            "1",
        "D9F1"
        "            STN1"
        "               7"
        "10.000          "
        "90.00000        "
        "0.00000         " +
            Sp(16) + "1" + Sp(48),
    };
    // Take also starts the next batch, so the later check sees only the second station record.
    EXPECT_EQ(dc.Take(), expected);

    // Names keep 16 bytes, derivations 2, whatever the caller passes.
    std::string longName = "ABCDEFGHIJKLMNOPQRS";
    dc.writer.WriteStationRecord(longName, "", "TPX", NullValue, NullValue, NullValue, NullValue);
    // The cut name is written back as well, so later records built from this variable match the
    // station record.
    EXPECT_EQ(longName, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(dc.Take(), std::vector<std::string>{"E0TP"
                                                  "ABCDEFGHIJKLMNOP" +
                                                  Sp(16) +
                                                  "       1.0000000"
                                                  "1"});
}

// The six residuals form two groups of three. One complete group gives kind 4, even when the other
// has gaps. The first two without the third give 3. A lone third gives 2, also when the fourth and
// fifth are present, and the first of each group alone gives 1.
TEST(WriteRawData, ResidualKindsAndBlanks)
{
    const double N = NullValue;
    struct Case {
        double v[6];
        char kind;
    } cases[] = {
        {{N, N, N, N, N, N}, '1'},
        {{N, N, 0.5, N, N, N}, '2'},
        {{N, N, N, N, 0.5, 0.5}, '2'},
        {{0.5, 0.5, N, N, N, N}, '3'},
        {{0.5, 0.5, 0.5, N, N, N}, '4'},
        {{N, N, N, 0.5, 0.5, 0.5}, '4'},
        {{0.5, N, N, 0.5, N, N}, '1'},
        {{0.5, 0.5, N, 0.5, 0.5, 0.5}, '4'}, // rule 1 before rule 2
        {{N, N, 0.5, 0.5, 0.5, N}, '2'},
    };
    for (const Case &c : cases) {
        // A new writer for each row, so no residual or line is carried over.
        DcWriter dc;
        dc.writer.AddResectionResidual("P", c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5]);
        dc.writer.WriteResectionResiduals(true);
        // The expected record is the tag, the name right-aligned in 16 columns, the kind, then six
        // columns of 16. An absent value is 16 blanks, so the later columns don't move.
        std::string line = "B2RS"
                           "               P";
        line += c.kind;
        for (double v : c.v)
            line += v == N ? Sp(16) : "0.5000000000    ";
        EXPECT_EQ(dc.Take(), std::vector<std::string>{line}) << "kind " << c.kind;
    }
}

// Values are rounded when they are added, not when written, so the kept list and the record agree.
// The nameless residual is dropped, which leaves two entries from three calls.
TEST(WriteRawData, ResidualsAreKeptAsRecords)
{
    DcWriter dc;
    dc.writer.AddResectionResidual("  ", 1.0, 1.0, 1.0, 1.0, 1.0, 1.0); // no name, no residual
    // A comma in a name stays in the name; values arrive rounded to 10 decimals.
    dc.writer.AddResectionResidual(" A,B ", 0.123456789012345, -0.00000000001, NullValue,
                                   0.00048828125, NullValue, 123456.78901234);
    dc.writer.AddResectionResidual("C", NullValue, NullValue, 0.25, NullValue, NullValue,
                                   NullValue);
    ASSERT_EQ(dc.writer.ResidualLines().size(), 2u);
    const ResectionResidual &r = dc.writer.ResidualLines()[0];
    // Checked before the write below, which empties the list.
    EXPECT_EQ(r.PointName, "A,B");
    EXPECT_EQ(r.DeltaNorth, 0.123456789);
    // -0.00000000001 rounds to zero, and the record shows it without a minus sign.
    EXPECT_EQ(r.DeltaEast, 0.0);
    // 0.00048828125 is exactly 2 to the power -11, a true tie at the tenth decimal. It goes up to
    // 0.0004882813; rounding half to even would give 0.0004882812.
    EXPECT_EQ(r.HorizontalCircleResidual, 0.0004882813);

    dc.writer.WriteResectionResiduals(true);
    // The last value needs 17 characters with ten decimals, 123456.7890123400, so its final zero
    // is cut to fit the 16 columns.
    std::vector<std::string> expected = {
        "B2RS"
        "             A,B"
        "3"
        "0.1234567890    "
        "0.0000000000    " +
            Sp(16) + "0.0004882813    " + Sp(16) + "123456.789012340",
        "B2RS"
        "               C"
        "2" +
            Sp(32) + "0.2500000000    " + Sp(48),
    };
    EXPECT_EQ(dc.Take(), expected);

    // Written once: the list is emptied, and a new station empties it too.
    dc.writer.WriteResectionResiduals(true);
    // This residual is still pending when the new station starts, so it must vanish without a
    // record.
    dc.writer.AddResectionResidual("D", 1.0, NullValue, NullValue, NullValue, NullValue, NullValue);
    std::string station = "S";
    dc.writer.WriteStationRecord(station, "", "RS", NullValue, NullValue, NullValue, NullValue);
    dc.writer.WriteResectionResiduals(true);
    EXPECT_EQ(dc.Take().size(), 1u); // the station record alone
    EXPECT_TRUE(dc.writer.ResidualLines().empty());
}

// Both limits belong to the range: 0.5 and 2.0 are written, 0.4999 and 2.0001 are not. An absent
// factor is skipped as well. The field has twelve decimals, so 0.99960001234 gains a zero at the
// end.
TEST(WriteRawData, ScaleFactorRange)
{
    struct Case {
        double scale;
        const char *field; // nullptr: nothing written
    } cases[] = {
        {0.4999, nullptr},
        {0.5, "0.500000000000  "},
        {1.0, "1.000000000000  "},
        {2.0, "2.000000000000  "},
        {2.0001, nullptr},
        {NullValue, nullptr},
        {0.99960001234, "0.999600012340  "},
    };
    for (const Case &c : cases) {
        DcWriter dc;
        dc.writer.WriteScaleFactor(c.scale);
        std::vector<std::string> expected;
        if (c.field)
            expected.push_back("64TM>" + Sp(96) + c.field + Sp(32));
        // For a null field the expected list stays empty, so a rejected factor must not leave even
        // a blank record.
        EXPECT_EQ(dc.Take(), expected) << c.scale;
    }
}

// The writer is given a null emitter, and the calls follow the order of a real job, so a call that
// used the pointer without checking it would fail here.
TEST(WriteRawData, NoEmitterWritesNothing)
{
    {
        MemoryLineSink sink;
        TWriteRawData writer(nullptr, false, "");
        writer.WriteHeaderRecord("", test::Units(0, 0, 0, 0), true, true);
        writer.WriteJobRecord("J", false, true, false, "");
        writer.WriteScaleFactor(1.0);
        writer.WriteInstrumentRecord("N", "", "", "", "", NullValue, NullValue, -30.0, 1.0, 1.0);
        writer.WriteTargetHeight(1.5);
        writer.SetPrismConstants(-10.0, 0.0);
        // Needs a named variable because the writer may change the station name in it; the calls
        // below accept a literal.
        std::string station = "S";
        writer.WriteStationRecord(station, "C", "TP", 1.5, 1.0, 2.0, 3.0);
        writer.WriteBacksightRecord("S", "B", "TP", 0.0, 0.0);
        writer.WriteObservation("S", "P", "C", 1.0, 90.0, 0.0, '1', "");
        writer.WriteStakeoutObservation("S", "P", "C", 1.0, 90.0, 0.0, '1', "", "D", 0.0, 0.0, 0.0,
                                        "T");
        writer.WriteOffsetObservation("S", "P", "C", 1.0, 90.0, 0.0, '1', "", 1.0, 1.0, 1.0, 0.0,
                                      0.0, 0.0);
        writer.WritePointRecord("P", "C", "KI", 1.0, 2.0, 3.0);
        writer.WritePointRecordWithErrors("P", "C", "RS", 1.0, 2.0, 3.0, 0.0, 0.0, 0.0);
        writer.WriteAtmosphereRecord(1013.0, 20.0);
        writer.WriteNote("note");
        writer.AddResectionResidual("P", 1.0, 1.0, 1.0, 1.0, 1.0, 1.0);
        writer.WriteResectionResiduals(true);
        writer.SetJobTimeStamp("2024-01-01T00:00:00");
        writer.FinishOutput();
        EXPECT_TRUE(sink.Lines.empty());
    }
}
