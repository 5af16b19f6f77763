/*
 * Works out the ground extent from the bulk of the points and fits it to the picture with one
 * scale. RobustExtent trims each axis, builds a fence around what is left and takes the reach of
 * the points inside it; FitPlan turns that extent into a layout, whose OnBorder gives the place
 * for points beyond it.
 */
#include "inspect/plan_extent.h"

#include <algorithm>
#include <cmath>

namespace rawbridge::inspect {

namespace {

struct Range {
    double Low = 0.0, High = 0.0;
};

// The trimmed low and high values of one axis.
Range TrimmedRange(std::vector<double> v)
{
    std::size_t n = v.size();
    // 9 points trim none, 10 to 199 one at each end, 250 two. The list must not be empty.
    std::size_t trim = n < 10 ? 0 : std::max<std::size_t>(1, n / 100);
    Range r;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(trim), v.end());
    r.Low = v[trim];
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n - 1 - trim), v.end());
    r.High = v[n - 1 - trim];
    return r;
}

// How far the points within the fence reach.
Range Reach(const std::vector<double> &v, double low, double high)
{
    // Starts inverted, so that the points inside the fence pull both ends into place.
    Range r{high, low};
    for (double x : v)
        if (x >= low && x <= high) {
            r.Low = std::min(r.Low, x);
            r.High = std::max(r.High, x);
        }
    return r;
}

} // namespace

PlanExtent RobustExtent(const std::vector<double> &east, const std::vector<double> &north)
{
    PlanExtent extent;
    if (east.empty() || east.size() != north.size())
        return extent;
    Range e = TrimmedRange(east), n = TrimmedRange(north);
    // One width serves both axes: trimmed spans of 100 east and 20 north widen both by 100, so a
    // narrow job keeps points somewhat off its line.
    double widen = std::max(e.High - e.Low, n.High - n.Low);
    if (!(widen > 0.0) || !std::isfinite(widen))
        widen = 5.0;
    Range reachE = Reach(east, e.Low - widen, e.High + widen);
    Range reachN = Reach(north, n.Low - widen, n.High + widen);
    extent.MinEast = reachE.Low;
    extent.MaxEast = reachE.High;
    extent.MinNorth = reachN.Low;
    extent.MaxNorth = reachN.High;
    // Points all on one spot (or one line) still get a plan of some size.
    double span = std::max(extent.MaxEast - extent.MinEast, extent.MaxNorth - extent.MinNorth);
    double least = span > 0.0 ? span * 0.01 : 10.0;
    auto atLeast = [least](double &lo, double &hi) {
        if (hi - lo < least) {
            double mid = lo / 2 + hi / 2;
            lo = mid - least / 2;
            hi = mid + least / 2;
        }
    };
    atLeast(extent.MinEast, extent.MaxEast);
    atLeast(extent.MinNorth, extent.MaxNorth);
    return extent;
}

PlanLayout FitPlan(const PlanExtent &extent, const PixelBox &frame, double padding, double width,
                   double height)
{
    PlanLayout L;
    L.Width = width;
    L.Height = height;
    L.Frame = frame;
    L.Area = PixelBox{frame.Left + padding, frame.Top + padding, frame.Right - padding,
                      frame.Bottom - padding};
    double inset = padding / 3;
    L.Border =
        PixelBox{frame.Left + inset, frame.Top + inset, frame.Right - inset, frame.Bottom - inset};
    L.Extent = extent;
    double spanE = extent.MaxEast - extent.MinEast, spanN = extent.MaxNorth - extent.MinNorth;
    // The smaller ratio lets both spans fit: an area of 600 by 400 pixels over 100 by 100 units
    // gives min(6, 4) = 4.
    L.Scale = std::min((L.Area.Right - L.Area.Left) / spanE, (L.Area.Bottom - L.Area.Top) / spanN);
    if (!std::isfinite(L.Scale) || L.Scale <= 0.0)
        L.Scale = 1.0;
    L.CentreEast = extent.MinEast / 2 + extent.MaxEast / 2;
    L.CentreNorth = extent.MinNorth / 2 + extent.MaxNorth / 2;
    L.CentreX = (L.Area.Left + L.Area.Right) / 2;
    L.CentreY = (L.Area.Top + L.Area.Bottom) / 2;
    return L;
}

void PlanLayout::OnBorder(double east, double north, double &x, double &y) const
{
    // Scaled down first: a coordinate far out of range would overflow.
    double de = east - CentreEast, dn = north - CentreNorth;
    double big = std::max(std::fabs(de), std::fabs(dn));
    double dx = big > 0.0 ? de / big : 0.0, dy = big > 0.0 ? -dn / big : 0.0;
    double halfW = (Border.Right - Border.Left) / 2, halfH = (Border.Bottom - Border.Top) / 2;
    // The nearer edge decides t. With halves of 300 and 200, a point 1000 east and 500 north has
    // dx 1, dy -0.5 and t = min(300, 400) = 300, so it lands 300 right and 150 up.
    double t = std::min(dx != 0.0 ? halfW / std::fabs(dx) : HUGE_VAL,
                        dy != 0.0 ? halfH / std::fabs(dy) : HUGE_VAL);
    // At the centre itself both are infinite, and the point stays there.
    if (!std::isfinite(t))
        t = 0.0;
    x = std::clamp(CentreX + dx * t, Border.Left, Border.Right);
    y = std::clamp(CentreY + dy * t, Border.Top, Border.Bottom);
}

} // namespace rawbridge::inspect
