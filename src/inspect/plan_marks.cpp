/*
 * Gathers a plan's points and lines into a handful of SVG path elements. LinesSvg draws the sight
 * lines and then has BacksightsSvg add the backsights; MarksSvg sorts each point into a path by
 * layer and by whether its frame is local, with one more path for points outside the extent.
 * Coordinates become pixels through the layout, and coarse pixel cells decide whether a mark or
 * sight line repeats one already drawn. SVG paints in document order, so the order in which the
 * strings are joined decides what lies on top.
 */
#include "inspect/plan_marks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace rawbridge::inspect {

namespace {

// Two marks closer than this many pixels are drawn as one.
constexpr double Cell = 2.0;

// A path's data, written fast: a million points are a million appends.
class PathData {
public:
    // snprintf returns the length the text would have had, so the count is capped at the 95
    // characters that the buffer can hold; on an error it is negative and nothing is appended.
    template <typename... A> void Add(const char *format, A... args)
    {
        char buf[96];
        int n = std::snprintf(buf, sizeof buf, format, args...);
        if (n > 0)
            FText.append(buf, std::min(static_cast<std::size_t>(n), sizeof buf - 1));
    }
    bool Empty() const { return FText.empty(); }
    const std::string &Text() const { return FText; }

private:
    std::string FText;
};

// One bit per cell of the picture: whether a mark of a layer is there.
class CellSet {
public:
    // The spare columns and rows give marks on the right and bottom edges a cell of their own: at
    // a width of 800 there are 402 columns, and x = 800 falls in column 400.
    explicit CellSet(const PlanLayout &layout)
        : FColumns(static_cast<std::size_t>(layout.Width / Cell) + 2),
          FBits(FColumns * (static_cast<std::size_t>(layout.Height / Cell) + 2))
    {
    }
    // True the first time a cell is asked for.
    bool Fresh(double x, double y)
    {
        // Negative positions are raised to zero first, because converting a negative double to an
        // unsigned type is undefined.
        std::size_t i = static_cast<std::size_t>(std::max(0.0, y / Cell)) * FColumns +
                        static_cast<std::size_t>(std::max(0.0, x / Cell));
        // A position past the last cell counts as taken, so its mark is not drawn.
        if (i >= FBits.size() || FBits[i])
            return false;
        FBits[i] = true;
        return true;
    }

private:
    std::size_t FColumns;
    std::vector<bool> FBits;
};

// Packs a cell's column and row into 16 bits each, so that two keys fit in one 64-bit value. For x
// = 100 and y = 50 the cell is column 50, row 25, and the key is 50 * 65536 + 25.
std::uint64_t CellKey(double x, double y)
{
    return (static_cast<std::uint64_t>(std::max(0.0, x / Cell)) & 0xffff) << 16 |
           (static_cast<std::uint64_t>(std::max(0.0, y / Cell)) & 0xffff);
}

// The values are used as indexes in MarksSvg, two slots to a layer, so LayerCount must stay last.
enum Layer { ObservedLayer, OffsetLayer, CoordinateLayer, StationLayer, LayerCount };

Layer LayerOf(PlacedKind kind)
{
    switch (kind) {
    case PlacedKind::Station: return StationLayer;
    case PlacedKind::Coordinate:
    case PlacedKind::Resection: return CoordinateLayer;
    case PlacedKind::Offset: return OffsetLayer;
    default: return ObservedLayer;
    }
}

// Each shape starts off the point so that it ends up around it: the triangle runs from 8 pixels
// above to 5 below, and the square reaches 4.5 to each side. A dot has no size here; the stroke
// width in LayerSvg gives it one.
void AddMark(PathData &d, Layer layer, double x, double y)
{
    switch (layer) {
    case StationLayer: d.Add("M%.1f %.1fl7 13h-14z", x, y - 8); break;
    case CoordinateLayer: d.Add("M%.1f %.1fh9v9h-9z", x - 4.5, y - 4.5); break;
    default: d.Add("M%.1f %.1fh0", x, y); break;
    }
}

const char *ColourOf(Layer layer)
{
    switch (layer) {
    case StationLayer: return StationColour;
    case CoordinateLayer: return CoordinatePointColour;
    case OffsetLayer: return OffsetPointColour;
    default: return ObservedPointColour;
    }
}

// One layer's marks: filled, or outlined for a local frame. Dots are round
// caps of zero-length lines, which every SVG renderer draws.
std::string LayerSvg(Layer layer, bool local, const PathData &d)
{
    if (d.Empty())
        return "";
    std::string colour = ColourOf(layer);
    if (layer == ObservedLayer || layer == OffsetLayer) {
        double width = layer == ObservedLayer ? 8.0 : 7.0;
        std::string s = "<path d=\"" + d.Text() + "\" fill=\"none\" stroke=\"" + colour +
                        "\" stroke-width=\"" + std::to_string(static_cast<int>(width)) +
                        "\" stroke-linecap=\"round\"/>\n";
        // A second, narrower white dot on the first leaves a ring: 4 pixels on 8 leave 2 all
        // round.
        if (local)
            s += "<path d=\"" + d.Text() +
                 "\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"4\" "
                 "stroke-linecap=\"round\"/>\n";
        return s;
    }
    return "<path d=\"" + d.Text() + "\" fill=\"" + (local ? "#ffffff" : colour) + "\" stroke=\"" +
           colour + "\" stroke-width=\"" + (local ? "2" : "1") + "\" stroke-linejoin=\"round\"/>\n";
}

// Backsights: to the point of the name in the station's frame (coordinate
// points before setups before observed points, the last of them placed),
// else along the azimuth.
std::string BacksightsSvg(const PlanJob &job, const PlanLayout &layout)
{
    if (job.Backsights.empty())
        return "";
    const std::vector<PlanPoint> &points = job.Points.Points();
    struct Candidate {
        std::int32_t Frame = 0, Index = -1;
        int Rank = 0;
    };
    // Lower is better. The two passes below also use it to tell observed and offset points, rank
    // 2, from the rest.
    auto rank = [](PlacedKind k) {
        return k == PlacedKind::Coordinate || k == PlacedKind::Resection ? 0
               : k == PlacedKind::Station                                ? 1
                                                                         : 2;
    };
    // The best point of each target name in each frame.
    std::unordered_map<std::string_view, std::vector<Candidate>> targets;
    // Only names that some backsight aims at are entered, so offer can drop every other point
    // after one look-up.
    for (const PlanBacksight &b : job.Backsights)
        targets.emplace(b.Target, std::vector<Candidate>{});
    auto offer = [&](std::size_t i) {
        auto it = targets.find(job.Points.Name(points[i]));
        if (it == targets.end())
            return;
        const PlanPoint &p = points[i];
        Candidate offered{p.Frame, static_cast<std::int32_t>(i), rank(p.Kind)};
        for (Candidate &c : it->second)
            if (c.Frame == p.Frame) {
                // Equal rank replaces, so the last one placed wins. A setup at index 3 gives way
                // to a coordinate point at 7, which a setup at 9 then can't displace.
                if (offered.Rank <= c.Rank)
                    c = offered;
                return;
            }
        it->second.push_back(offered);
    };
    // Only a point in the station's own frame will do, since coordinates of different frames can't
    // be compared.
    auto best = [&](const PlanBacksight &b) -> const PlanPoint * {
        const PlanPoint &station = points[static_cast<std::size_t>(b.Station)];
        for (const Candidate &c : targets[b.Target])
            if (c.Frame == station.Frame)
                return &points[static_cast<std::size_t>(c.Index)];
        return nullptr;
    };
    // Observed points are many and seldom backsights: looked at only when
    // some backsight found no coordinate point or setup of its name.
    for (std::size_t i = 0; i < points.size(); ++i)
        if (rank(points[i].Kind) < 2)
            offer(i);
    bool found = true;
    for (const PlanBacksight &b : job.Backsights)
        found = found && (b.Station < 0 || best(b));
    // This pass offers rank 2 only, so it fills gaps but never replaces a coordinate point or
    // setup found in the first.
    if (!found)
        for (std::size_t i = 0; i < points.size(); ++i)
            if (rank(points[i].Kind) == 2)
                offer(i);

    PathData toPoint, direction;
    const double rayLength = 60.0;
    for (const PlanBacksight &b : job.Backsights) {
        if (b.Station < 0 || static_cast<std::size_t>(b.Station) >= points.size())
            continue;
        const PlanPoint &station = points[static_cast<std::size_t>(b.Station)];
        const PlanPoint *end = best(b);
        // A target at the station's own position, which may be the station itself, would give a
        // line of no length; dropping it lets the azimuth be used.
        if (end && end->East == station.East && end->North == station.North)
            end = nullptr;
        double x1, y1, x2, y2;
        DrawnAt(layout, station, x1, y1);
        if (end) {
            DrawnAt(layout, *end, x2, y2);
            toPoint.Add("M%.1f %.1fL%.1f %.1f", x1, y1, x2, y2);
        } else if (b.HasAzimuth) {
            // The azimuth is in radians, clockwise from north, and y grows downwards in SVG, hence
            // the minus: 0 gives a ray of (0, -60), straight up, and a quarter turn gives (60, 0),
            // to the right.
            direction.Add("M%.1f %.1fl%.1f %.1f", x1, y1, std::sin(b.Azimuth) * rayLength,
                          -std::cos(b.Azimuth) * rayLength);
        }
    }
    std::string s;
    if (!toPoint.Empty())
        s += "<path d=\"" + toPoint.Text() + "\" fill=\"none\" stroke=\"" + BacksightColour +
             "\" stroke-width=\"1.2\"/>\n";
    if (!direction.Empty())
        s += "<path d=\"" + direction.Text() + "\" fill=\"none\" stroke=\"" + BacksightColour +
             "\" stroke-width=\"1.2\" stroke-dasharray=\"6 4\"/>\n";
    return s;
}

} // namespace

