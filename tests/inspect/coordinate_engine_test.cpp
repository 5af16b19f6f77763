// The coordinate engine, on small raw jobs read as the conversions read
// them: each expected position is worked out by hand in the comment above it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inspect/coordinate_emitter.h"
#include "inspect/job.h"
#include "inspect/plan_view.h"
#include "util/lines.h"

using namespace rawbridge::inspect;
using rawbridge::NullValue;

namespace {

struct Placed {
    std::vector<PlacedPoint> Points;
    PlacementCounts Counts;
};

Placed PlaceJob(const std::string &raw)
{
    PlacedPoints out;
    CoordinateEmitter emitter(out);
    rawbridge::TextLines lines(raw);
    ReadNikonJob(lines.Lines(), emitter);
    return Placed{out.Points, emitter.Counts()};
}

const PlacedPoint *Find(const Placed &placed, PlacedKind kind, const std::string &name)
{
    for (const PlacedPoint &p : placed.Points)
        if (p.Kind == kind && p.Name == name)
            return &p;
    return nullptr;
}

void ExpectAt(const PlacedPoint *p, double north, double east, double elevation)
{
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->North, north, 1e-4);
    EXPECT_NEAR(p->East, east, 1e-4);
    if (elevation == NullValue)
        EXPECT_EQ(p->Elevation, NullValue);
    else
        EXPECT_NEAR(p->Elevation, elevation, 1e-4);
}

const char *const V2 = "CO,Nikon RAW data format V2.00\n";

} // namespace

// One observation from a station on a coordinate point, in each vertical
// angle reference, angle unit and distance unit.
TEST(CoordinateEngine, PlacesAnObservationFromItsOrientedSetup)
{
    struct Case {
        const char *header, *station, *observation;
        double north, east, elevation;
    };
    const Case cases[] = {
        // Zenith, degrees: orientation 30 - 0; azimuth 60 + 30 = 90 (east);
        // z 60: HD 100 sin 60 = 86.6025, SD cos z = 50; elevation
        // 50 + 1.6 + 50 - 1.4 = 100.2.
        {"CO,Angle Units: DDDMMSS\nCO,Zero VA: Zenith\n", "ST,S,,B,,1.600,30.0000,0.0000\n",
         "SS,P,1.400,100.000,60.0000,60.0000,10:00:00,TOPO\n", 1000.0, 2086.6025, 100.2},
        // The same point from the horizon: 30 up is the zenith angle 60.
        {"CO,Angle Units: DDDMMSS\nCO,Zero VA: Horizontal\n", "ST,S,,B,,1.600,30.0000,0.0000\n",
         "SS,P,1.400,100.000,60.0000,30.0000,10:00:00,TOPO\n", 1000.0, 2086.6025, 100.2},
        // A compass reads its angles signed around the horizon: -30 is the
        // zenith angle 120, so SD cos z = -50: 50 + 1.6 - 50 - 1.4 = 0.2.
        {"CO,Angle Units: DDDMMSS\nCO,Zero VA: Compass\n", "ST,S,,B,,1.600,30.0000,0.0000\n",
         "SS,P,1.400,100.000,60.0000,-30.0000,10:00:00,TOPO\n", 1000.0, 2086.6025, 0.2},
        // No Zero VA line: from the zenith.
        {"CO,Angle Units: DDDMMSS\n", "ST,S,,B,,1.600,30.0000,0.0000\n",
         "SS,P,1.400,100.000,60.0000,60.0000,10:00:00,TOPO\n", 1000.0, 2086.6025, 100.2},
        // Gons and feet: azimuth 100 + 100 = 200 gons (south); z 50 gons is
        // 45 degrees: HD = SD cos z = 200 / sqrt 2 = 141.4214; north
        // 1000 - 141.4214, elevation 50 + 5 + 141.4214 - 5.
        {"CO,Dist Units: Feet\nCO,Angle Units: Gons\n", "ST,S,,B,,5.000,100.0000,0.0000\n",
         "SS,P,5.000,200.000,100.0000,50.0000,10:00:00,\n", 858.5786, 2000.0, 191.4214},
        // The scale factor shortens the horizontal distance only: a level
        // 1000 on the azimuth 0 lands at 999.6 north of the station.
        {"CO,Dist Scale Correction: ON 0.999600\n", "ST,S,,B,,0.000,0.0000,0.0000\n",
         "SS,P,0.000,1000.000,0.0000,90.0000,10:00:00,\n", 1999.6, 2000.0, 50.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.header) + c.observation);
        Placed placed = PlaceJob(std::string(V2) + "CO,JOB\n" + c.header +
                                 "MP,S,,1000.000,2000.000,50.000,\n" + c.station + c.observation);
        ExpectAt(Find(placed, PlacedKind::Observed, "P"), c.north, c.east, c.elevation);
        const PlacedPoint *s = Find(placed, PlacedKind::Station, "S");
        ExpectAt(s, 1000.0, 2000.0, 50.0);
        EXPECT_EQ(s->Frame, "");
        EXPECT_EQ(Find(placed, PlacedKind::Observed, "P")->Station, "S");
    }
}

