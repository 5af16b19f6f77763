// Whole FieldLedger files with survey records, byte for byte, in both file
// versions: data/<name>.raw and data/<name>.<product version>.xml.
#include <gtest/gtest.h>

#include "fieldledger/fieldledger_golden.h"

namespace rawbridge::test {
namespace {

// setup: two observations before any station, atmosphere and back bearing
// record (IDs 00000000, empty pressure and temperature; the one without a
// name is the back sight); then the first station, so an atmosphere record of
// its own (empty, PPM 0.0) comes before it; the orientation correction of
// circle 350 and azimuth 10 is 20; the stakeout observation of the backsight
// point, typed in another case (bs&1 for Bs&1), is classified BackSight with
// its stakeout block still written (design name D&amp;1, not cleaned), and
// the next observation is Normal again; an angle-only observation; a note
// with "&", "<" and a double quote; a later backsight s1 for S1.
// atmosphere: observations after the header's atmosphere repeat it (760
// mmHg as 1013.252 mbar, 20 C); an atmosphere comment gives an empty record
// that the next observation and station repeat, sets the time stamp, and
// its prism constant of 0 shows in the next target record.
// offsets: the older form writes Right, Left, In and Out and leaves out a
// right-and-out and an up offset; the 4.0 form writes all six with signed
// offsets; the offset comments are notes below 1130 only; a stakeout whose
// design name of 22 characters makes its code whole, while the design Name
// is the 16 characters of the deltas' "PT:"; offset items split at every
// blank: "LEFT= 1.2 OUT=0.5 DOWN=0.1" is Right 0,
// Out -1.2 (no keyword: the sign of LEFT=), Up 0 (In 1.2 in the older form),
// "RIGHT= 0 -1.5" is Out 0 and Up -1.5 (no offset in the older form), and
// "OFFSET: OUT= 0.927" (the blank after the label skipped) is Out 0.927.
// points: keyed-in, measured and computed coordinates (Method Coordinates),
// a resected point with its standard errors, an empty StationResiduals, a
// resected point without errors.
// resection: residuals matched to observations of the setup (1 to the
// observation of 1, not of A1, whose Name line only contains it; B to the
// next later B), and one with no observation (C) as an empty record.
// gons and feet: angles in degrees and lengths in metres everywhere,
// target heights, stakeout deltas and offsets included; Fahrenheit and
// inches of mercury as Celsius and millibar.
TEST(FieldLedgerGolden, SurveyRecordsInBothFileVersions)
{
    for (const char *name :
         {"setup", "atmosphere", "offsets", "points", "resection", "gons", "feet"})
        for (int version : {1100, 1130})
            ExpectFieldLedgerGolden(name, version);
}

} // namespace
} // namespace rawbridge::test
