// The element writer and the start of the document: record IDs, cleaning and
// escaping, number texts, time stamps and the root element in both forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fieldledger/document.h"
#include "fieldledger/fieldledger_golden.h"
#include "formats/fieldledger/xml_text.h"
#include "platform/codepage.h"
#include "support/environment.h"
#include "util/number.h"

namespace rawbridge::test {
namespace {

using fieldledger::CleanText;
using fieldledger::EscapeXmlValue;

TEST(FieldLedgerDocument, RecordIdsCountInLowerCaseHexadecimal)
{
    MemoryDocument m;
    std::vector<std::string> ids;
    for (int i = 0; i < 16; ++i)
        ids.push_back(m.doc.NewRecordID());
    EXPECT_EQ(ids[0], "00000001");
    EXPECT_EQ(ids[9], "0000000a");
    EXPECT_EQ(ids[15], "00000010");
    EXPECT_EQ(TFieldLedgerFile::RecordIDText(0), "00000000");
    EXPECT_EQ(TFieldLedgerFile::RecordIDText(0x7fffffff), "7fffffff");
}

TEST(FieldLedgerDocument, CleaningAndEscapingOfValues)
{
    EXPECT_EQ(CleanText("A&B&"), "A_B_");
    EXPECT_EQ(CleanText("<\"x\">"), "<\"x\">");
    struct Case {
        std::string value, escaped;
    } cases[] = {
        {"plain 1.5", "plain 1.5"},
        {"A&B", "A&amp;B"},
        {"<a href=\"x\">", "&lt;a href=&quot;x&quot;&gt;"},
        {std::string("tab\tnl\ncr\r\x01\x1f end"), "tab\tnl_cr___ end"},
        {"\x7f\x80\xe9", "\x7f\x80\xe9"}, // high bytes are text; the page decides
        {"&amp;", "&amp;amp;"},           // a value is never taken as markup
    };
    for (const Case &c : cases)
        EXPECT_EQ(EscapeXmlValue(c.value), c.escaped) << c.value;
    // A cleaned value keeps its "_" and gets the other escapes.
    EXPECT_EQ(EscapeXmlValue(CleanText("A&B<C")), "A_B&lt;C");
}

TEST(FieldLedgerDocument, ElementsAndTheElementStack)
{
    MemoryDocument m;
    m.sink.Lines.clear();
    m.doc.OpenElement(2, "PointRecord", "ID", "0000000a");
    m.doc.OpenElement(3, "Circle");
    EXPECT_EQ(m.doc.Depth(), 2);
    m.doc.AddElement(4, "Name", "P&1 <x>");
    m.doc.AddElement(4, "Code", "");
    m.doc.CloseElement();
    m.doc.CloseElement();
    EXPECT_EQ(m.doc.Depth(), 0);
    // One close too many writes nothing: an end tag without its start tag
    // would spoil the document.
    m.doc.CloseElement();
    EXPECT_EQ(m.doc.Depth(), 0);
    std::string stamp = m.doc.TimeStamp();
    std::vector<std::string> expected = {
        "        <PointRecord ID=\"0000000a\" TimeStamp=\"" + stamp + "\">",
        "            <Circle>",
        "                <Name>P&amp;1 &lt;x&gt;</Name>",
        "                <Code/>",
        "            </Circle>",
        "        </PointRecord>",
    };
    EXPECT_EQ(m.sink.Lines, expected);
    EXPECT_EQ(TFieldLedgerFile::ElementLine(4, "Name", "P&1 <x>"), expected[2]);
    EXPECT_EQ(TFieldLedgerFile::Indent(0), "");
    EXPECT_EQ(TFieldLedgerFile::Indent(-1), "");
    EXPECT_EQ(TFieldLedgerFile::Indent(3), std::string(12, ' '));
}

TEST(FieldLedgerDocument, NumberTexts)
{
    struct Case {
        double value;
        int decimals;
        const char *text;
    } cases[] = {
        {1.23456, 2, "1.23"},
        {-0.12345, 3, "-0.123"},
        {6378137.0, 3, "6378137.000"},
        {0.00335281067183, 10, "0.0033528107"},
        {1130.0, 0, "1130"},
        {0.5, 1, "0.5"},
        {NullValue, 3, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TFieldLedgerFile::FormatFixedOrEmpty(c.value, c.decimals), c.text) << c.value;
}

// Records write their numbers straight into the line; the texts are those of
// FormatFixedOrEmpty, also where the short form has no room (the exponent
// form, long digits) and for values that are not finite.
TEST(FieldLedgerDocument, NumberElementsHaveTheTextsOfFormatFixedOrEmpty)
{
    const double values[] = {
        1234.5678, -0.004,    0.0,       -1.0e-300,  1.0e20,   -2.5e25, 123456789012345678.0,
        9.99e17,   NullValue, 1.0 / 0.0, -1.0 / 0.0, 0.0 / 0.0};
    for (double value : values) {
        MemoryDocument m;
        m.sink.Lines.clear();
        m.doc.AddAtmosphereRecord(value, value, value);
        ASSERT_GE(m.sink.Lines.size(), 4u);
        EXPECT_EQ(m.sink.Lines[1],
                  TFieldLedgerFile::ElementLine(3, "Pressure",
                                                TFieldLedgerFile::FormatFixedOrEmpty(value, 2)))
            << value;
        EXPECT_EQ(m.sink.Lines[2],
                  TFieldLedgerFile::ElementLine(3, "Temperature",
                                                TFieldLedgerFile::FormatFixedOrEmpty(value, 1)))
            << value;
    }
}

// One line buffer serves every line: a long value that grows sixfold when
// escaped, then short lines again.
TEST(FieldLedgerDocument, LongValuesAfterShortOnes)
{
    platform::SelectCodePage(1252);
    MemoryDocument m;
    m.sink.Lines.clear();
    std::string note = "a&" + std::string(5000, '"') + "\xe9";
    m.doc.AddNoteRecord("short");
    m.doc.AddNoteRecord(note);
    m.doc.AddNoteRecord("x");
    std::string quotes;
    for (int i = 0; i < 5000; ++i)
        quotes += "&quot;";
    std::vector<std::string> notes;
    for (const std::string &line : m.sink.Lines)
        if (line.find("<Note>") != std::string::npos)
            notes.push_back(line);
    std::vector<std::string> expected = {
        "                <Note>short</Note>",
        "                <Note>a_" + quotes + "\xc3\xa9</Note>",
        "                <Note>x</Note>",
    };
    EXPECT_EQ(notes, expected);
    platform::SelectCodePage(0);
}

TEST(FieldLedgerDocument, TimeStampNeedsADateAndATime)
{
    MemoryDocument m;
    // Until a record says otherwise: the moment the document began.
    ASSERT_EQ(m.doc.TimeStamp().size(), 19u);
    EXPECT_EQ(m.doc.TimeStamp()[10], 'T');
    m.doc.SetTimeStamp("2026-12-27T00:52:19");
    for (const char *ignored : {"", "2026-12-28", "2026-12-28 01:00:00", "T"})
        m.doc.SetTimeStamp(ignored);
    EXPECT_EQ(m.doc.TimeStamp(), "2026-12-27T00:52:19");
    // Taken as it is once it has both marks.
    m.doc.SetTimeStamp("T:");
    EXPECT_EQ(m.doc.TimeStamp(), "T:");
}

TEST(FieldLedgerDocument, DatabaseVersionOfEachProductVersion)
{
    struct Case {
        double product;
        int db;
    } cases[] = {{1100, 74}, {1110, 17}, {1120, 25}, {1121, 2}, {1130, 0}, {3, 0}, {1100.5, 0}};
    for (const Case &c : cases) {
        MemoryDocument m(c.product);
        EXPECT_EQ(m.doc.ProductDBVersion(), c.db) << c.product;
    }
}

// The root element alone, as written.
std::string RootOf(MemoryDocument &m, std::string_view jobName = "JOB")
{
    m.doc.AddHeader(jobName, false, false, 0.5, 1, "2026-01-02T03:04:05");
    return m.sink.Lines.at(1);
}

TEST(FieldLedgerDocument, RootElementOfTheOlderForm)
{
    {
        MemoryDocument m(1120.0);
        EXPECT_EQ(RootOf(m, "A&B<\"C\">"),
                  "<JOBFile jobName=\"A_B&lt;&quot;C&quot;&gt;\" version=\"1120\" increment=\"25\" "
                  "TimeStamp=\"2026-01-02T03:04:05\">");
    }
    {
        // A product version with a fraction is written with two decimals;
        // one without a database version still states increment 0.
        MemoryLineSink sink;
        TFieldLedgerFile doc(sink, "Tallyhand", 0.0, 10.5);
        doc.AddHeader("J", false, false, 0.5, 1, "2026-01-02T03:04:05");
        EXPECT_EQ(sink.Lines.at(1), "<JOBFile jobName=\"J\" version=\"10.50\" increment=\"0\" "
                                    "TimeStamp=\"2026-01-02T03:04:05\">");
    }
}

TEST(FieldLedgerDocument, RootElementOfThe40FormAndItsSchemaHost)
{
    const std::string tail = "         xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\r\n"
                             "         xsi:schemaLocation=\"http://";
    {
        ScopedEnv host("RAWBRIDGE_SCHEMA_HOST", std::nullopt);
        MemoryDocument m(1130.0);
        EXPECT_EQ(RootOf(m), "<JOBFile jobName=\"JOB\" version=\"4.0\" product=\"Tallyhand\" "
                             "productVersion=\"1130\" TimeStamp=\"2026-01-02T03:04:05\"\r\n" +
                                 tail +
                                 "schemas.fieldledger.org/schema/FieldLedger/4_0 "
                                 "http://schemas.fieldledger.org/schema/FieldLedger/4_0/"
                                 "FieldLedgerSchema-4.0.xsd\">");
    }
    {
        // The host is a setting; it is not cleaned, only escaped.
        ScopedEnv host("RAWBRIDGE_SCHEMA_HOST", "xml.example.org:8080/a&b");
        MemoryDocument m(1130.0);
        std::string root = RootOf(m);
        EXPECT_NE(root.find("xsi:schemaLocation=\"http://xml.example.org:8080/a&amp;b/schema/"
                            "FieldLedger/4_0 http://xml.example.org:8080/a&amp;b/schema/"
                            "FieldLedger/4_0/FieldLedgerSchema-4.0.xsd\">"),
                  std::string::npos)
            << root;
    }
    {
        ScopedEnv host("RAWBRIDGE_SCHEMA_HOST", "");
        MemoryDocument m(1130.0);
        EXPECT_NE(RootOf(m).find("http://schemas.fieldledger.org/"), std::string::npos);
    }
    {
        // A 4.0 document for a product with a database version names it.
        MemoryLineSink sink;
        TFieldLedgerFile doc(sink, "Tallyhand", 4.0, 1100.0);
        doc.AddHeader("J", false, false, 0.5, 1, "2026-01-02T03:04:05");
        EXPECT_EQ(sink.Lines.at(1).substr(0, sink.Lines.at(1).find('\r')),
                  "<JOBFile jobName=\"J\" version=\"4.0\" product=\"Tallyhand\" "
                  "productVersion=\"1100\" productDBVersion=\"74\" "
                  "TimeStamp=\"2026-01-02T03:04:05\"");
    }
}

TEST(FieldLedgerDocument, FileVersionIsEither40Or00)
{
    struct Case {
        double given, effective;
    } cases[] = {{4.0, 4.0}, {5.5, 4.0}, {3.99, 0.0}, {0.0, 0.0}, {-1.0, 0.0}};
    for (const Case &c : cases) {
        MemoryLineSink sink;
        TFieldLedgerFile doc(sink, "Tallyhand", c.given, 1130.0);
        EXPECT_EQ(doc.FileVersion(), c.effective) << c.given;
    }
}

// A document given only its header, then finished: declaration, root,
// FieldBook, CorrectionsRecord and the closing blocks without a coordinate
// system.
TEST(FieldLedgerDocument, HeaderOnlyDocumentWithoutCoordinateSystem)
{
    MemoryDocument m(1100.0);
    m.doc.SetDisplaySettings(0, 0, 0, 2, false);
    m.doc.AddHeader("JOB", true, true, 1.25, 7, "2026-01-02T03:04:05");
    m.doc.Finish();
    m.doc.Finish(); // writes once
    const std::string s = "TimeStamp=\"2026-01-02T03:04:05\"";
    std::string expected = CrLf({
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
        "<JOBFile jobName=\"JOB\" version=\"1100\" increment=\"74\" " + s + ">",
        "    <FieldBook>",
        "",
        "        <CorrectionsRecord ID=\"00000001\" " + s + ">",
        "            <SouthAzimuth>true</SouthAzimuth>",
        "            <GridOrientation>IncreasingNorthEast</GridOrientation>",
        "            <MagneticDeclination>0</MagneticDeclination>",
        "            <Distances>GroundDistance</Distances>",
        "            <NeighbourhoodAdjustment>",
        "                <Applied>true</Applied>",
        "                <WeightExponent>1.3</WeightExponent>",
        "            </NeighbourhoodAdjustment>",
        "        </CorrectionsRecord>",
        "",
        "    </FieldBook>",
        "",
        "    <Reductions>",
        "",
        "    </Reductions>",
        "",
        "    <Environment>",
        "",
        "        <DisplaySettings>",
        "            <DistanceUnits>Metres</DistanceUnits>",
        "            <HeightUnits>Metres</HeightUnits>",
        "            <AngleUnits>DMSDegrees</AngleUnits>",
        "            <LatitudeLongitudeUnits>DMSDegrees</LatitudeLongitudeUnits>",
        "            <CoordinateOrder>East-North-Elevation</CoordinateOrder>",
        "            <TemperatureUnits>Celsius</TemperatureUnits>",
        "            <PressureUnits>MilliBar</PressureUnits>",
        "            <GradeUnits>Percentage</GradeUnits>",
        "            <AreaUnits>SquareMetres</AreaUnits>",
        "            <StationingFormat>1000.0</StationingFormat>",
        "        </DisplaySettings>",
        "",
        "        <JobSettings>",
        "            <NeighbourhoodAdjustment>",
        "                <Applied>true</Applied>",
        "                <WeightExponent>1.3</WeightExponent>",
        "            </NeighbourhoodAdjustment>",
        "        </JobSettings>",
        "    </Environment>",
        "</JOBFile>",
    });
    EXPECT_TRUE(SameText(m.Text(), expected));
    EXPECT_TRUE(WellFormedXml(m.Text()));
}

TEST(FieldLedgerDocument, TheObserverSeesEveryLineAsWritten)
{
    MemoryLineSink sink;
    std::vector<std::string> seen;
    TFieldLedgerFile doc(sink, "Tallyhand", 4.0, 1130.0);
    doc.SetLineObserver([&](std::string_view line) { seen.emplace_back(line); });
    doc.AddHeader("J\xe9", false, false, 0.5, 1, "2026-01-02T03:04:05");
    doc.AddCoordinateSystem(1.0);
    doc.Finish();
    ASSERT_FALSE(sink.Lines.empty());
    // All but the declaration, written before the observer came.
    EXPECT_EQ(seen, std::vector<std::string>(sink.Lines.begin() + 1, sink.Lines.end()));
}

TEST(FieldLedgerDocument, LinesAreWrittenAsUtf8)
{
    platform::SelectCodePage(1252);
    MemoryDocument m(1100.0);
    // The euro sign, the five bytes that Windows-1252 leaves undefined (each
    // the C1 control of its number, none dropped) and e acute.
    m.doc.AddHeader("\x80\x81\x8d\x8f\x90\x9d\xe9", false, false, 0.5, 1, "2026-01-02T03:04:05");
    m.doc.Finish();
    EXPECT_EQ(m.sink.Lines.at(1).substr(0, 49),
              "<JOBFile jobName=\"\xe2\x82\xac\xc2\x81\xc2\x8d\xc2\x8f\xc2\x90\xc2\x9d\xc3\xa9\" "
              "version=\"1100\"");
    EXPECT_TRUE(WellFormedXml(m.Text()));
    // Another page converts by its own table: half-width katakana in 932.
    platform::SelectCodePage(932);
    MemoryDocument k(1100.0);
    k.doc.AddHeader("\xb1", false, false, 0.5, 1, "2026-01-02T03:04:05");
    platform::SelectCodePage(0);
    EXPECT_EQ(k.sink.Lines.at(1).substr(0, 22), "<JOBFile jobName=\"\xef\xbd\xb1\"");
}

} // namespace
} // namespace rawbridge::test
