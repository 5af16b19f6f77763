// The header block of a raw file turned into the DC header, job, instrument,
// scale, note and atmosphere records, byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "nikon/dc_golden.h"

using namespace rawbridge::test;

namespace {

const char *const Instrument =
    "E4NM                0000000000                3                "
    "275.000         106.000                  0.00000         0.00000|\n";

} // namespace

// A file that begins with a record line has no header: the download time,
// "Nikon Data" and the defaults of a metric job.
TEST(NikonHeaderToDc, NoHeaderAtAll)
{
    EXPECT_EQ(ConvertRawToDcMaskingNow(R"(ST,1,,2,,1.550,0.00000
SS,3,1.500,10.000,45.00000,90.00000,09:00:00,X
CO,NIKON RAW DATA FORMAT V2.00
)"),
              MarkedDc(R"(00NMTH V10-70       0000[now]           113111|
10NMNikon Data      121211|
[fixed job lines]
E4NM                0000000000                3                275.000         106.000                  0.00000         0.00000|
E0TP               11.550                  1.00000001|
E1TP               1               20.00000         0.00000                         |
77NM1.500           0.0             0.000           |
D9F1               1               310.000          90.00000        45.00000        X               1                                                |
13NMNIKON RAW DATA FORMAT V2.00                                 |
)"));
}

// The line after the banner names the job: its final path component, upper-cased.
TEST(NikonHeaderToDc, VersionBannerAndPathLikeJobLine)
{
    EXPECT_EQ(ConvertRawToDc(R"(CO,NIKON RAW DATA FORMAT V2.00
CO,c:\jobs\site1.raw
CO,Downloaded: 12-Mar-03 10:15
ST,1,,2,,1.550,0.00000,45.30000
)"),
              MarkedDc(R"(00NMTH V10-70       000012-Mar-03 10:15 113111|
10NMSITE1.RAW       121211|
[fixed job lines]
E4NM                0000000000                3                275.000         106.000                  0.00000         0.00000|
E0TP               11.550                  1.00000001|
E1TP               1               20.00000         45.50000                        |
)"));
}

// A "<JOB>" mark on the positional job line keeps its name, in its own case.
TEST(NikonHeaderToDc, JobMarkWithCreatedDate)
{
    EXPECT_EQ(ConvertRawToDc(R"(CO,NIKON RAW DATA FORMAT V2.00
CO,Site 1 <JOB> Created 12-Mar-2003 14:38:20
CO,DOWNLOADED 13-Mar-03 08:00
)"),
              MarkedDc(R"(00NMTH V10-70       000013-Mar-03 08:00 113111|
10NMSite 1          121211|
[fixed job lines]
E4NM                0000000000                3                275.000         106.000                  0.00000         0.00000|
)"));
}

TEST(NikonHeaderToDc, JobMarkBelowThePositionalLine)
{
    EXPECT_EQ(ConvertRawToDc(R"(CO,C:\DATA\FIRST.RAW
CO,Downloaded: 01-Jan-20 12:00
CO,  Second Name  <JOB> Created 12-Mar-2003 14:38:20
)"),
              MarkedDc(R"(00NMTH V10-70       000001-Jan-20 12:00 113111|
10NMSecond Name     121211|
[fixed job lines]
E4NM                0000000000                3                275.000         106.000                  0.00000         0.00000|
)"));
}

TEST(NikonHeaderToDc, TpCorrectionOn)
{
    EXPECT_EQ(ConvertRawToDc(R"(CO,NIKON RAW DATA FORMAT V2.00
CO,JOB1
CO,Downloaded: 01-Jan-20 12:00
CO,T-P Correction: On
)"),
              MarkedDc(R"(00NMTH V10-70       000001-Jan-20 12:00 113111|
10NMJOB1            121211|
[fixed job lines]
13NMAtmos. corrections have been applied to all dists by inst.  |
E4NM                0000000000                3                275.000         106.000                  0.00000         0.00000|
)"));
}

TEST(NikonHeaderToDc, TpCorrectionOff)
{
    EXPECT_EQ(ConvertRawToDc(R"(CO,NIKON RAW DATA FORMAT V2.00
CO,JOB1
CO,Downloaded: 01-Jan-20 12:00
CO,T-P Correction: Off
)"),
              MarkedDc(R"(00NMTH V10-70       000001-Jan-20 12:00 113111|
10NMJOB1            121211|
[fixed job lines]
E4NM                0000000000                3                275.000         106.000                  0.00000         0.00000|
)"));
}

// A setting found later in the file still decides the note; the line itself
// is a note where it stands.
TEST(NikonHeaderToDc, TpCorrectionOnlyAfterTheHeader)
{
    EXPECT_EQ(ConvertRawToDc(R"(CO,NIKON RAW DATA FORMAT V2.00
CO,JOB1
CO,Downloaded: 01-Jan-20 12:00
ST,1,,2,,1.550,0.00000,0.00000
CO,T-P CORRECTION:ON
CO,T-P Correction: Off
)"),
              MarkedDc(R"(00NMTH V10-70       000001-Jan-20 12:00 113111|
10NMJOB1            121211|
[fixed job lines]
13NMAtmos. corrections have been applied to all dists by inst.  |
E4NM                0000000000                3                275.000         106.000                  0.00000         0.00000|
E0TP               11.550                  1.00000001|
E1TP               1               20.00000         0.00000                         |
13NMT-P CORRECTION:ON                                           |
13NMT-P Correction: Off                                         |
)"));
}

TEST(NikonHeaderToDc, TpCorrectionOffAfterTheHeader)
{
    EXPECT_EQ(ConvertRawToDc(R"(CO,NIKON RAW DATA FORMAT V2.00
CO,JOB1
CO,Downloaded: 01-Jan-20 12:00
SS,3,1.500,10.000,45.00000,90.00000,09:00:00,
CO,T-P Correction: OFF
)"),
              MarkedDc(R"(00NMTH V10-70       000001-Jan-20 12:00 113111|
10NMJOB1            121211|
[fixed job lines]
E4NM                0000000000                3                275.000         106.000                  0.00000         0.00000|
77NM1.500           0.0             0.000           |
D9F1                               310.000          90.00000        45.00000                        1                                                |
13NMT-P Correction: OFF                                         |
)"));
}

TEST(NikonHeaderToDc, UsableScaleCorrection)
{
    EXPECT_EQ(ConvertRawToDc(R"(CO,NIKON RAW DATA FORMAT V2.00
CO,JOB1
CO,Downloaded: 01-Jan-20 12:00
CO,Dist Scale Correction: On 0.999850
)"),
              MarkedDc(R"(00NMTH V10-70       000001-Jan-20 12:00 113111|
10NMJOB1            121211|
[fixed job lines]
E4NM                0000000000                3                275.000         106.000                  0.00000         0.00000|
64TM>                                                                                                0.999850000000                                  |
)"));
}

TEST(NikonHeaderToDc, ScaleCorrectionWithoutBlank)
{
    EXPECT_EQ(ConvertRawToDc(R"(CO,NIKON RAW DATA FORMAT V2.00
CO,JOB1
CO,Downloaded: 01-Jan-20 12:00
CO,DIST SCALE CORRECTION:1.5
)"),
              MarkedDc(R"(00NMTH V10-70       000001-Jan-20 12:00 113111|
10NMJOB1            121211|
[fixed job lines]
E4NM                0000000000                3                275.000         106.000                  0.00000         0.00000|
64TM>                                                                                                1.500000000000                                  |
)"));
}

TEST(NikonHeaderToDc, OutOfRangeScaleCorrection)
{
    EXPECT_EQ(ConvertRawToDc(R"(CO,NIKON RAW DATA FORMAT V2.00
CO,JOB1
CO,Downloaded: 01-Jan-20 12:00
CO,DIST SCALE CORRECTION: 2.0001
)"),
              MarkedDc(R"(00NMTH V10-70       000001-Jan-20 12:00 113111|
10NMJOB1            121211|
[fixed job lines]
E4NM                0000000000                3                275.000         106.000                  0.00000         0.00000|
)"));
}

TEST(NikonHeaderToDc, ScaleCorrectionOff)
{
    EXPECT_EQ(ConvertRawToDc(R"(CO,NIKON RAW DATA FORMAT V2.00
CO,JOB1
CO,Downloaded: 01-Jan-20 12:00
CO,DIST SCALE CORRECTION: OFF 1.0001
)"),
              MarkedDc(R"(00NMTH V10-70       000001-Jan-20 12:00 113111|
10NMJOB1            121211|
[fixed job lines]
E4NM                0000000000                3                275.000         106.000                  0.00000         0.00000|
)"));
}

TEST(NikonHeaderToDc, ScaleCorrectionNotANumber)
{
    EXPECT_EQ(ConvertRawToDc(R"(CO,NIKON RAW DATA FORMAT V2.00
CO,JOB1
CO,Downloaded: 01-Jan-20 12:00
CO,DIST SCALE CORRECTION: On 1.0001x
)"),
              MarkedDc(R"(00NMTH V10-70       000001-Jan-20 12:00 113111|
10NMJOB1            121211|
[fixed job lines]
E4NM                0000000000                3                275.000         106.000                  0.00000         0.00000|
)"));
}

// The prism constant reaches the target record of the first observation.
TEST(NikonHeaderToDc, PlainPrismConstant)
{
    EXPECT_EQ(ConvertRawToDc(R"(CO,NIKON RAW DATA FORMAT V2.00
CO,JOB1
CO,Downloaded: 01-Jan-20 12:00
CO,Prism Constant: -30
SS,3,1.500,10.000,45.00000,90.00000,09:00:00,
)"),
              MarkedDc(R"(00NMTH V10-70       000001-Jan-20 12:00 113111|
10NMJOB1            121211|
[fixed job lines]
E4NM                0000000000                3                275.000         106.000                  0.00000         0.00000|
77NM1.500           -30.0           0.000           |
D9F1                               310.000          90.00000        45.00000                        1                                                |
)"));
}

TEST(NikonHeaderToDc, PrismConstantWithAUnit)
{
    EXPECT_EQ(ConvertRawToDc(R"(CO,NIKON RAW DATA FORMAT V2.00
CO,JOB1
CO,Downloaded: 01-Jan-20 12:00
CO,Prism Constant: -30 mm
SS,3,1.500,10.000,45.00000,90.00000,09:00:00,
)"),
              MarkedDc(R"(00NMTH V10-70       000001-Jan-20 12:00 113111|
10NMJOB1            121211|
[fixed job lines]
E4NM                0000000000                3                275.000         106.000                  0.00000         0.00000|
77NM1.500           0.0             0.000           |
D9F1                               310.000          90.00000        45.00000                        1                                                |
)"));
}

// Vertical angles from the horizon: 90 lies on face 2, 270 on face 1.
TEST(NikonHeaderToDc, ZeroVaHorizon)
{
    EXPECT_EQ(ConvertRawToDc(R"(CO,NIKON RAW DATA FORMAT V2.00
CO,JOB1
CO,Downloaded: 01-Jan-20 12:00
CO,Zero VA: Horizontal
SS,3,1.500,10.000,45.00000,90.00000,09:00:00,
SS,4,1.500,10.000,45.00000,270.00000,09:00:00,
)"),
              MarkedDc(R"(00NMTH V10-70       000001-Jan-20 12:00 113111|
10NMJOB1            121211|
[fixed job lines]
E4NM                0000000000                3                275.000         106.000                  0.00000         0.00000|
77NM1.500           0.0             0.000           |
D9F2                               310.000          90.00000        45.00000                        1                                                |
D9F1                               410.000          270.00000       45.00000                        1                                                |
)"));
}

TEST(NikonHeaderToDc, ZeroVaZenith)
{
    EXPECT_EQ(ConvertRawToDc(R"(CO,NIKON RAW DATA FORMAT V2.00
CO,JOB1
CO,Downloaded: 01-Jan-20 12:00
CO,Zero VA: Zenith
SS,3,1.500,10.000,45.00000,90.00000,09:00:00,
SS,4,1.500,10.000,45.00000,270.00000,09:00:00,
)"),
              MarkedDc(R"(00NMTH V10-70       000001-Jan-20 12:00 113111|
10NMJOB1            121211|
[fixed job lines]
E4NM                0000000000                3                275.000         106.000                  0.00000         0.00000|
77NM1.500           0.0             0.000           |
D9F1                               310.000          90.00000        45.00000                        1                                                |
D9F2                               410.000          270.00000       45.00000                        1                                                |
)"));
}

// Every text without a field of its own becomes a note, in a fixed order,
// after the instrument record; a short description too.
TEST(NikonHeaderToDc, HeaderTextsBecomeNotes)
{
    EXPECT_EQ(ConvertRawToDc(R"(CO,NIKON RAW DATA FORMAT V2.00
CO,JOB1
CO,Tilt Correction: On
CO,Instrument: Nikon DTM-352
CO,Software: NPL V1.20 
CO,Comments: gate code 4711
CO,Client: County
CO,Description: Short
CO,Downloaded: 01-Jan-20 12:00
)"),
              MarkedDc(R"(00NMTH V10-70       000001-Jan-20 12:00 113111|
10NMJOB1            121211|
[fixed job lines]
E4NMNikon DTM-352   0000000000            1.203                275.000         106.000                  0.00000         0.00000|
13NMShort                                                       |
13NMClient: County                                              |
13NMgate code 4711                                              |
13NMSoftware: NPL V1.20                                         |
13NMInstrument: Nikon DTM-352                                   |
13NMTilt Correction: On                                         |
)"));
}

// Text a terminal program put before the download is passed over; the job
// line is counted from the banner.
TEST(NikonHeaderToDc, BannerAfterTerminalText)
{
    EXPECT_EQ(ConvertRawToDc(R"(Waiting to receive data...

--- 9600 8N1
CO,NIKON RAW DATA FORMAT V2.00
CO,C:\JOBS\NORTH.RAW
CO,Downloaded: 01-Jan-20 12:00
ST,1,,2,,1.550,0.00000,45.30000
)"),
              MarkedDc(R"(00NMTH V10-70       000001-Jan-20 12:00 113111|
10NMNORTH.RAW       121211|
[fixed job lines]
E4NM                0000000000                3                275.000         106.000                  0.00000         0.00000|
E0TP               11.550                  1.00000001|
E1TP               1               20.00000         45.50000                        |
)"));
}

// A record line first: no header, the banner is only a note.
TEST(NikonHeaderToDc, RecordLineBeforeTheBanner)
{
    EXPECT_EQ(ConvertRawToDcMaskingNow(R"(Waiting to receive data...
SS,3,1.500,10.000,45.00000,90.00000,09:00:00,
CO,NIKON RAW DATA FORMAT V2.00
CO,C:\JOBS\NORTH.RAW
)"),
              MarkedDc(R"(00NMTH V10-70       0000[now]           113111|
10NMNikon Data      121211|
[fixed job lines]
E4NM                0000000000                3                275.000         106.000                  0.00000         0.00000|
77NM1.500           0.0             0.000           |
D9F1                               310.000          90.00000        45.00000                        1                                                |
13NMNIKON RAW DATA FORMAT V2.00                                 |
13NMC:\JOBS\NORTH.RAW                                           |
)"));
}

// Every form of the unit and order keys: the header record's digits, the
// header atmosphere record and the backsight circle in the job's angle unit.
TEST(NikonHeaderToDc, UnitAndOrderKeys)
{
    struct Case {
        const char *keyLine, *headerRecord, *atmosphereRecord, *backsightRecord;
    } cases[] = {
        {"CO,DIST UNITS: Metres", "00NMTH V10-70       000001-Jan-20 12:00 113111|\n", "",
         "E1TP               1               20.00000         90.50000                        |\n"},
        {"CO,DIST UNITS: Feet", "00NMTH V10-70       000001-Jan-20 12:00 122211|\n", "",
         "E1TP               1               20.00000         90.50000                        |\n"},
        {"CO,DIST UNITS: Feet US", "00NMTH V10-70       000001-Jan-20 12:00 132211|\n", "",
         "E1TP               1               20.00000         90.50000                        |\n"},
        {"CO,Dist Units: Special 1.0000", "00NMTH V10-70       000001-Jan-20 12:00 113111|\n", "",
         "E1TP               1               20.00000         90.50000                        |\n"},
        {"CO,ANGLE UNITS: Degrees", "00NMTH V10-70       000001-Jan-20 12:00 113111|\n", "",
         "E1TP               1               20.00000         90.50000                        |\n"},
        {"CO,ANGLE UNITS: DDDMMSS", "00NMTH V10-70       000001-Jan-20 12:00 113111|\n", "",
         "E1TP               1               20.00000         90.50000                        |\n"},
        {"CO,ANGLE UNITS: Gons", "00NMTH V10-70       000001-Jan-20 12:00 213111|\n", "",
         "E1TP               1               20.00000         90.30000                        |\n"},
        {"CO,ANGLE UNITS: Mils", "00NMTH V10-70       000001-Jan-20 12:00 313111|\n", "",
         "E1TP               1               20.00000         90.30000                        |\n"},
        {"CO,ANGLE UNITS: Mils 6400", "00NMTH V10-70       000001-Jan-20 12:00 313111|\n", "",
         "E1TP               1               20.00000         90.30000                        |\n"},
        {"CO,ANGLE UNITS: Mils 0", "00NMTH V10-70       000001-Jan-20 12:00 313111|\n", "",
         "E1TP               1               20.00000         90.30000                        |\n"},
        {"CO,ANGLE UNITS: Mils 6000", "00NMTH V10-70       000001-Jan-20 12:00 213111|\n", "",
         "E1TP               1               20.00000         6.02000                         |\n"},
        {"CO,TEMPERATURE: 15 C", "00NMTH V10-70       000001-Jan-20 12:00 113111|\n",
         "D2NM                15.0            0.14200000000000                |\n",
         "E1TP               1               20.00000         90.50000                        |\n"},
        {"CO,Temperature: 59 Fahrenheit", "00NMTH V10-70       000001-Jan-20 12:00 113211|\n",
         "D2NM                59.0            0.14200000000000                |\n",
         "E1TP               1               20.00000         90.50000                        |\n"},
        {"CO,TEMPERATURE: warm C", "00NMTH V10-70       000001-Jan-20 12:00 113111|\n", "",
         "E1TP               1               20.00000         90.50000                        |\n"},
        {"CO,PRESSURE: 760 mmHg", "00NMTH V10-70       000001-Jan-20 12:00 111111|\n",
         "D2NM760.00                          0.14200000000000                |\n",
         "E1TP               1               20.00000         90.50000                        |\n"},
        {"CO,PRESSURE: 29.92 inHg", "00NMTH V10-70       000001-Jan-20 12:00 112111|\n",
         "D2NM29.92                           0.14200000000000                |\n",
         "E1TP               1               20.00000         90.50000                        |\n"},
        {"CO,PRESSURE: 1013.25 hPa", "00NMTH V10-70       000001-Jan-20 12:00 113111|\n",
         "D2NM1013.25                         0.14200000000000                |\n",
         "E1TP               1               20.00000         90.50000                        |\n"},
        {"CO,PRESSURE: 1013", "00NMTH V10-70       000001-Jan-20 12:00 113111|\n", "",
         "E1TP               1               20.00000         90.50000                        |\n"},
        {"CO,COORD ORDER: ENZ", "00NMTH V10-70       000001-Jan-20 12:00 113121|\n", "",
         "E1TP               1               20.00000         90.50000                        |\n"},
        {"CO,COORD ORDER: enz", "00NMTH V10-70       000001-Jan-20 12:00 113111|\n", "",
         "E1TP               1               20.00000         90.50000                        |\n"},
    };
    for (const Case &c : cases) {
        std::string raw = std::string("CO,NIKON RAW DATA FORMAT V2.00\nCO,JOB1\n"
                                      "CO,Downloaded: 01-Jan-20 12:00\n") +
                          c.keyLine + "\nST,1,,2,,1.500,0.00000,90.3000\n";
        std::string expected = std::string(c.headerRecord) + "10NMJOB1            121211|\n" +
                               "[fixed job lines]\n" + Instrument + c.atmosphereRecord +
                               "E0TP               11.500                  1.00000001|\n" +
                               c.backsightRecord;
        EXPECT_EQ(ConvertRawToDc(raw), MarkedDc(expected)) << c.keyLine;
    }
}

// A second conversion in the same process owes nothing to the first: units,
// settings, the prism constant, the layout and pending stakeout deltas all
// start afresh.
TEST(NikonHeaderToDc, SecondConversionStartsClean)
{
    ConvertRawToDc(R"(CO,NIKON RAW DATA FORMAT V2.00
CO,FIRSTJOB
CO,Downloaded: 01-Jan-20 12:00
CO,Dist Units: Feet
CO,Angle Units: Gons
CO,Zero VA: Horizontal
CO,Coord Order: ENZ
CO,HA Raw Data: Azimuth
CO,T-P Correction: On
CO,Temperature: 59 Fahrenheit
CO,Pressure: 29.92 inHg
CO,Prism Constant: -30
CO,Description: First
ST,1,,2,,1.500,10.0000,0.0000
CO,SO DELTAS PT: A1 N:0.012 E:-0.020 Z:0.005
)");
    EXPECT_EQ(ConvertRawToDc(R"(CO,SECONDJOB
CO,Downloaded: 02-Feb-20 09:30
ST,1,,2,,1.500,0.00000
SO,A1,DES1,1.500,10.000,0.00000,90.00000,10:00:00,STK
F1,5,20.000,10.00000,90.00000,14:42:00
)"),
              MarkedDc(R"(00NMTH V10-70       000002-Feb-20 09:30 113111|
10NMSECONDJOB       121211|
[fixed job lines]
E4NM                0000000000                3                275.000         106.000                  0.00000         0.00000|
E0TP               11.500                  1.00000001|
E1TP               1               20.00000         0.00000                         |
77NM1.500           0.0             0.000           |
D9F1               1              A110.000          90.00000        0.00000         DES1:STK        1                                                |
D9F1               1               520.000          90.00000        10.00000                        1                                                |
)"));
}

// Both header values in one atmosphere record, after the notes.
TEST(NikonHeaderToDc, HeaderTemperatureAndPressure)
{
    EXPECT_EQ(ConvertRawToDc(R"(CO,NIKON RAW DATA FORMAT V2.00
CO,JOB1
CO,Downloaded: 01-Jan-20 12:00
CO,Temperature: 20 C
CO,Pressure: 1013.25 hPa
CO,Client: X
)"),
              MarkedDc(R"(00NMTH V10-70       000001-Jan-20 12:00 113111|
10NMJOB1            121211|
[fixed job lines]
E4NM                0000000000                3                275.000         106.000                  0.00000         0.00000|
13NMClient: X                                                   |
D2NM1013.25         20.0            0.14200000000000                |
)"));
}
