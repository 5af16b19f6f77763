#include "inspect/plan_labels.h"

#include <functional>
#include <string_view>
#include <unordered_set>

#include "inspect/label_placer.h"
#include "inspect/svg_text.h"
#include "platform/codepage.h"

namespace rawbridge::inspect {

namespace {

constexpr double MaxLabelWidth = 160.0;
// A label's anchor cell: points within it with the same name share one
// label (a station on the coordinate point of its name, a point measured
// twice).
constexpr double SpotSize = 4.0;
// A cell of the plan where this many names in a row found no room is full:
// later names there are left out untried, which keeps a dense job linear.
constexpr double CrowdSize = 16.0;
constexpr int CrowdedAfter = 8;

int Rank(PlacedKind kind)
{
    switch (kind) {
    case PlacedKind::Station: return 0;
    case PlacedKind::Coordinate:
    case PlacedKind::Resection: return 1;
    default: return 2;
    }
}

double MarkRadius(PlacedKind kind)
{
    switch (kind) {
    case PlacedKind::Station: return 8.0;
    case PlacedKind::Coordinate:
    case PlacedKind::Resection: return 5.0;
    default: return 4.0;
    }
}

class Grid {
public:
    Grid(const PlanLayout &layout, double cell)
        : FCell(cell), FColumns(static_cast<std::size_t>(layout.Width / cell) + 1),
          FCells(FColumns * (static_cast<std::size_t>(layout.Height / cell) + 1))
    {
    }
    std::size_t At(double x, double y) const
    {
        return static_cast<std::size_t>(y / FCell) * FColumns + static_cast<std::size_t>(x / FCell);
    }
    int &operator[](std::size_t i) { return FCells[i]; }

private:
    double FCell;
    std::size_t FColumns;
    std::vector<int> FCells;
};

// A label's name at its anchor cell; the name is a view of the plan's names.
struct SpotName {
    std::size_t Spot;
    std::string_view Name;
    bool operator==(const SpotName &) const = default;
};

struct SpotNameHash {
    std::size_t operator()(const SpotName &s) const
    {
        return std::hash<std::string_view>{}(s.Name) ^ s.Spot * 0x9e3779b97f4a7c15ULL;
    }
};

} // namespace

PlanLabels PlaceLabels(const PlanPoints &points, const PlanLayout &layout,
                       const std::vector<PixelBox> &reserved)
{
    PlanLabels out;
    PixelBox bounds{layout.Frame.Left + 2, layout.Frame.Top + 2, layout.Frame.Right - 2,
                    layout.Frame.Bottom - 2};
    LabelPlacer placer(bounds);
    for (const PixelBox &box : reserved)
        placer.Place(box);
    Grid spots(layout, SpotSize), crowd(layout, CrowdSize);
    std::unordered_set<SpotName, SpotNameHash> named; // of each label placed

    for (int rank = 0; rank < 3; ++rank) {
        for (const PlanPoint &p : points.Points()) {
            if (Rank(p.Kind) != rank)
                continue;
            std::string_view name = points.Name(p);
            if (name.empty())
                continue;
            if (!layout.Extent.Contains(p.East, p.North)) {
                ++out.LeftOut;
                continue;
            }
            double x = layout.X(p.East), y = layout.Y(p.North);
            std::size_t spot = spots.At(x, y);
            if (spots[spot] && named.count(SpotName{spot, name}))
                continue;
            int &tries = crowd[crowd.At(x, y)];
            if (out.Labels.size() >= MaxPlanLabels || tries >= CrowdedAfter) {
                ++out.LeftOut;
                continue;
            }
            PlanLabel label;
            label.Station = p.Kind == PlacedKind::Station;
            label.FontSize = label.Station ? StationFontSize : PointFontSize;
            label.Text = FitText(platform::ToUtf8(name), label.FontSize, MaxLabelWidth);
            double w = TextWidth(label.Text, label.FontSize);
            double h = TextAscent(label.FontSize) + TextDescent(label.FontSize);
            double r = MarkRadius(p.Kind), gap = 1.0;
            // Right above, right below, left above, left below, above, below.
            const double lefts[] = {x + r + gap,     x + r + gap, x - r - gap - w,
                                    x - r - gap - w, x - w / 2,   x - w / 2};
            const double tops[] = {y - gap - h, y + gap,         y - gap - h,
                                   y + gap,     y - r - gap - h, y + r + gap};
            bool placed = false;
            for (int i = 0; i < 6 && !placed; ++i) {
                PixelBox box{lefts[i], tops[i], lefts[i] + w, tops[i] + h};
                if (placer.Place(box)) {
                    label.Box = box;
                    label.X = box.Left;
                    label.Y = box.Top + TextAscent(label.FontSize);
                    placed = true;
                }
            }
            if (!placed) {
                ++tries;
                ++out.LeftOut;
                continue;
            }
            tries = 0;
            spots[spot] = 1;
            named.insert(SpotName{spot, name});
            out.Labels.push_back(std::move(label));
        }
    }
    return out;
}

} // namespace rawbridge::inspect