void DrawnAt(const PlanLayout &layout, const PlanPoint &p, double &x, double &y)
{
    if (layout.Extent.Contains(p.East, p.North)) {
        x = layout.X(p.East);
        y = layout.Y(p.North);
    } else {
        layout.OnBorder(p.East, p.North, x, y);
    }
}

std::string LinesSvg(const PlanJob &job, const PlanLayout &layout)
{
    const std::vector<PlanPoint> &points = job.Points.Points();
    PathData sights;
    std::unordered_set<std::uint64_t> seen;
    for (const PlanPoint &p : points) {
        // A negative From means no known setup, so there is nothing to draw a line from.
        if (p.From < 0)
            continue;
        const PlanPoint &from = points[static_cast<std::size_t>(p.From)];
        bool in = layout.Extent.Contains(p.East, p.North);
        bool fromIn = layout.Extent.Contains(from.East, from.North);
        // With both ends outside, the line would only join two places on the border and show no
        // real sight.
        if (!in && !fromIn)
            continue;
        double x1, y1, x2, y2;
        DrawnAt(layout, from, x1, y1);
        DrawnAt(layout, p, x2, y2);
        // The key holds the start cell in its upper half and the end cell in its lower half, so a
        // sight from A to B and one from B to A are both drawn.
        if (!seen.insert(CellKey(x1, y1) << 32 | CellKey(x2, y2)).second)
            continue;
        sights.Add("M%.1f %.1fL%.1f %.1f", x1, y1, x2, y2);
    }
    std::string s;
    if (!sights.Empty()) {
        s += "<path d=\"" + sights.Text() + "\" fill=\"none\" stroke=\"" + SightLineColour +
             "\" stroke-width=\"0.6\"/>\n";
    }

    return s + BacksightsSvg(job, layout);
}

