/*
 * Lays the plan out and writes it as SVG text. LayOutPlan fits the points to the frame first,
 * because the grid step, the scale bar and the label places all depend on that scale; the legend
 * comes last, and where it ends sets the height of the picture. PlanSvg then writes the parts from
 * back to front, as SVG paints later elements over earlier ones. Both axes share one grid step and
 * one scale.
 */
#include "inspect/plan_svg.h"

#include <algorithm>
#include <cmath>

#include "inspect/plan_grid.h"
#include "inspect/summary.h"

namespace rawbridge::inspect {

namespace {

// The picture: the plan's frame, the east coordinates under it, the north
// ones (turned) left of it, and the legend below.
constexpr double PictureWidth = 900.0;
constexpr double FrameLeft = 30.0, FrameTop = 12.0, FrameRight = 888.0, FrameBottom = 620.0;
constexpr double Padding = 15.0; // between the frame and the points inside the extent
constexpr double GridFontSize = 10.0, LegendTop = FrameBottom + 20.0; // under the east numbers
constexpr double MinGridSpacing = 60.0;                               // pixels between grid lines

// The least spacing of grid lines that keeps their numbers apart.
double GridStepFor(const PlanLayout &L)
{
    // The first try comes from the pixel spacing alone: at 2 pixels to the unit, 60 / 2 asks for a
    // step of at least 30 units.
    double step = RoundLengthAtLeast(MinGridSpacing / L.Scale);
    for (int i = 0; i < 8; ++i) {
        double widest = 0.0;
        double lo = std::min((L.Frame.Left - L.CentreX) / L.Scale + L.CentreEast,
                             (L.CentreY - L.Frame.Bottom) / L.Scale + L.CentreNorth);
        double hi = std::max((L.Frame.Right - L.CentreX) / L.Scale + L.CentreEast,
                             (L.CentreY - L.Frame.Top) / L.Scale + L.CentreNorth);
        // The longest numbers stand at the ends of the axes, where the digits or a minus sign add
        // up; a step beyond each end is measured too, to leave some margin.
        for (double v : {lo, hi, lo - step, hi + step})
            widest = std::max(widest, TextWidth(GridNumber(v, step), GridFontSize));
        // The numbers need 14 pixels between them. The north numbers are turned along their axis,
        // so the same width test serves both axes.
        if (step * L.Scale >= widest + 14.0)
            break;
        // A new step can change how the numbers are written, so the widths are measured again in
        // the next round. Eight rounds at most keep the loop finite.
        step = RoundLengthAtLeast(step * 1.5);
    }
    return step;
}

std::string GridSvg(const PlanLayout &L, double step)
{
    std::string lines, numbers;
    // Lines stand at whole multiples of the step, counted by k: with a step of 50 and a left edge
    // at 1012, ceil(20.24) gives k = 21, so the first line is at 1050.
    double firstE = std::ceil(((L.Frame.Left - L.CentreX) / L.Scale + L.CentreEast) / step);
    double lastE = std::floor(((L.Frame.Right - L.CentreX) / L.Scale + L.CentreEast) / step);
    // At most a hundred lines: far out, a step of one no longer changes k.
    for (int i = 0; i <= 100 && firstE + i <= lastE; ++i) {
        double k = firstE + i;
        double x = L.X(k * step);
        lines += "M" + Px(x) + " " + Px(L.Frame.Top) + "V" + Px(L.Frame.Bottom);
        std::string text = GridNumber(k * step, step);
        double half = TextWidth(text, GridFontSize) / 2;
        // A number that would stick out of the picture is left off, but its line is still drawn.
        if (x - half >= 0.0 && x + half <= PictureWidth)
            numbers += "<text x=\"" + Px(x) + "\" y=\"" + Px(L.Frame.Bottom + 13) +
                       "\" text-anchor=\"middle\">" + XmlEscape(text) + "</text>\n";
    }
    // Pixel y grows downwards while north grows upwards, so the bottom edge of the frame gives the
    // first line and the top edge the last.
    double firstN = std::ceil(((L.CentreY - L.Frame.Bottom) / L.Scale + L.CentreNorth) / step);
    double lastN = std::floor(((L.CentreY - L.Frame.Top) / L.Scale + L.CentreNorth) / step);
    for (int i = 0; i <= 100 && firstN + i <= lastN; ++i) {
        double k = firstN + i;
        double y = L.Y(k * step);
        lines += "M" + Px(L.Frame.Left) + " " + Px(y) + "H" + Px(L.Frame.Right);
        std::string text = GridNumber(k * step, step);
        double half = TextWidth(text, GridFontSize) / 2;
        // The text is turned by 90 degrees, so its width runs along y and half of it must fit
        // above and below the line, within the frame.
        if (y - half >= L.Frame.Top && y + half <= L.Frame.Bottom)
            numbers += "<text x=\"" + Px(L.Frame.Left - 5) + "\" y=\"" + Px(y) +
                       "\" text-anchor=\"middle\" transform=\"rotate(-90 " + Px(L.Frame.Left - 5) +
                       " " + Px(y) + ")\">" + XmlEscape(text) + "</text>\n";
    }
    std::string s;
    // All grid lines go into one path element, which is left out when no line falls inside the
    // frame.
    if (!lines.empty())
        s += "<path d=\"" + lines + "\" fill=\"none\" stroke=\"#e4e4e4\" stroke-width=\"1\"/>\n";
    s += "<g font-size=\"" + Px(GridFontSize) + "\" fill=\"#777777\">\n" + numbers + "</g>\n";
    return s;
}

std::string ScaleBarSvg(const PlanPicture &P, int distanceUnit)
{
    const PixelBox &b = P.ScaleBar;
    // LayOutPlan makes the box 16 pixels wider than the bar or its text, whichever is wider; the 8
    // here is the left half of that margin.
    double x = b.Left + 8, y = b.Bottom - 8, w = P.ScaleLength * P.Layout.Scale;
    std::string s = "<rect x=\"" + Px(b.Left) + "\" y=\"" + Px(b.Top) + "\" width=\"" +
                    Px(b.Right - b.Left) + "\" height=\"" + Px(b.Bottom - b.Top) +
                    "\" fill=\"#ffffff\" fill-opacity=\"0.8\"/>\n";
    s += "<path d=\"M" + Px(x) + " " + Px(y - 5) + "v10M" + Px(x) + " " + Px(y) + "h" + Px(w) +
         "M" + Px(x + w) + " " + Px(y - 5) + "v10\" stroke=\"#444444\" stroke-width=\"2\"/>\n";
    s += "<text x=\"" + Px(x + w / 2) + "\" y=\"" + Px(y - 8) +
         "\" font-size=\"12\" text-anchor=\"middle\" fill=\"#444444\">" +
         XmlEscape(LengthText(P.ScaleLength) + " " + DistanceUnitSymbol(distanceUnit)) +
         "</text>\n";
    return s;
}

std::string NorthArrowSvg(const PixelBox &b)
{
    // The tip is centred 4 pixels under the top of the box. The path runs 8 pixels to either side
    // and 30 down, with a notch in its foot, and the N has its baseline at 50 of the box's 58
    // pixels.
    double ax = (b.Left + b.Right) / 2, ay = b.Top + 4;
    return "<g fill=\"#444444\">\n<path d=\"M" + Px(ax) + " " + Px(ay) + "l8 30-8-6-8 6z\"/>\n" +
           "<text x=\"" + Px(ax) + "\" y=\"" + Px(ay + 46) +
           "\" font-size=\"15\" text-anchor=\"middle\">N</text>\n</g>\n";
}

} // namespace

PlanPicture LayOutPlan(const PlanJob &job)
{
    const std::vector<PlanPoint> &points = job.Points.Points();
    // The extent is worked out from each axis on its own, so the coordinates are copied into two
    // lists, in the order of the points.
    std::vector<double> east, north;
    east.reserve(points.size());
    north.reserve(points.size());
    for (const PlanPoint &p : points) {
        east.push_back(p.East);
        north.push_back(p.North);
    }
    PlanPicture P;
    PixelBox frame{FrameLeft, FrameTop, FrameRight, FrameBottom};
    P.Layout = FitPlan(RobustExtent(east, north), frame, Padding, PictureWidth, FrameBottom);
    // L refers to the layout inside P, so it must not outlive P, and the height set at the end
    // shows through it as well.
    const PlanLayout &L = P.Layout;
    P.GridStep = GridStepFor(L);
    // The bar takes at most a fifth of the drawn area's width: 800 pixels at 2 pixels to the unit
    // give 800 / 5 / 2, a limit of 80 units.
    P.ScaleLength = RoundLengthAtMost((L.Area.Right - L.Area.Left) / 5 / L.Scale);

    std::string scaleText = LengthText(P.ScaleLength) + " " + DistanceUnitSymbol(job.DistanceUnit);
    // A short bar can be narrower than its text, so the wider of the two sets the box. The font
    // size 12 must match the one ScaleBarSvg writes.
    double barWidth = std::max(P.ScaleLength * L.Scale, TextWidth(scaleText, 12.0)) + 16;
    P.ScaleBar = PixelBox{L.Frame.Left + 6, L.Frame.Bottom - 40, L.Frame.Left + 6 + barWidth,
                          L.Frame.Bottom - 6};
    P.NorthArrow =
        PixelBox{L.Frame.Right - 36, L.Frame.Top + 6, L.Frame.Right - 12, L.Frame.Top + 58};
    // Both boxes must be final by now, since the label placement is given them along with the
    // points.
    P.Labels = PlaceLabels(job.Points, L, {P.ScaleBar, P.NorthArrow});

    LegendFacts facts;
    facts.JobName = job.JobName;
    facts.DistanceUnit = job.DistanceUnit;
    facts.GridStep = P.GridStep;
    // One pass finds which kinds of point the job has and how many lie outside the extent. A
    // resection point counts with the coordinate points, and one point with a setup index is
    // enough for the sight line entry.
    for (const PlanPoint &p : points) {
        facts.Stations = facts.Stations || p.Kind == PlacedKind::Station;
        facts.Coordinates = facts.Coordinates || p.Kind == PlacedKind::Coordinate ||
                            p.Kind == PlacedKind::Resection;
        facts.Observed = facts.Observed || p.Kind == PlacedKind::Observed;
        facts.Offsets = facts.Offsets || p.Kind == PlacedKind::Offset;
        facts.SightLines = facts.SightLines || p.From >= 0;
        if (!L.Extent.Contains(p.East, p.North))
            ++facts.Outside;
    }
    facts.Local = !job.Points.LocalFrames().empty();
    facts.Backsights = !job.Backsights.empty();
    facts.Points = points.size();
    facts.LabelsLeftOut = P.Labels.LeftOut;
    facts.WithoutDistance = job.Counts.WithoutDistance;
    facts.NotFinite = job.Counts.NotFinite;
    facts.LocalFrames = job.Points.LocalFrames();
    // The legend's end comes back in bottom; 8 pixels are added below it and the height is rounded
    // up to a whole pixel.
    double bottom = 0.0;
    P.Legend = LayOutLegend(facts, FrameLeft, LegendTop, PictureWidth - 2 * FrameLeft, bottom);
    P.Layout.Height = std::ceil(bottom + 8);
    return P;
}

std::string PlanSvg(const PlanJob &job)
{
    PlanPicture P = LayOutPlan(job);
    const PlanLayout &L = P.Layout;
    std::string s;
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Px(L.Width) + "\" height=\"" +
         Px(L.Height) + "\" viewBox=\"0 0 " + Px(L.Width) + " " + Px(L.Height) +
         "\" font-family=\"sans-serif\">\n";
    // The job name goes through XmlText, which makes it UTF-8 before escaping; text that is UTF-8
    // already takes XmlEscape instead.
    s += "<title>" + XmlText("Plan view of " + job.JobName) + "</title>\n";
    s += "<rect x=\"0\" y=\"0\" width=\"" + Px(L.Width) + "\" height=\"" + Px(L.Height) +
         "\" fill=\"#ffffff\"/>\n";
    s += GridSvg(L, P.GridStep);
    s += "<rect x=\"" + Px(L.Frame.Left) + "\" y=\"" + Px(L.Frame.Top) + "\" width=\"" +
         Px(L.Frame.Right - L.Frame.Left) + "\" height=\"" + Px(L.Frame.Bottom - L.Frame.Top) +
         "\" fill=\"none\" stroke=\"#999999\"/>\n";
    s += LinesSvg(job, L);
    s += MarksSvg(job.Points, L);

    // Names are sorted into two groups so that the font size is written once for each, and station
    // names come last, over the other names.
    std::string stations, others;
    for (const PlanLabel &label : P.Labels.Labels)
        (label.Station ? stations : others) += "<text x=\"" + Px(label.X) + "\" y=\"" +
                                               Px(label.Y) + "\">" + XmlEscape(label.Text) +
                                               "</text>\n";
    s += "<g font-size=\"" + Px(PointFontSize) + "\" fill=\"#000000\">\n" + others + "</g>\n";
    s += "<g font-size=\"" + Px(StationFontSize) + "\" fill=\"#000000\">\n" + stations + "</g>\n";

    // The scale bar's box is white and partly see-through, so it has to follow the marks and names
    // to dim what lies under it.
    s += ScaleBarSvg(P, job.DistanceUnit);
    s += NorthArrowSvg(P.NorthArrow);
    s += LegendSvg(P.Legend);
    s += "</svg>\n";
    return s;
}

} // namespace rawbridge::inspect