// F1 at 90 degrees, 10.000 away, lands 10 east; its F2, 270 on the circle
// and 270 from the zenith, has the signed HD 10.002 sin 270 = -10.002 on the
// azimuth 270: 10.002 east too. One row at their mean, 10.001 east.
TEST(CoordinateEngine, MeansAFaceOneAndFaceTwoPair)
{
    Placed placed = PlaceJob(std::string(V2) + "CO,PAIR\n"
                                               "MP,S,,0.000,0.000,0.000,\n"
                                               "ST,S,,B,,0.000,0.0000,0.0000\n"
                                               "F1,P,0.000,10.000,90.0000,90.0000,10:00:00\n"
                                               "F2,P,0.000,10.002,270.0000,270.0000,10:00:10\n"
                                               "F1,Q,0.000,5.000,0.0000,90.0000,10:01:00\n"
                                               "SS,R,0.000,5.000,180.0000,90.0000,10:01:30,\n"
                                               "F2,Q,0.000,5.000,180.0000,270.0000,10:02:00\n");
    ASSERT_EQ(placed.Points.size(), 6u); // S twice (coordinate, station), P, Q, R, Q
    ExpectAt(Find(placed, PlacedKind::Observed, "P"), 0.0, 10.001, 0.0);
    EXPECT_EQ(placed.Points[2].Name, "P");
    // Q's faces do not follow each other: two rows, both 5 north.
    EXPECT_EQ(placed.Points[3].Name, "Q");
    EXPECT_EQ(placed.Points[5].Name, "Q");
    ExpectAt(&placed.Points[5], 5.0, 0.0, 0.0);
}

// A traverse: B is placed from A (50 east, at A's elevation 10 + 1.5 - 1.5);
// the setup on B stands there, its azimuth field empty: the azimuth from B
// to A is 270, on the circle 90 the orientation is 180, so the reading 180
// looks north: C is 20 north of B.
TEST(CoordinateEngine, StandsASetupOnAnEarlierObservedPoint)
{
    Placed placed = PlaceJob(std::string(V2) + "CO,TRAVERSE\n"
                                               "MP,A,,100.000,100.000,10.000,\n"
                                               "ST,A,,,,1.500,0.0000,0.0000\n"
                                               "SS,B,1.500,50.000,90.0000,90.0000,10:00:00,\n"
                                               "ST,B,,A,,1.500,,90.0000\n"
                                               "SS,C,1.500,20.000,180.0000,90.0000,10:05:00,\n");
    ExpectAt(Find(placed, PlacedKind::Observed, "B"), 100.0, 150.0, 10.0);
    const PlacedPoint *b = Find(placed, PlacedKind::Station, "B");
    ExpectAt(b, 100.0, 150.0, 10.0);
    EXPECT_EQ(b->Backsight, "A");
    EXPECT_NEAR(b->BacksightAzimuth, 270.0, 1e-9);
    ExpectAt(Find(placed, PlacedKind::Observed, "C"), 120.0, 150.0, 10.0);
    EXPECT_EQ(placed.Counts.LocalFrames, 0u);
}