std::string MarksSvg(const PlanPoints &points, const PlanLayout &layout)
{
    // Nine slots: an even index holds a layer's filled marks, the odd one after it those in local
    // frames, and the last the points outside. A local coordinate point goes to 2 * 2 + 1 = 5.
    std::vector<CellSet> cells(2 * LayerCount + 1, CellSet(layout));
    std::vector<PathData> paths(2 * LayerCount + 1);
    const std::size_t outside = 2 * LayerCount;
    for (const PlanPoint &p : points.Points()) {
        Layer layer = LayerOf(p.Kind);
        double x, y;
        if (layout.Extent.Contains(p.East, p.North)) {
            x = layout.X(p.East);
            y = layout.Y(p.North);
            std::size_t i = static_cast<std::size_t>(layer) * 2 + (p.Local() ? 1 : 0);
            if (cells[i].Fresh(x, y))
                AddMark(paths[i], layer, x, y);
        } else {
            layout.OnBorder(p.East, p.North, x, y);
            // Points of every kind share this slot, so many far points that meet at one border
            // cell leave a single diamond.
            if (cells[outside].Fresh(x, y))
                paths[outside].Add("M%.1f %.1fl5 5-5 5-5-5z", x, y - 5);
        }
    }
    std::string s;
    // This is the painting order: later layers cover earlier ones, and the diamonds for outside
    // points come last, over them all.
    for (Layer layer : {ObservedLayer, OffsetLayer, CoordinateLayer, StationLayer})
        for (bool local : {false, true})
            s += LayerSvg(layer, local, paths[static_cast<std::size_t>(layer) * 2 + local]);
    if (!paths[outside].Empty())
        s += "<path d=\"" + paths[outside].Text() + "\" fill=\"" + OutsideColour +
             "\" stroke=\"#7a3a00\" stroke-width=\"1\"/>\n";
    return s;
}

} // namespace rawbridge::inspect
