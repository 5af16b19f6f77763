// Survey records on their own: what a setup record writes when something
// came before it or did not, and what the writer makes of the job's units.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fieldledger/document.h"
#include "support/writers.h"
#include "util/line_sink.h"
#include "util/number.h"
#include "writer/write_raw_data.h"

namespace rawbridge::test {
namespace {

const std::string Stamp = "2026-01-02T03:04:05";

// A station as the very first record of a document: an instrument record
// (Manual, 279.0 and 59.6) and an empty atmosphere record (PPM 0.0) come
// first, and the station names them.
TEST(FieldLedgerSetupRecords, AStationFirstBringsItsInstrumentAndAtmosphere)
{
    MemoryDocument m(1130.0);
    m.doc.SetTimeStamp(Stamp);
    m.sink.Lines.clear();
    m.doc.AddStationRecord("S&1", -1, 1.5, NullValue, 7);
    const std::string open = "\" TimeStamp=\"" + Stamp + "\">";
    std::vector<std::string> expected = {
        "        <InstrumentRecord ID=\"00000001" + open,
        "            <Type>Manual</Type>",
        "            <RefractiveIndex>279.0</RefractiveIndex>",
        "            <CarrierWavelength>59.6</CarrierWavelength>",
        "            <EDMMeasurementMode>Default</EDMMeasurementMode>",
        "            <SetHorizontalCircleMode>DoNothing</SetHorizontalCircleMode>",
        "            <Servo>NoServo</Servo>",
        "            <AnglesOnlyRate/>",
        "            <TurnToZero>false</TurnToZero>",
        "            <AverageMeasurements>1</AverageMeasurements>",
        "            <HorizontalAnglePrecision/>",
        "            <VerticalAnglePrecision/>",
        "            <EDMPrecision/>",
        "            <EDMppm/>",
        "            <CenteringError>0</CenteringError>",
        "        </InstrumentRecord>",
        "",
        "        <AtmosphereRecord ID=\"00000002" + open,
        "            <Pressure/>",
        "            <Temperature/>",
        "            <PPM>0.0</PPM>",
        "            <Refraction>0.142</Refraction>",
        "            <PressureInputMethod>KeyedIn</PressureInputMethod>",
        "        </AtmosphereRecord>",
        "",
        "        <StationRecord ID=\"00000003" + open,
        "            <StationName>S_1</StationName>",
        "            <TheodoliteHeight>1.500</TheodoliteHeight>",
        "            <RawTheodoliteHeight>",
        "                <MeasurementMethod>TrueHeight</MeasurementMethod>",
        "                <MeasuredHeight>1.500</MeasuredHeight>",
        "                <HorizontalOffset>0</HorizontalOffset>",
        "                <VerticalOffset>0</VerticalOffset>",
        "            </RawTheodoliteHeight>",
        "            <InstrumentID>00000001</InstrumentID>",
        "            <AtmosphereID>00000002</AtmosphereID>",
        "            <NumberOfBacksightMeasurements>1</NumberOfBacksightMeasurements>",
        "            <NumberOfBacksightPoints>1</NumberOfBacksightPoints>",
        // An absent scale factor is 1, scale type -1 counts as fixed, and
        // station type 7 has no element.
        "            <ScaleFactor>1.00000000</ScaleFactor>",
        "            <ScaleType>Fixed</ScaleType>",
        "            <ScaleFactorStandardError/>",
        "        </StationRecord>",
        "",
    };
    EXPECT_EQ(m.sink.Lines, expected);
}

TEST(FieldLedgerSetupRecords, BackBearingBeforeAnyStationAndTargetWithoutPrismValues)
{
    MemoryDocument m; // the older form: no PrismType
    m.doc.SetTimeStamp(Stamp);
    m.sink.Lines.clear();
    m.doc.AddBackBearingRecord("S", "b&1", 10.0, NullValue, NullValue, NullValue);
    m.doc.AddTargetRecord(NullValue, NullValue, 1.5);
    m.doc.AddAtmosphereRecord(20.0, NullValue, NullValue);
    const std::string open = "\" TimeStamp=\"" + Stamp + "\">";
    std::vector<std::string> expected = {
        "        <BackBearingRecord ID=\"00000001" + open,
        "            <StationRecordID>00000000</StationRecordID>",
        "            <Station>S</Station>",
        "            <BackSight>b_1</BackSight>",
        "            <Face1HorizontalCircle>10.00000000</Face1HorizontalCircle>",
        "            <Face2HorizontalCircle/>",
        "            <OrientationCorrection/>",
        "            <OrientationCorrectionStandardError/>",
        "        </BackBearingRecord>",
        "",
        "        <TargetRecord ID=\"00000002" + open,
        "            <PrismConstant>0.000</PrismConstant>",
        "            <PrismOffset>0.000</PrismOffset>",
        "            <TargetHeight>1.500</TargetHeight>",
        "            <RawTargetHeight>",
        "                <MeasurementMethod>TrueHeight</MeasurementMethod>",
        "                <MeasuredHeight>1.500</MeasuredHeight>",
        "                <HorizontalOffset>0</HorizontalOffset>",
        "                <VerticalOffset>0</VerticalOffset>",
        "            </RawTargetHeight>",
        "        </TargetRecord>",
        "",
        // Only an atmosphere without both values has a PPM of 0.
        "        <AtmosphereRecord ID=\"00000003" + open,
        "            <Pressure/>",
        "            <Temperature>20.0</Temperature>",
        "            <PPM/>",
        "            <Refraction>0.142</Refraction>",
        "        </AtmosphereRecord>",
        "",
    };
    EXPECT_EQ(m.sink.Lines, expected);
    // The back sight is compared upper-cased and before cleaning.
    EXPECT_EQ(m.doc.FBackSightName, "B&1");
}

// The writer's XML branch for one record, in a job of the given units: the
// lines the record added.
struct XmlWriter {
    explicit XmlWriter(int angleUnit, int distanceUnit = 0, int pressureUnit = 2,
                       int temperatureUnit = 0)
        : writer(EmitterOf(FormatId::FieldLedger, sink, 1100), true, "job.xml")
    {
        writer.WriteHeaderRecord("", Units(angleUnit, distanceUnit, pressureUnit, temperatureUnit),
                                 true, true);
        writer.WriteJobRecord("JOB", false, true, false, Stamp);
        sink.Lines.clear();
    }
    // The text of the first element of that tag among the lines written.
    std::string Element(const std::string &tag) const
    {
        for (const std::string &line : sink.Lines) {
            std::size_t at = line.find("<" + tag + ">");
            if (at != std::string::npos) {
                std::size_t from = at + tag.size() + 2;
                return line.substr(from, line.find('<', from) - from);
            }
            if (line.find("<" + tag + "/>") != std::string::npos)
                return "";
        }
        return "(none)";
    }
    MemoryLineSink sink;
    TWriteRawData writer;
};

// Azimuth minus circle in degrees, brought into 0 to 360 as whole circles
// added or taken away one at a time would: exactly 360 stays.
TEST(FieldLedgerWriterBranch, OrientationCorrection)
{
    struct Case {
        int angleUnit;
        double circle, azimuth;
        const char *correction;
    } cases[] = {
        {0, 350.0, 10.0, "20.00000000"},  {0, 10.0, 10.0, "0.00000000"},
        {0, 0.0, 360.0, "360.00000000"},  {0, 0.0, 720.0, "360.00000000"},
        {0, 720.0, 0.0, "0.00000000"},    {0, 10.0, 5.0, "355.00000000"},
        {1, 390.0, 10.0, "18.00000000"},  // gons: 351 and 9 degrees
        {2, 3200.0, 0.0, "180.00000000"}, // mils: the circle is 180 degrees
        {0, NullValue, 10.0, ""},         {0, 10.0, NullValue, ""},
    };
    for (const Case &c : cases) {
        XmlWriter x(c.angleUnit);
        x.writer.WriteBacksightRecord("S", "B", "TP", c.circle, c.azimuth);
        EXPECT_EQ(x.Element("OrientationCorrection"), c.correction)
            << c.angleUnit << " " << c.circle << " " << c.azimuth;
    }
}

// Temperatures in degrees Celsius and pressures in millibars.
TEST(FieldLedgerWriterBranch, AtmosphereUnits)
{
    struct Case {
        int pressureUnit, temperatureUnit;
        double pressure, temperature;
        const char *pressureText, *temperatureText;
    } cases[] = {
        {2, 0, 1013.2, 15.0, "1013.20", "15.0"},
        {0, 0, 760.0, 20.0, "1013.25", "20.0"}, // 760 / 0.75006
        {1, 1, 29.92, 68.0, "1013.21", "20.0"}, // 29.92 x 25.4 / 0.75006
        {1, 1, NullValue, NullValue, "", ""},
    };
    for (const Case &c : cases) {
        XmlWriter x(0, 0, c.pressureUnit, c.temperatureUnit);
        x.writer.WriteAtmosphereRecord(c.pressure, c.temperature);
        EXPECT_EQ(x.Element("Pressure"), c.pressureText) << c.pressure;
        EXPECT_EQ(x.Element("Temperature"), c.temperatureText) << c.temperature;
    }
}

// Every length in metres and every angle in degrees, the target height,
// the stakeout deltas and the whole offset measurement included.
TEST(FieldLedgerWriterBranch, OffsetStakeoutAndTargetInMetresAndDegrees)
{
    XmlWriter x(1, 2); // gons, US survey feet
    XmlWriter y(1, 2);
    XmlWriter z(1, 2);
    x.writer.WriteTargetHeight(10.0);
    EXPECT_EQ(x.Element("TargetHeight"), "3.048");
    y.writer.WriteStakeoutObservation("S", " P ", " C ", 100.0, 100.0, 200.0, '1', "", "D", 1.0,
                                      -2.0, NullValue, "");
    EXPECT_EQ(y.Element("Name"), "P");
    EXPECT_EQ(y.Element("Code"), "C");
    EXPECT_EQ(y.Element("HorizontalCircle"), "180.00000000");
    EXPECT_EQ(y.Element("VerticalCircle"), "90.00000000");
    EXPECT_EQ(y.Element("EDMDistance"), "30.48006096");
    EXPECT_EQ(y.Element("DeltaNorth"), "0.30480061");
    EXPECT_EQ(y.Element("DeltaEast"), "-0.60960122");
    EXPECT_EQ(y.Element("DeltaElevation"), "");
    z.writer.WriteOffsetObservation("S", " P ", "", 100.0, 100.0, 200.0, '1', "", 50.0, 50.0, 100.0,
                                    -10.0, 0.0, 0.0);
    // The RawObservation follows the Circle: the second of each tag.
    std::vector<std::string> raw;
    for (const std::string &line : z.sink.Lines)
        if (line.find("<HorizontalCircle>") != std::string::npos ||
            line.find("<VerticalCircle>") != std::string::npos ||
            line.find("<EDMDistance>") != std::string::npos ||
            line.find("<Direction>") != std::string::npos ||
            line.find("<Distance>") != std::string::npos)
            raw.push_back(line.substr(line.find('<')));
    std::vector<std::string> expected = {
        "<HorizontalCircle>180.00000000</HorizontalCircle>",
        "<VerticalCircle>90.00000000</VerticalCircle>",
        "<EDMDistance>30.48006096</EDMDistance>",
        "<HorizontalCircle>90.00000000</HorizontalCircle>",
        "<VerticalCircle>45.00000000</VerticalCircle>",
        "<EDMDistance>15.24003048</EDMDistance>",
        "<Direction>Left</Direction>",
        "<Distance>3.04800610</Distance>",
    };
    EXPECT_EQ(raw, expected);
}

} // namespace
} // namespace rawbridge::test
