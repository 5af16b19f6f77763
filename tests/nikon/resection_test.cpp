// Resection blocks: the station and backsight written at the start comment,
// the RE record, residuals in both forms and the standard deviations.
#include <gtest/gtest.h>

#include "nikon/golden_files.h"

namespace rawbridge::test {
namespace {

// Version 2.00: residuals in the point form after the RE record, written at
// the standard deviations. The slope and vertical residuals come from the
// point's own coordinate record (not one whose name only begins with it);
// a point without coordinates, and one right above the station (no
// horizontal distance), keep only the horizontal residual.
TEST(Resection, Version2PointFormResiduals)
{
    golden::ExpectGolden("resection_v2");
}

// East-first jobs read the point's coordinates east first too.
TEST(Resection, Version2PointFormEastFirst)
{
    golden::ExpectGolden("resection_v2_enz");
}

// Older files: labelled residuals before the RE record, matched to the face
// observations of the block by rank and written after the RE record; one
// outside any block and one without all three labels record nothing.
TEST(Resection, OlderFileLabelledResiduals)
{
    golden::ExpectGolden("resection_older");
}

// The RE record is found by its record code, not by "RE" inside a point name
// (TREE); a start comment met before it gives up, and the later one starts
// the resection; a start without a later RE record is only a note.
TEST(Resection, LookAheadForTheRecord)
{
    golden::ExpectGolden("resection_look_ahead");
}

// The instrument height comes from the first ST record after the RE record
// when it names the resected station, whatever the case, also as the last
// line of the file; none when RE is the last line or the ST names another
// station.
TEST(Resection, StationHeightFromTheNextSetup)
{
    golden::ExpectGolden("resection_height_st_last");
    golden::ExpectGolden("resection_height_re_last");
    golden::ExpectGolden("resection_height_other_station");
}

} // namespace
} // namespace rawbridge::test
