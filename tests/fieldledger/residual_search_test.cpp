// The residual search: the observations that the document keeps as it writes
// them give the same answers as a plain search over the lines written so far,
// on a generated job with many resections, and Name lines compare whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fieldledger/document.h"
#include "fieldledger/fieldledger_golden.h"
#include "util/number.h"

namespace rawbridge::test {
namespace {

bool Has(std::string_view line, std::string_view part)
{
    return line.find(part) != std::string_view::npos;
}

// The search over the lines as written, step by step: the last line naming
// a station record before the residual's own start tag, then the n-th
// observation after it when its Name line is the point's, else the first
// later observation with that Name line. An observation is a point record
// with a Circle before its end tag and at least eight lines after its start.
std::string SearchWrittenLines(const std::vector<std::string> &lines, std::size_t count,
                               const std::string &nameLine, int residualCount)
{
    std::size_t station = count;
    for (std::size_t j = count - 1; j-- > 0;)
        if (Has(lines[j], "<StationRecord")) {
            station = j;
            break;
        }
    if (station == count)
        return {};
    auto isObservation = [&](std::size_t i) {
        if (!Has(lines[i], "<PointRecord") || count - 1 - i < 8)
            return false;
        for (std::size_t k = i; k < count && !Has(lines[k], "</PointRecord"); ++k)
            if (Has(lines[k], "<Circle>"))
                return true;
        return false;
    };
    auto idOf = [&](std::size_t i) {
        std::size_t open = lines[i].find('"');
        return lines[i].substr(open + 1, lines[i].find('"', open + 1) - open - 1);
    };
    std::size_t j = station;
    int seen = 0;
    for (; count > j + 8; ++j)
        if (isObservation(j) && ++seen == residualCount)
            break;
    if (seen == residualCount && count > j + 8) {
        if (lines[j + 1] == nameLine)
            return idOf(j);
        ++j;
    }
    for (; count > j + 8; ++j)
        if (isObservation(j) && lines[j + 1] == nameLine)
            return idOf(j);
    return {};
}

// Names that contain one another, and ones the document changes.
const char *const Names[] = {"1", "10", "A1", "110", "me", "name", "B&1", "B_1", "<1>", ""};

class Generator {
public:
    std::uint32_t Next()
    {
        FState = FState * 1664525u + 1013904223u;
        return FState >> 8;
    }
    const char *Name() { return Names[Next() % (sizeof Names / sizeof Names[0])]; }

private:
    std::uint32_t FState = 12345;
};

struct Checked {
    int matched = 0, empty = 0;
};

// Writes one residual and checks the observation it names (or its empty
// record) against the search of the lines written before it.
void WriteResidual(MemoryDocument &m, const std::string &name, Checked &checked)
{
    std::size_t start = m.sink.Lines.size();
    m.doc.AddResidualsRecord(name, 0.001, NullValue, NullValue, 0.0001, 0.0002, 0.003);
    const std::vector<std::string> &lines = m.sink.Lines;
    ASSERT_EQ(lines[start], "            <ResidualsRecord>");
    std::string expected = SearchWrittenLines(
        lines, start + 1, TFieldLedgerFile::ObservationNameLine(name), m.doc.FResidualCount);
    if (expected.empty()) {
        EXPECT_EQ(lines[start + 1], "            </ResidualsRecord>") << name;
        ++checked.empty;
    } else {
        EXPECT_EQ(lines[start + 1],
                  "                <ObservationID>" + expected + "</ObservationID>")
            << name;
        ++checked.matched;
    }
}

// One setup of a generated job: a station (a resection or not), then back
// bearings, observations, coordinate records and notes in any order, then one
// or two blocks of residuals, each residual checked as it is written.
void WriteSetup(MemoryDocument &m, Generator &g, Checked &checked)
{
    TFieldLedgerFile &doc = m.doc;
    doc.AddStationRecord(g.Name(), 0, 1.5, 1.0, g.Next() % 2 ? 2 : 0);
    int records = static_cast<int>(g.Next() % 12);
    for (int r = 0; r < records; ++r) {
        switch (g.Next() % 7) {
        case 6:
            // Its StationRecordID line also names a station record: what
            // came before it is no longer searched.
            doc.AddBackBearingRecord("S", g.Name(), 10.0, NullValue, 5.0, NullValue);
            break;
        case 0: doc.AddPointCoordinates(g.Name(), "", 1, 1.0, 2.0, 3.0); break;
        case 1: doc.AddNoteRecord(g.Name()); break;
        case 2:
            doc.AddOffsetObservation(g.Name(), "", '1', 1.0, 90.0, 10.0, 1.0, 90.0, 9.0, 0.5, 0.0,
                                     0.0, "");
            break;
        case 3: doc.SetStakeout(g.Name(), 0.1, 0.2, 0.3); [[fallthrough]];
        default: doc.AddObservation(g.Name(), "", '1', 1.0, 90.0, 10.0, ""); break;
        }
    }
    int blocks = 1 + static_cast<int>(g.Next() % 2);
    for (int b = 0; b < blocks; ++b) {
        doc.BeginStationResiduals();
        int residuals = static_cast<int>(g.Next() % 8);
        for (int r = 0; r < residuals; ++r)
            WriteResidual(m, g.Name(), checked);
        doc.EndStationResiduals();
    }
}

TEST(FieldLedgerResidualSearch, TheDocumentAnswersAsASearchOfTheWrittenLines)
{
    for (double productVersion : {1100.0, 1130.0}) {
        MemoryDocument m(productVersion);
        m.doc.AddHeader("JOB", false, false, 0.5, 1, "");
        Generator g;
        Checked checked;
        for (int setup = 0; setup < 400; ++setup)
            WriteSetup(m, g, checked);
        // Both outcomes occur often enough to mean something.
        EXPECT_GT(checked.matched, 200);
        EXPECT_GT(checked.empty, 200);
        // Names with "&", "<" and ">" everywhere, and still a document.
        m.doc.Finish();
        EXPECT_TRUE(WellFormedXml(m.Text()));
    }
}

// A long setup: thousands of names, some observed again and again, and a
// long run of residuals, also of points never observed.
TEST(FieldLedgerResidualSearch, ALongSetupWithManyNames)
{
    MemoryDocument m;
    m.doc.AddHeader("JOB", false, false, 0.5, 1, "");
    m.doc.AddStationRecord("R1", 0, 1.5, 1.0, 2);
    const int observations = 2000;
    for (int i = 0; i < observations; ++i)
        m.doc.AddObservation("P" + std::to_string(i % 7 == 0 ? i % 49 : i), "", '1', 1.0, 90.0,
                             10.0, "");
    Generator g;
    Checked checked;
    m.doc.BeginStationResiduals();
    for (int r = 0; r < 300; ++r)
        WriteResidual(m, "P" + std::to_string(g.Next() % (observations + 500)), checked);
    m.doc.EndStationResiduals();
    EXPECT_GT(checked.matched, 50);
    EXPECT_GT(checked.empty, 50);
}

// A residual of point 1 does not take the observation of 10 or A1, and one
// of "me" not that of "name": Name lines are compared whole, as written
// (cleaned and escaped).
TEST(FieldLedgerResidualSearch, NameLinesAreComparedWhole)
{
    MemoryDocument m;
    TFieldLedgerFile &doc = m.doc;
    doc.AddStationRecord("R1", 0, 1.5, 1.0, 2);
    doc.AddObservation("10", "", '1', 1.0, 90.0, 10.0, ""); // 00000004
    doc.AddObservation("name", "", '1', 1.0, 90.0, 10.0, "");
    doc.AddObservation("B&1", "", '1', 1.0, 90.0, 10.0, ""); // 00000006, written B_1
    doc.AddObservation("1", "", '1', 1.0, 90.0, 10.0, "");   // 00000007
    doc.BeginStationResiduals();
    doc.FResidualCount = 1;
    EXPECT_EQ(doc.FindObservationID("1"), "00000007");
    EXPECT_EQ(doc.FindObservationID("me"), "");
    EXPECT_EQ(doc.FindObservationID("B_1"), "00000006"); // the same Name line
    doc.FResidualCount = 4;
    EXPECT_EQ(doc.FindObservationID("1"), "00000007");
    doc.FResidualCount = 5; // past the last observation of the setup
    EXPECT_EQ(doc.FindObservationID("1"), "");
}

// The setup that residuals search starts at the last station record, or at
// a back bearing record after it; before any station there is none.
TEST(FieldLedgerResidualSearch, StationAndBackBearingRecordsStartTheSetup)
{
    MemoryDocument m;
    TFieldLedgerFile &doc = m.doc;
    doc.AddObservation("1", "", '1', 1.0, 90.0, 10.0, ""); // 00000001
    doc.FResidualCount = 1;
    EXPECT_EQ(doc.FindObservationID("1"), "");
    doc.AddStationRecord("R1", 0, 1.5, 1.0, 2);            // 00000002 to 00000004
    doc.AddObservation("1", "", '1', 1.0, 90.0, 10.0, ""); // 00000005
    EXPECT_EQ(doc.FindObservationID("1"), "00000005");
    doc.AddBackBearingRecord("R1", "B", 10.0, NullValue, 5.0, NullValue);
    EXPECT_EQ(doc.FindObservationID("1"), "");
    doc.AddPointCoordinates("1", "", 0, 1.0, 2.0, 3.0);
    EXPECT_EQ(doc.FindObservationID("1"), "");
    doc.AddOffsetObservation("1", "", '1', 1.0, 90.0, 10.0, 1.0, 90.0, 9.0, 0.5, 0.0, 0.0,
                             ""); // 00000008
    EXPECT_EQ(doc.FindObservationID("1"), "00000008");
    doc.AddStationRecord("R2", 0, 1.5, 1.0, 0);
    EXPECT_EQ(doc.FindObservationID("1"), "");
}

// Lines are counted from the declaration: the point records of the setup
// that hold a Circle are its observations.
TEST(FieldLedgerResidualSearch, HasCircleTellsObservationsFromCoordinates)
{
    MemoryDocument m;
    TFieldLedgerFile &doc = m.doc;
    doc.AddStationRecord("R1", 0, 1.5, 1.0, 0);
    std::size_t observation = m.sink.Lines.size();
    doc.AddObservation("1", "", '1', 1.0, 90.0, 10.0, "");
    std::size_t coordinates = m.sink.Lines.size();
    doc.AddPointCoordinates("2", "", 0, 1.0, 2.0, 3.0);
    ASSERT_EQ(m.sink.Lines[observation].find("        <PointRecord ID="), 0u);
    ASSERT_EQ(m.sink.Lines[coordinates].find("        <PointRecord ID="), 0u);
    EXPECT_TRUE(doc.HasCircle(observation));
    EXPECT_FALSE(doc.HasCircle(coordinates));
    EXPECT_FALSE(doc.HasCircle(observation + 1));
}

} // namespace
} // namespace rawbridge::test
