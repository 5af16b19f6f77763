// The scale-only coordinate system: six records in the FieldBook, one copy
// in the Environment.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fieldledger/document.h"
#include "util/number.h"

namespace rawbridge::test {
namespace {

// AddCoordinateSystem is checked in both places it writes to: the records that go straight to the
// sink, and the copy held in EnvLines for the Environment. Neither test calls Finish, so the lines
// examined are those present right after the call. The header must come first, as it takes the
// first record ID and supplies the azimuth and grid settings of the copy.
const char *const Stamp = "2026-01-02T03:04:05";

TEST(FieldLedgerCoordinateSystem, SixRecordsWithConsecutiveIds)
{
    MemoryDocument m(1100);
    m.doc.AddHeader("J", false, false, 0.5, 1, Stamp);
    m.doc.AddCoordinateSystem(1.0);
    m.doc.AddCoordinateSystem(NullValue);
    std::vector<std::string> starts;
    // Keeps each record's opening tag up to its ID and cuts it before TimeStamp, so the comparison
    // covers just kind, order and number.
    for (const std::string &line : m.sink.Lines)
        if (line.find(" ID=\"") != std::string::npos)
            starts.push_back(line.substr(0, line.find(" TimeStamp")));
    std::vector<std::string> expected = {"        <CorrectionsRecord ID=\"00000001\""};
    const char *const kinds[] = {"CoordinateSystemRecord",     "EllipsoidRecord",
                                 "ProjectionRecord",           "DatumRecord",
                                 "HorizontalAdjustmentRecord", "VerticalAdjustmentRecord"};
    // ID 1 belongs to the CorrectionsRecord from the header. The first system then takes 2 to 7
    // and the second 8 to 13, with no gap between them.
    int id = 2;
    for (int round = 0; round < 2; ++round)
        for (const char *kind : kinds)
            expected.push_back(std::string("        <") + kind + " ID=\"" +
                               TFieldLedgerFile::RecordIDText(id++) + "\"");
    EXPECT_EQ(starts, expected);
    // An absent scale is the plain 1.
    EXPECT_EQ(std::count(m.sink.Lines.begin(), m.sink.Lines.end(),
                         "                <Scale>1.00000000</Scale>"),
              2);
}

TEST(FieldLedgerCoordinateSystem, TheCopyAloneCarriesAzimuthAndGridOrientation)
{
    MemoryDocument m(1100);
    m.doc.AddHeader("J", true, false, 0.5, 3, Stamp);
    m.doc.AddCoordinateSystem(0.9996);
    std::vector<std::string> projection =
        m.Block("            <Projection>", "            </Projection>");
    // The header asked for south azimuth and grid 3, but the record in the FieldBook shows
    // neither.
    EXPECT_EQ(projection, (std::vector<std::string>{
                              "            <Projection>",
                              "                <Type>ScaleOnly</Type>",
                              "                <Scale>0.99960000</Scale>",
                              "            </Projection>",
                          }));
    const std::vector<std::string> &env = m.doc.EnvLines();
    ASSERT_EQ(env.size(), 30u);
    EXPECT_EQ(std::vector<std::string>(env.begin() + 8, env.begin() + 14),
              (std::vector<std::string>{
                  "            <Projection>",
                  "                <Type>ScaleOnly</Type>",
                  "                <Scale>0.99960000</Scale>",
                  "                <SouthAzimuth>true</SouthAzimuth>",
                  "                <GridOrientation>IncreasingNorthWest</GridOrientation>",
                  "            </Projection>",
              }));
    EXPECT_EQ(env.front(), "        <CoordinateSystem>");
    EXPECT_EQ(env.back(), "        </CoordinateSystem>");
}

} // namespace
} // namespace rawbridge::test
