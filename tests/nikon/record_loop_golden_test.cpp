// Whole raw files of both layouts turned into DC files, byte for byte:
// stations, backsights, observations, azimuth circles and offsets.
#include <gtest/gtest.h>

#include <string>

#include "nikon/dc_golden.h"
#include "support/test_support.h"

using namespace rawbridge::test;

// Each raw file in tests/nikon/data/ beside the DC file it must give.
TEST(NikonRecordsToDc, GoldenFiles)
{
    const char *const names[] = {
        "v2_job",        // stations, backsights, SS, CP, F1, F2, target heights, zero distance
        "older_job",     // backsights completed by the next line, blank names, the last station
        "azimuth_v2",    // circle readings that are azimuths
        "azimuth_older", // the same in the older layout
        "offsets",       // offset observations and their comments
    };
    for (const char *name : names) {
        std::string raw = TestDataPath(std::string("nikon/data/") + name + ".raw");
        std::string dc = TestDataPath(std::string("nikon/data/") + name + ".dc");
        EXPECT_EQ(ConvertFileToDc(raw), ReadFile(dc)) << name;
    }
}

// An older-layout station set up inside a resection, followed by a line that
// is not a face observation: the first observation of the resection completes
// its backsight and is written once more from the new station.
TEST(NikonRecordsToDc, OlderStationInsideAResection)
{
    EXPECT_EQ(ConvertRawToDc(R"(CO,RESJOB
CO,Downloaded: 12-Mar-03 10:15
*the records begin
CO,START RESECTION
F1,A,10.000,0.00000,90.00000,08:00:00
ST,R1,,A,,1.600,0.00000
SS,C,1.500,20.000,45.00000,90.00000,08:05:00,X
RE,R1,,100,200,10,
)"),
              MarkedDc(R"(00NMTH V10-70       000012-Mar-03 10:15 113111|
10NMRESJOB          121211|
[fixed job lines]
E4NM                0000000000                3                275.000         106.000                  0.00000         0.00000|
E0RS              R1                       1.00000001|
E1RS              R1               A                0.00000                         |
13NMSTART RESECTION                                             |
D9F1              R1               A10.000          90.00000        0.00000                         1                                                |
E0RS              R11.600                  1.00000001|
E1TP              R1               A0.00000         0.00000                         |
D9F1              R1               A10.000          90.00000        0.00000                         1                                                |
77NM1.500           0.0             0.000           |
D9F1              R1               C20.000          90.00000        45.00000        X               1                                                |
69RS              R1100.000         200.000         10.000                          11|
)"));
}
