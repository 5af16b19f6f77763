// Residual comments of a resection turned into DC residual records.
#include <gtest/gtest.h>

#include "nikon/dc_golden.h"
#include "nikon/golden_files.h"

using namespace rawbridge::test;

// The horizontal distance to the point is only worked out for a readable
// vertical residual; without it the slope residual stays absent too, and the
// horizontal residual goes on as read.
TEST(ResectionResiduals, PointFormWithoutVerticalResidualKeepsOnlyTheHorizontalOne)
{
    EXPECT_TRUE(golden::SameText(ConvertRawToDc(R"(CO,NIKON RAW DATA FORMAT V2.00
CO,RESECT
CO,Downloaded: 12-Mar-03 14:38
UP,A,,1000,2000,100,
CO,Start Resection
F1,A,1.500,100.000,0.00000,90.00000,08:00:00
RE,R1,,1000,1900,99,
CO,A: DHA=0.0012 DVD=x DHD=-0.003
CO,STD DEV OF COORDS N:0.005 E:0.004 Z:0.010
)"),
                                 MarkedDc(R"(00NMTH V10-70       000012-Mar-03 14:38 113111|
10NMRESECT          121211|
[fixed job lines]
E4NM                0000000000                3                275.000         106.000                  0.00000         0.00000|
69KI               A1000.000        2000.000        100.000                         11|
E0RS              R1                       1.00000001|
E1RS              R1               A                0.00000                         |
13NMStart Resection                                             |
77NM1.500           0.0             0.000           |
D9F1              R1               A100.000         90.00000        0.00000                         1                                                |
69RS              R11000.000        1900.000        99.000                          11|
B2RS               A1                                                0.0012000000                                    |
)")));
}