// A setup nothing places starts a local frame at 0,0,0: its points say so.
// Y is 7 north (elevation 0 + 1.5 + 0 - 1.5); the distance-less N1 places
// nothing and is counted.
TEST(CoordinateEngine, StartsALocalFrameAndCountsWhatItCannotPlace)
{
    Placed placed = PlaceJob(std::string(V2) + "CO,LOCAL\n"
                                               "SS,EARLY,1.5,7.000,0.0000,90.0000,11:24:00,\n"
                                               "ST,X,,,,1.500,0.0000,0.0000\n"
                                               "SS,Y,1.5,7.000,0.0000,90.0000,11:24:32,\n"
                                               "SS,N1,1.5,,45.0000,90.0000,11:25:00,\n"
                                               "SS,N2,1.5,3.000,,90.0000,11:25:10,\n"
                                               "UP,U1,,,5.000,1.000,\n");
    const PlacedPoint *x = Find(placed, PlacedKind::Station, "X");
    ExpectAt(x, 0.0, 0.0, 0.0);
    EXPECT_EQ(x->Frame, "X");
    const PlacedPoint *y = Find(placed, PlacedKind::Observed, "Y");
    ExpectAt(y, 7.0, 0.0, 0.0);
    EXPECT_EQ(y->Frame, "X");
    EXPECT_EQ(Find(placed, PlacedKind::Observed, "N1"), nullptr);
    EXPECT_EQ(placed.Counts.WithoutDistance, 1u);
    EXPECT_EQ(placed.Counts.WithoutAngle, 1u);
    EXPECT_EQ(placed.Counts.WithoutSetup, 1u);
    EXPECT_EQ(placed.Counts.WithoutCoordinates, 1u);
    EXPECT_EQ(placed.Counts.LocalFrames, 1u);
    EXPECT_EQ(placed.Counts.Placed, 2u);
    EXPECT_EQ(placed.Counts.Unplaced(), 4u);
}

// The offset measurement looks east, 20 away: its point is 0 north, 20
// east. LEFT=1 is 1 north (Right is south of an eastward line of sight),
// OUT=2 two more east, DOWN=0.5 half a unit down: 1, 22, -0.5.
TEST(CoordinateEngine, PlacesTheOffsetPoint)
{
    Placed placed = PlaceJob(std::string(V2) + "CO,OFFSET\n"
                                               "MP,S,,0.000,0.000,0.000,\n"
                                               "ST,S,,B,,0.000,0.0000,0.0000\n"
                                               "SS,7,0.000,30.000,10.0000,90.0000,09:00:00,TREE\n"
                                               "CO,O/S MSR:7 0.000 20.000 90.0000 90.0000\n"
                                               "CO,OFFSET:LEFT=1.000 OUT=2.000 DOWN=0.500\n");
    const PlacedPoint *p = Find(placed, PlacedKind::Offset, "7");
    ExpectAt(p, 1.0, 22.0, -0.5);
    EXPECT_EQ(p->Code, "TREE");
    EXPECT_EQ(Find(placed, PlacedKind::Observed, "7"), nullptr);
}

// A resection's setup stands on the station coordinates of its block (the
// RE record, 0,0,5), which come after its observations: the backsight A
// (azimuth field empty) is due north, so the orientation is 0 and the
// observation of A lands 100 north at 5 + 0 + 0 - 0.
TEST(CoordinateEngine, StandsAResectionOnItsComputedStation)
{
    Placed placed = PlaceJob(std::string(V2) + "CO,RESECTION\n"
                                               "MP,A,,100.000,0.000,0.000,\n"
                                               "MP,R1,,50.000,50.000,0.000,\n"
                                               "CO,Start resection\n"
                                               "F1,A,0.000,100.000,0.0000,90.0000,08:00:00\n"
                                               "RE,R1,,0.000,0.000,5.000,\n"
                                               "CO,Finish resection\n");
    ASSERT_EQ(placed.Points.size(), 5u);
    EXPECT_EQ(placed.Points[2].Kind, PlacedKind::Station);
    ExpectAt(&placed.Points[2], 0.0, 0.0, 5.0);
    EXPECT_EQ(placed.Points[3].Name, "A");
    ExpectAt(&placed.Points[3], 100.0, 0.0, 5.0);
    EXPECT_EQ(placed.Points[4].Kind, PlacedKind::Resection);
    ExpectAt(&placed.Points[4], 0.0, 0.0, 5.0);
}

TEST(CoordinateEngine, ReadsTheVerticalReferenceFromZeroVa)
{
    EXPECT_EQ(VerticalReferenceOf(""), VerticalReference::Zenith);
    EXPECT_EQ(VerticalReferenceOf("Zenith"), VerticalReference::Zenith);
    EXPECT_EQ(VerticalReferenceOf("Horizontal"), VerticalReference::Horizon);
    EXPECT_EQ(VerticalReferenceOf("compass"), VerticalReference::Horizon);
}
