// The plan view's picture, drawn from placed points as the coordinate engine
// hands them on: its extent, its names, its sight lines and its legend.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "inspect/plan_grid.h"
#include "inspect/plan_svg.h"
#include "support/test_support.h"

using namespace rawbridge::inspect;

namespace {

PlacedPoint At(PlacedKind kind, const std::string &name, double east, double north,
               const std::string &station = "", const std::string &frame = "")
{
    PlacedPoint p;
    p.Kind = kind;
    p.Name = name;
    p.East = east;
    p.North = north;
    p.Station = station;
    p.Frame = frame;
    return p;
}

PlanJob JobOf(const std::vector<PlacedPoint> &points, const std::string &name = "JOB")
{
    PlanJob job;
    job.JobName = name;
    for (const PlacedPoint &p : points)
        job.Points.Place(p);
    job.Counts.Placed = points.size();
    return job;
}

// Points on a square grid, every `step` units from 0 to `size`.
std::vector<PlacedPoint> Grid(double size, double step)
{
    std::vector<PlacedPoint> points;
    for (double e = 0; e <= size; e += step)
        for (double n = 0; n <= size; n += step)
            points.push_back(At(PlacedKind::Coordinate, "", e, n));
    return points;
}

// A fixed sequence of pseudo-random numbers in [0, 1).
class Random {
public:
    double Next()
    {
        FState = FState * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(FState >> 11) / 9007199254740992.0;
    }

private:
    std::uint64_t FState = 42;
};

// xmllint --noout on the picture (scripts/test.sh installs it).
void ExpectWellFormed(const std::string &svg)
{
    if (std::system("command -v xmllint >/dev/null 2>&1") != 0) {
        ADD_FAILURE() << "xmllint is missing: install libxml2-utils (scripts/test.sh does)";
        return;
    }
    rawbridge::test::TempDir dir;
    rawbridge::test::WriteFile(dir.File("plan.svg"), svg);
    EXPECT_EQ(std::system(("xmllint --noout '" + dir.File("plan.svg") + "'").c_str()), 0);
}

std::size_t Occurrences(const std::string &text, const std::string &what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

TEST(PlanExtent, KeepsAnOrdinaryJobWholeAndLeavesFarOutliersOut)
{
    struct Case {
        const char *what;
        std::vector<PlacedPoint> extra;
        PlanExtent expected;
    };
    const Case cases[] = {
        {"a grid alone", {}, {0, 100, 0, 100}},
        {"one mistyped coordinate", {At(PlacedKind::Coordinate, "X", 2e13, 50)}, {0, 100, 0, 100}},
        {"a few far points on all sides",
         {At(PlacedKind::Observed, "A", -1e9, 50), At(PlacedKind::Observed, "B", 50, 7e6),
          At(PlacedKind::Observed, "C", 1e300, -1e300)},
         {0, 100, 0, 100}},
        {"a far point near enough to keep",
         {At(PlacedKind::Observed, "D", 180, 50)},
         {0, 180, 0, 100}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<PlacedPoint> points = Grid(100, 10);
        points.insert(points.end(), c.extra.begin(), c.extra.end());
        std::vector<double> east, north;
        for (const PlacedPoint &p : points) {
            east.push_back(p.East);
            north.push_back(p.North);
        }
        PlanExtent e = RobustExtent(east, north);
        EXPECT_EQ(e.MinEast, c.expected.MinEast);
        EXPECT_EQ(e.MaxEast, c.expected.MaxEast);
        EXPECT_EQ(e.MinNorth, c.expected.MinNorth);
        EXPECT_EQ(e.MaxNorth, c.expected.MaxNorth);
    }
    // No points, or all on one spot: a plan ten units across.
    PlanExtent none = RobustExtent({}, {});
    EXPECT_DOUBLE_EQ(none.MaxEast - none.MinEast, 10.0);
    PlanExtent spot = RobustExtent({5, 5, 5}, {7, 7, 7});
    EXPECT_DOUBLE_EQ(spot.MinEast, 0.0);
    EXPECT_DOUBLE_EQ(spot.MaxNorth, 12.0);
    // A line due east still gets some height.
    PlanExtent line = RobustExtent({0, 50, 100}, {3, 3, 3});
    EXPECT_GT(line.MaxNorth - line.MinNorth, 0.5);
}

// Far points are drawn on the border, counted in the legend, and leave the
// scale bar to the rest of the job.
TEST(PlanSvg, DrawsFarPointsAtTheBorderAndCountsThem)
{
    std::vector<PlacedPoint> points = Grid(100, 10);
    points.push_back(At(PlacedKind::Observed, "FAR", 2e13, 50));
    points.push_back(At(PlacedKind::Observed, "LOW", 50, -1e9));
    PlanJob job = JobOf(points);
    PlanPicture picture = LayOutPlan(job);
    EXPECT_GE(picture.ScaleLength, 10.0);
    EXPECT_LE(picture.ScaleLength, 50.0);
    double x, y;
    picture.Layout.OnBorder(2e13, 50, x, y);
    EXPECT_DOUBLE_EQ(x, picture.Layout.Border.Right);
    EXPECT_NEAR(y, picture.Layout.CentreY, 0.5);
    picture.Layout.OnBorder(50, -1e9, x, y);
    EXPECT_DOUBLE_EQ(y, picture.Layout.Border.Bottom);

    std::string svg = PlanSvg(job);
    EXPECT_NE(svg.find("; 2 outside the view, at its border;"), std::string::npos);
    EXPECT_NE(svg.find(std::string("fill=\"") + OutsideColour), std::string::npos);
    EXPECT_EQ(svg.find(">FAR</text>"), std::string::npos);
    EXPECT_NE(svg.find("2 names left out"), std::string::npos);
    ExpectWellFormed(svg);
}

// A crowd of points: every name placed keeps clear of every other, of the
// scale bar and of the north arrow, inside the frame; every other name is
// counted as left out.
TEST(PlanSvg, NamesNeverOverlapAndTheRestAreCounted)
{
    std::vector<PlacedPoint> points;
    Random random;
    for (int s = 0; s < 30; ++s) {
        std::string station = "ST" + std::to_string(s);
        points.push_back(At(PlacedKind::Station, station, random.Next() * 60, random.Next() * 40));
        for (int i = 0; i < 700; ++i)
            points.push_back(At(PlacedKind::Observed, "P" + std::to_string(s * 1000 + i),
                                random.Next() * 60, random.Next() * 40, station));
    }
    PlanJob job = JobOf(points);
    PlanPicture picture = LayOutPlan(job);
    const std::vector<PlanLabel> &labels = picture.Labels.Labels;
    ASSERT_GT(labels.size(), 50u);
    EXPECT_EQ(labels.size() + picture.Labels.LeftOut, points.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const PixelBox &a = labels[i].Box;
        EXPECT_TRUE(picture.Layout.Frame.Holds(a)) << labels[i].Text;
        EXPECT_FALSE(a.Overlaps(picture.ScaleBar)) << labels[i].Text;
        EXPECT_FALSE(a.Overlaps(picture.NorthArrow)) << labels[i].Text;
        EXPECT_GE(a.Right - a.Left, TextWidth(labels[i].Text, labels[i].FontSize) - 1e-9);
        for (std::size_t j = i + 1; j < labels.size(); ++j)
            ASSERT_FALSE(a.Overlaps(labels[j].Box)) << labels[i].Text << " " << labels[j].Text;
    }
    // Stations are named first.
    EXPECT_TRUE(labels.front().Station);
    std::string svg = PlanSvg(job);
    std::string leftOut = std::to_string(picture.Labels.LeftOut);
    if (leftOut.size() > 3)
        leftOut.insert(leftOut.size() - 3, ",");
    EXPECT_NE(svg.find("; " + leftOut + " names left out where they would overprint others."),
              std::string::npos);
}

// A station on the coordinate point of its name, and a point measured twice,
// are named once and nothing is left out.
TEST(PlanSvg, NamesOneSpotOnce)
{
    PlanJob job = JobOf(
        {At(PlacedKind::Coordinate, "S1", 0, 0), At(PlacedKind::Station, "S1", 0, 0),
         At(PlacedKind::Observed, "P", 30, 0, "S1"), At(PlacedKind::Observed, "P", 30, 0, "S1")});
    PlanPicture picture = LayOutPlan(job);
    ASSERT_EQ(picture.Labels.Labels.size(), 2u);
    EXPECT_EQ(picture.Labels.Labels[0].Text, "S1");
    EXPECT_TRUE(picture.Labels.Labels[0].Station);
    EXPECT_EQ(picture.Labels.Labels[1].Text, "P");
    EXPECT_EQ(picture.Labels.LeftOut, 0u);
}

// Thin lines from each setup to what it observed, under the marks; none
// from a setup that was never placed.
TEST(PlanSvg, SightLinesRunFromEachSetupToItsPoints)
{
    PlanJob job =
        JobOf({At(PlacedKind::Station, "A", 0, 0), At(PlacedKind::Observed, "P", 10, 0, "A"),
               At(PlacedKind::Station, "B", 10, 10), At(PlacedKind::Offset, "Q", 20, 10, "B"),
               At(PlacedKind::Observed, "R", 5, 5, "NOWHERE")});
    PlanLayout L = LayOutPlan(job).Layout;
    std::string svg = PlanSvg(job);
    std::size_t lines = svg.find(std::string("stroke=\"") + SightLineColour);
    ASSERT_NE(lines, std::string::npos);
    std::string d = svg.substr(svg.rfind("<path d=\"", lines));
    d = d.substr(0, d.find('"', 9));
    EXPECT_EQ(d, "<path d=\"M" + Px(L.X(0)) + " " + Px(L.Y(0)) + "L" + Px(L.X(10)) + " " +
                     Px(L.Y(0)) + "M" + Px(L.X(10)) + " " + Px(L.Y(10)) + "L" + Px(L.X(20)) + " " +
                     Px(L.Y(10)));
    EXPECT_LT(lines, svg.find(std::string("stroke=\"") + ObservedPointColour));
    EXPECT_NE(svg.find(std::string("stroke=\"") + OffsetPointColour), std::string::npos);
}

// A backsight runs to the point of its name in the station's frame, a
// coordinate point before an observed one; without one there, it shows
// the direction of its azimuth, dashed.
TEST(PlanSvg, BacksightsRunToTheirPointOrAlongTheirAzimuth)
{
    PlanJob job = JobOf(
        {At(PlacedKind::Coordinate, "BS", 0, 100), At(PlacedKind::Station, "S", 0, 0),
         At(PlacedKind::Observed, "BS", 5, 95, "S"), At(PlacedKind::Station, "L", 0, 0, "", "L")});
    job.Backsights.push_back(PlanBacksight{1, "BS", 0.0, false});
    job.Backsights.push_back(PlanBacksight{3, "BS", M_PI / 2, true});
    PlanLayout L = LayOutPlan(job).Layout;
    std::string svg = PlanSvg(job);
    std::string from = "M" + Px(L.X(0)) + " " + Px(L.Y(0));
    std::string solid = "<path d=\"" + from + "L" + Px(L.X(0)) + " " + Px(L.Y(100)) +
                        "\" fill=\"none\" stroke=\"" + BacksightColour +
                        "\" stroke-width=\"1.2\"/>";
    EXPECT_NE(svg.find(solid), std::string::npos) << svg;
    std::size_t dashed = svg.find("<path d=\"" + from + "l60.0 ");
    ASSERT_NE(dashed, std::string::npos) << svg;
    EXPECT_NE(svg.substr(dashed, 120).find("stroke-dasharray"), std::string::npos);
}

// Names and the job name are escaped, the code page's text made UTF-8:
// the picture stays well-formed XML.
TEST(PlanSvg, EscapesNames)
{
    PlanJob job = JobOf({At(PlacedKind::Station, "<&>\"'", 0, 0),
                         At(PlacedKind::Observed, "caf\xe9\x01", 40, 0, "<&>\"'")},
                        "PLAN <&> \xe9t\xe9");
    std::string svg = PlanSvg(job);
    EXPECT_NE(svg.find(">&lt;&amp;&gt;&quot;&apos;</text>"), std::string::npos);
    EXPECT_NE(svg.find(">caf\xc3\xa9</text>"), std::string::npos);
    EXPECT_NE(svg.find("PLAN &lt;&amp;&gt; \xc3\xa9t\xc3\xa9"), std::string::npos);
    ExpectWellFormed(svg);
}

// However long the job's name and the list of local frames, every line of
// the legend stays inside the picture, which grows to hold them.
TEST(PlanSvg, LegendStaysInsideThePicture)
{
    std::vector<PlacedPoint> points;
    for (int i = 0; i < 40; ++i) {
        std::string setup = "LOCAL-SETUP-NUMBER-" + std::to_string(i);
        points.push_back(At(PlacedKind::Station, setup, 0, 0, "", setup));
        points.push_back(At(PlacedKind::Observed, "P" + std::to_string(i), i, 2, setup, setup));
    }
    PlanJob job = JobOf(points, std::string(400, 'W'));
    job.Counts.WithoutDistance = 5;
    job.Counts.NotFinite = 2;
    PlanPicture picture = LayOutPlan(job);
    const PlanLayout &L = picture.Layout;
    bool localFrames = false;
    for (const LegendItem &item : picture.Legend) {
        double size = LegendFontSize * (item.Bold ? 1.1 : 1.0);
        EXPECT_GE(item.X, 0.0);
        EXPECT_LE(item.X + TextWidth(item.Text, size), L.Width) << item.Text;
        EXPECT_GT(item.Y - TextAscent(size), L.Frame.Bottom) << item.Text;
        EXPECT_LE(item.Y + TextDescent(size), L.Height) << item.Text;
        localFrames = localFrames || item.Text.find("Setups without coordinates (LOCAL-SETUP-"
                                                    "NUMBER-0,") != std::string::npos;
    }
    EXPECT_TRUE(localFrames);
    std::string svg = PlanSvg(job);
    EXPECT_NE(svg.find("and 28 more"), std::string::npos);
    EXPECT_NE(svg.find("5 observations without a distance placed no point"), std::string::npos);
    EXPECT_NE(svg.find("2 results not finite left out"), std::string::npos);
    EXPECT_NE(svg.find("height=\"" + Px(L.Height) + "\""), std::string::npos);
}

// The picture does not grow with the job: marks on the same pixels are
// drawn once and names are capped, so a renderer copes with any job.
TEST(PlanSvg, StaysSmallForAHugeJob)
{
    std::vector<PlacedPoint> points;
    Random random;
    for (int s = 0; s < 300; ++s) {
        std::string station = "S" + std::to_string(s);
        points.push_back(
            At(PlacedKind::Station, station, random.Next() * 1000, random.Next() * 700));
        for (int i = 0; i < 1000; ++i)
            points.push_back(At(PlacedKind::Observed, std::to_string(s * 1000 + i),
                                random.Next() * 1000, random.Next() * 700, station));
    }
    std::string svg = PlanSvg(JobOf(points));
    EXPECT_LT(svg.size(), 12u << 20);
    EXPECT_LT(Occurrences(svg, "<path"), 40u);
    EXPECT_LE(Occurrences(svg, "<text"), MaxPlanLabels + 60);
    EXPECT_NE(svg.find("300,300 points drawn"), std::string::npos);
}

TEST(PlanGrid, RoundLengthsAndNumbers)
{
    EXPECT_DOUBLE_EQ(RoundLengthAtMost(730), 500);
    EXPECT_DOUBLE_EQ(RoundLengthAtMost(0.3), 0.2);
    EXPECT_DOUBLE_EQ(RoundLengthAtMost(100), 100);
    EXPECT_DOUBLE_EQ(RoundLengthAtLeast(730), 1000);
    EXPECT_DOUBLE_EQ(RoundLengthAtLeast(0.3), 0.5);
    EXPECT_DOUBLE_EQ(RoundLengthAtLeast(20), 20);
    EXPECT_EQ(GridNumber(-1e-9, 0.5), "0.0");
    EXPECT_EQ(GridNumber(1234.5, 0.5), "1234.5");
    EXPECT_EQ(GridNumber(-2000, 1000), "-2000");
    EXPECT_EQ(GridNumber(0.02, 0.01), "0.02");
    EXPECT_EQ(LengthText(2000), "2000");
    EXPECT_EQ(LengthText(0.5), "0.5");
    EXPECT_EQ(LengthText(2e299), "2e+299");
    EXPECT_EQ(GridNumber(-3e15, 1e15), "-3e+15");
}

TEST(SvgText, CutsOnCharacterBoundaries)
{
    EXPECT_EQ(FitText("short", 11, 200), "short");
    std::string cut = FitText("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 10, 45);
    EXPECT_EQ(cut, "\xc3\xa9\xc3\xa9\xc3\xa9...");
    EXPECT_LE(TextWidth(cut, 10), 45);
    EXPECT_EQ(XmlText("a<b>&\"c'\x01"), "a&lt;b&gt;&amp;&quot;c&apos;");
}
