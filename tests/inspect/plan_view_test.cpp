// The plan view's geometry: where setups and observed points land, as the
// plan takes them from the coordinate engine.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "inspect/plan_svg.h"
#include "inspect/plan_view.h"
#include "util/lines.h"

using namespace rawbridge::inspect;

namespace {

PlanJob ViewOf(const std::string &raw)
{
    return PlanOfLines(rawbridge::TextLines(raw).Lines());
}

const PlanPoint *Find(const PlanJob &view, PlacedKind kind, const std::string &name)
{
    for (const PlanPoint &p : view.Points.Points())
        if (p.Kind == kind && view.Points.Name(p) == name)
            return &p;
    return nullptr;
}

} // namespace

// One station at 100,200 (east, north) looking at a point 30 units away on
// the azimuth 60 degrees, in each angle unit and both vertical references.
TEST(PlanView, PlacesObservedPointsInEachAngleUnit)
{
    struct Case {
        const char *units, *zeroVa, *azimuth, *circle, *ha, *va;
    };
    const Case cases[] = {
        {"DDDMMSS", "Zenith", "40.0000", "10.0000", "30.0000", "90.0000"},
        {"Gons", "Zenith", "50.0000", "10.0000", "26.6667", "100.0000"},
        {"Mils", "Zenith", "800.000", "0.000", "266.6667", "1600.000"},
        {"DDDMMSS", "Horizontal", "0.0000", "0.0000", "60.0000", "0.0000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.units) + " " + c.zeroVa);
        std::string raw = std::string("CO,Nikon RAW data format V2.00\nCO,JOB\nCO,Angle Units: ") +
                          c.units + "\nCO,Zero VA: " + c.zeroVa +
                          "\nMP,S,,200.000,100.000,0.000,\nST,S,,,,1.5," + c.azimuth + "," +
                          c.circle + "\nSS,P,1.5,30.000," + c.ha + "," + c.va + ",10:00:00,\n";
        PlanJob view = ViewOf(raw);
        const PlanPoint *p = Find(view, PlacedKind::Observed, "P");
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(p->East, 100.0 + 30.0 * std::sin(60.0 * M_PI / 180.0), 0.01);
        EXPECT_NEAR(p->North, 200.0 + 30.0 * std::cos(60.0 * M_PI / 180.0), 0.01);
        EXPECT_FALSE(p->Local());
        EXPECT_TRUE(view.Points.LocalFrames().empty());
    }
}

// A second setup on a point the first one observed stands there; a setup
// nobody placed is drawn in a local frame, and its points with it.
TEST(PlanView, PlacesSetupsByTraverseOrInALocalFrame)
{
    PlanJob view = ViewOf("CO,Nikon RAW data format V2.00\nCO,JOB\n"
                          "MP,A,,0.000,0.000,0.000,\n"
                          "ST,A,,,,1.5,0.0000,0.0000\n"
                          "SS,B,1.5,10.000,90.0000,90.0000,10:00:00,\n"
                          "ST,B,,A,,1.5,270.0000,0.0000\n"
                          "SS,C,1.5,5.000,90.0000,90.0000,10:05:00,\n"
                          "ST,X,,,,1.5,0.0000,0.0000\n"
                          "SS,Y,1.5,7.000,0.0000,90.0000,10:10:00,\n");
    const PlanPoint *b = Find(view, PlacedKind::Station, "B");
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(b->East, 10.0, 1e-9);
    EXPECT_NEAR(b->North, 0.0, 1e-9);
    // From B the backsight to A is west (azimuth 270 on circle 0): the
    // reading 90 looks north.
    const PlanPoint *c = Find(view, PlacedKind::Observed, "C");
    ASSERT_NE(c, nullptr);
    EXPECT_NEAR(c->East, 10.0, 1e-9);
    EXPECT_NEAR(c->North, 5.0, 1e-9);
    // B's backsight is A, and its sight line starts at B.
    ASSERT_EQ(view.Backsights.size(), 1u);
    EXPECT_EQ(view.Backsights[0].Target, "A");
    EXPECT_EQ(&view.Points.Points()[static_cast<std::size_t>(view.Backsights[0].Station)], b);
    EXPECT_EQ(&view.Points.Points()[static_cast<std::size_t>(c->From)], b);

    EXPECT_EQ(view.Points.LocalFrames(), std::vector<std::string>{"X"});
    const PlanPoint *y = Find(view, PlacedKind::Observed, "Y");
    ASSERT_NE(y, nullptr);
    EXPECT_TRUE(y->Local());
    EXPECT_NEAR(y->North, 7.0, 1e-9);
}

TEST(PlanView, LayoutKeepsNorthUpAndOnePlanForOnePoint)
{
    PlanJob view = ViewOf("CO,Nikon RAW data format V2.00\nCO,JOB\nMP,A,,5.000,3.000,0.000,\n");
    PlanLayout layout = LayOutPlan(view).Layout;
    EXPECT_TRUE(std::isfinite(layout.Scale));
    EXPECT_GT(layout.Scale, 0.0);
    EXPECT_LT(layout.Y(6.0), layout.Y(5.0));          // north is up
    EXPECT_GT(layout.X(4.0), layout.X(3.0));          // east is right
    EXPECT_NEAR(layout.X(3.0), layout.CentreX, 1e-9); // the point in the middle
}
