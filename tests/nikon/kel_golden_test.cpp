// Whole KEL files converted from raw files, byte for byte: one job in each
// distance and angle unit (tests/nikon/data/kel/), and small inline jobs for
// the cases that only show in a few lines.
#include <gtest/gtest.h>

#include <string>

#include "nikon/golden_files.h"

namespace rawbridge::test {
namespace {

// Each job has stations without coordinates (three empty fields), their
// backsights, an observation before any target height (an empty field),
// points written in the job's unit, the header's temperature and pressure,
// an atmosphere comment (notes only), a stakeout with its "SO DELTAS" note,
// and free notes.
//
// metric_degrees: 90 degrees as 1.5707963267949, 760 mmHg as 1013.25, a
// 20-character code cut to 16, the header's prism constant until an
// atmosphere comment's "PRISM:" sets it to 0, a blank station name as STN1,
// quotes and commas of a note written as they are.
// feet: an older layout, its backsight completed by the face 1 line; 100 ft
// on the STN line as 30.48, on the NEZ line as 100; 68 F as 20.00, 29.92
// inHg as 1013.21; the T-P correction note.
// us_feet: "Feet US" as USFEET and 0.304800609601; east-first coordinate
// records, still North before East on the NEZ line; a temperature without a
// pressure gives a TEMP line only.
// gons: 100 gons as 1.5707963267949; a CP observation under its second name;
// the header notes; a note of 100 characters whole; a point coordinate keeps
// the binary value's digits (5000.123 as 5000.1229999999996).
// mils: 1600 mils as 1.5707963267949, angles from the horizon.
// double_rounding: angles whose radians come out one digit off in the last
// place when a build computes with extended-precision intermediates (the
// x87 unit) instead of doubles.
TEST(KelGolden, OneJobPerUnit)
{
    for (const char *name :
         {"metric_degrees", "feet", "us_feet", "gons", "mils", "double_rounding"})
        golden::ExpectKelGolden(name);
}

// The twelve header lines of a converted job: the reader always passes
// "ATMOS,OFF" and "CR,ON,0.142".
std::string KelHeader(const std::string &job, const std::string &units, const std::string &order)
{
    return "JOB,\"" + job + "\"\n" + "VERSION,1\nDISPLAY UNITS," + units + "\nCOORD ORDER," +
           order +
           "\nPROJ TYPE,1,\nPROJ PARAMS,,,,,,,,,,,,,,,\n"
           "ELLIPSOID,6378137.0000000,298.25722293287\nDATUM,1,,,,,,,,,,\nHZ ADJ,,,,,,\n"
           "VT ADJ,1,,,,,,\nATMOS,OFF\nCR,ON,0.142\n";
}

struct InlineJob {
    const char *what;
    const char *raw;
    std::string expected; // LF line ends; the file has CR LF
};

TEST(KelGolden, SmallJobs)
{
    const InlineJob jobs[] = {
        {"no header: \"Nikon Data\" unpadded, the defaults of a metric job, hPa among "
         "them; a blank station is STN1 and its older-layout backsight is completed at the "
         "end of the file",
         "ST,,,1,,1.500,0.00000\n",
         KelHeader("Nikon Data", "METERS,DMS,CELSIUS,MBAR", "NORTH-EAST") +
             "STN,\"STN1\",\"\",1.5000000000000,,,,1.0000000000000\n"
             "BS,\"1\",0.0000000000000,0.0000000000000\n"},
        {"a circle of 6000 mils is read as gons: 1500 mils are 100 gons",
         "CO,NIKON RAW DATA FORMAT V2.00\nCO,MIL6000\nCO,Angle Units: MILS 6000\n"
         "ST,1,,2,,1.500,1500.000,3000.000\n"
         "SS,3,1.500,10.000,1500.000,1500.000,09:00:00,\n",
         KelHeader("MIL6000         ", "METERS,GONS,CELSIUS,MBAR", "NORTH-EAST") +
             "STN,\"1\",\"\",1.5000000000000,,,,1.0000000000000\n"
             "BS,\"2\",1.5707963267949,3.1415926535898\n"
             "F1,\"3\",\"\",1.5000000000000,0.0000000000000,1.5707963267949,1.5707963267949,"
             "10.0000000000000\n"},
        {"an offset observation is its main observation; the two offset comments are notes",
         "CO,NIKON RAW DATA FORMAT V2.00\nCO,OFFSETS\nST,1,,2,,1.500,0.00000,0.00000\n"
         "SS,7,1.500,30.000,10.00000,90.00000,09:00:00,TREE\n"
         "CO,O/S MSR:7 1.500 29.000 11.00000 90.00000\n"
         "CO,OFFSET:LEFT=1.2 OUT=0.5 DOWN=0.1\n",
         KelHeader("OFFSETS         ", "METERS,DMS,CELSIUS,MBAR", "NORTH-EAST") +
             "STN,\"1\",\"\",1.5000000000000,,,,1.0000000000000\n"
             "BS,\"2\",0.0000000000000,0.0000000000000\n"
             "F1,\"7\",\"TREE\",1.5000000000000,0.0000000000000,0.1745329251994,"
             "1.5707963267949,30.0000000000000\n"
             "NOTE,\"O/S MSR:7 1.500 29.000 11.00000 90.00000\"\n"
             "NOTE,\"OFFSET:LEFT=1.2 OUT=0.5 DOWN=0.1\"\n"},
        {"a stakeout design name of more than 16 characters goes into the code whole, which "
         "the KEL line then cuts to 16 like every code; the deltas comment is a note",
         "CO,NIKON RAW DATA FORMAT V2.00\nCO,STAKE\nST,1,,2,,1.500,0.00000,0.00000\n"
         "CO,SO DELTAS PT:VERYLONGPOINTNAME12345 N:1.000 E:2.000 Z:3.000\n"
         "SO,A6,VERYLONGPOINTNAME12345,1.600,15.000,20.00000,90.00000,10:07:00,BLDG\n",
         KelHeader("STAKE           ", "METERS,DMS,CELSIUS,MBAR", "NORTH-EAST") +
             "STN,\"1\",\"\",1.5000000000000,,,,1.0000000000000\n"
             "BS,\"2\",0.0000000000000,0.0000000000000\n"
             "F1,\"A6\",\"VERYLONGPOINTNAM\",1.6000000000000,0.0000000000000,0.3490658503989,"
             "1.5707963267949,15.0000000000000\n"
             "NOTE,\"SO DELTAS PT:VERYLONGPOINTNAME12345 N:1.000 E:2.000 Z:3.000\"\n"},
    };
    for (const InlineJob &job : jobs) {
        SCOPED_TRACE(job.what);
        EXPECT_TRUE(golden::SameText(ConvertRawToKel(job.raw), ToCrLf(job.expected)));
    }
}

// A resection gives the station and backsight (no azimuth) at its start, the
// observations, and the RE point as a plain NEZ line; its residuals and
// standard deviations have no place in a KEL file and are not notes either.
TEST(KelGolden, Resection)
{
    std::string expected =
        KelHeader("RESECT          ", "METERS,DMS,CELSIUS,MBAR", "NORTH-EAST") +
        "NEZ,\"A1\",\"\",5000.0000000000000,5000.0000000000000,0.0000000000000\n"
        "NEZ,\"A\",\"\",1000.0000000000000,2000.0000000000000,100.0000000000000\n"
        "NEZ,\"B\",\"\",1000.0000000000000,2100.0000000000000,101.0000000000000\n"
        "NEZ,\"D\",\"\",1000.0000000000000,1900.0000000000000,50.0000000000000\n"
        "STN,\"R1\",\"\",1.6000000000000,,,,1.0000000000000\n"
        "BS,\"A\",,0.0000000000000\n"
        "NOTE,\"Start Resection\"\n"
        "F1,\"A\",\"\",1.5000000000000,0.0000000000000,0.0000000000000,1.5707963267949,"
        "100.0000000000000\n"
        "F2,\"B\",\"\",1.5000000000000,0.0000000000000,4.7123889803847,4.7123889803847,"
        "80.0000000000000\n"
        "F1,\"D\",\"\",1.5000000000000,0.0000000000000,3.1415926535898,2.3561944901923,"
        "50.0000000000000\n"
        "NEZ,\"R1\",\"\",1000.0000000000000,1900.0000000000000,99.0000000000000\n"
        "NOTE,\"Finish Resection\"\n"
        "STN,\"R1\",\"\",1.6000000000000,,,,1.0000000000000\n"
        "BS,\"A\",0.0000000000000,0.0000000000000\n"
        "F1,\"C\",\"X\",1.5000000000000,0.0000000000000,0.7853981633974,1.5707963267949,"
        "20.0000000000000\n";
    EXPECT_TRUE(golden::SameText(ConvertFileToKel(TestDataPath("nikon/data/resection_v2.raw")),
                                 ToCrLf(expected)));
}

} // namespace
} // namespace rawbridge::test
