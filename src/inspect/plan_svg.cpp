#include "inspect/plan_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "inspect/summary.h"
#include "platform/codepage.h"

namespace rawbridge::inspect {

namespace {

// The picture: the plan inside a margin, the legend in a band below it.
constexpr double PictureWidth = 900.0, PlanHeight = 640.0, LegendHeight = 110.0;
constexpr double Margin = 48.0;

std::string Num(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// 1, 2 or 5 times a power of ten, at most the given length.
double RoundLength(double atMost)
{
    if (!(atMost > 0.0))
        return 1.0;
    double power = std::pow(10.0, std::floor(std::log10(atMost)));
    for (double step : {5.0, 2.0, 1.0})
        if (step * power <= atMost)
            return step * power;
    return power;
}

std::string LengthText(double length)
{
    char buf[32];
    if (length >= 1.0)
        std::snprintf(buf, sizeof buf, "%.0f", length);
    else
        std::snprintf(buf, sizeof buf, "%g", length);
    return buf;
}

bool StationStandsOn(const PlanView &view, const PlanMark &point)
{
    for (const PlanMark &m : view.Marks)
        if (m.Kind == MarkKind::Station && m.Name == point.Name && m.East == point.East &&
            m.North == point.North)
            return true;
    return false;
}

} // namespace

std::string XmlText(std::string_view text)
{
    std::string utf8 = platform::ToUtf8(text);
    std::string out;
    for (char c : utf8) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default:
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t')
                out += c;
        }
    }
    return out;
}

PlanLayout LayOutPlan(const PlanView &view)
{
    PlanLayout layout;
    layout.Width = PictureWidth;
    layout.Height = PlanHeight + LegendHeight;
    double minE = 0.0, maxE = 0.0, minN = 0.0, maxN = 0.0;
    bool any = false;
    for (const PlanMark &m : view.Marks) {
        if (!any) {
            minE = maxE = m.East;
            minN = maxN = m.North;
            any = true;
        }
        minE = std::min(minE, m.East);
        maxE = std::max(maxE, m.East);
        minN = std::min(minN, m.North);
        maxN = std::max(maxN, m.North);
    }
    double spanE = maxE - minE, spanN = maxN - minN;
    double span = std::max(spanE, spanN);
    if (span > 0.0) {
        // A job in one line still gets a plan of some width.
        spanE = std::max(spanE, span * 0.01);
        spanN = std::max(spanN, span * 0.01);
    } else {
        spanE = spanN = 10.0; // one point: a plan ten units across
    }
    double areaW = PictureWidth - 2 * Margin, areaH = PlanHeight - 2 * Margin;
    layout.Scale = std::min(areaW / spanE, areaH / spanN);
    if (!std::isfinite(layout.Scale) || layout.Scale <= 0.0)
        layout.Scale = 1.0;
    layout.CentreEast = (minE + maxE) / 2;
    layout.CentreNorth = (minN + maxN) / 2;
    layout.CentreX = PictureWidth / 2;
    layout.CentreY = PlanHeight / 2;
    return layout;
}

std::string PlanSvg(const PlanView &view)
{
    PlanLayout L = LayOutPlan(view);
    std::string s;
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(L.Width) + "\" height=\"" +
         Num(L.Height) + "\" viewBox=\"0 0 " + Num(L.Width) + " " + Num(L.Height) +
         "\" font-family=\"sans-serif\">\n";
    s += "<title>" + XmlText("Plan view of " + view.JobName) + "</title>\n";
    s += "<rect x=\"0\" y=\"0\" width=\"" + Num(L.Width) + "\" height=\"" + Num(L.Height) +
         "\" fill=\"#ffffff\"/>\n";
    s += "<rect x=\"0.5\" y=\"0.5\" width=\"" + Num(L.Width - 1) + "\" height=\"" +
         Num(PlanHeight - 1) + "\" fill=\"none\" stroke=\"#999999\"/>\n";

    // Backsight rays under the marks: to the point, or a dashed direction.
    double rayLength = std::min(L.Width, PlanHeight) / 6;
    s += "<g stroke=\"#555555\" stroke-width=\"1.2\" fill=\"none\">\n";
    for (const PlanRay &r : view.Rays) {
        double x1 = L.X(r.East), y1 = L.Y(r.North), x2, y2;
        if (r.ToPoint) {
            x2 = L.X(r.EndEast);
            y2 = L.Y(r.EndNorth);
        } else {
            x2 = x1 + (r.EndEast - r.East) * rayLength;
            y2 = y1 - (r.EndNorth - r.North) * rayLength;
        }
        s += "<line x1=\"" + Num(x1) + "\" y1=\"" + Num(y1) + "\" x2=\"" + Num(x2) + "\" y2=\"" +
             Num(y2) + "\"" + (r.ToPoint ? "" : " stroke-dasharray=\"6 4\"") + "><title>" +
             XmlText("backsight " + r.Station + " to " + r.Backsight) + "</title></line>\n";
    }
    s += "</g>\n";

    // Observed points, then coordinate points, then stations on top; then
    // the names, one label for the marks of a kind that fall on one spot.
    struct Label {
        MarkKind Kind;
        double X, Y;
        std::vector<std::string> Names;
    };
    std::vector<Label> labels;
    std::map<std::string, std::size_t> labelAt;
    for (MarkKind kind : {MarkKind::ObservedPoint, MarkKind::CoordinatePoint, MarkKind::Station}) {
        for (const PlanMark &m : view.Marks) {
            if (m.Kind != kind)
                continue;
            double x = L.X(m.East), y = L.Y(m.North);
            std::string fill = m.Local ? "#ffffff" : "";
            switch (kind) {
            case MarkKind::ObservedPoint:
                s += "<circle cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" r=\"4\" fill=\"" +
                     (m.Local ? fill : ObservedPointColour) + "\" stroke=\"" + ObservedPointColour +
                     "\" stroke-width=\"1.5\"/>\n";
                break;
            case MarkKind::CoordinatePoint:
                s += "<rect x=\"" + Num(x - 4.5) + "\" y=\"" + Num(y - 4.5) +
                     "\" width=\"9\" height=\"9\" fill=\"" + CoordinatePointColour + "\"/>\n";
                break;
            case MarkKind::Station:
                s += "<path d=\"M" + Num(x) + " " + Num(y - 8) + " L" + Num(x + 7) + " " +
                     Num(y + 5) + " L" + Num(x - 7) + " " + Num(y + 5) + " Z\" fill=\"" +
                     (m.Local ? fill : StationColour) + "\" stroke=\"" + StationColour +
                     "\" stroke-width=\"2\"/>\n";
                break;
            }
            // A station on a coordinate point of its name is named once.
            if (kind == MarkKind::CoordinatePoint && StationStandsOn(view, m))
                continue;
            // Within a few pixels is one spot: the names would overprint.
            std::string spot = std::to_string(static_cast<int>(kind)) + " " +
                               std::to_string(std::lround(x / 4)) + " " +
                               std::to_string(std::lround(y / 4));
            auto [it, fresh] = labelAt.emplace(spot, labels.size());
            if (fresh)
                labels.push_back(Label{kind, x, y, {}});
            std::vector<std::string> &names = labels[it->second].Names;
            if (std::find(names.begin(), names.end(), m.Name) == names.end())
                names.push_back(m.Name);
        }
    }
    for (const Label &label : labels) {
        std::string text;
        for (const std::string &name : label.Names)
            text += (text.empty() ? "" : ", ") + name;
        bool station = label.Kind == MarkKind::Station;
        s += "<text x=\"" + Num(label.X + 8) + "\" y=\"" + Num(label.Y - 6) + "\" font-size=\"" +
             (station ? "13" : "11") + "\" fill=\"" + (station ? StationColour : "#222222") +
             "\">" + XmlText(text) + "</text>\n";
    }

    // North arrow, top right.
    double ax = L.Width - 40, ay = 30;
    s += "<g fill=\"#222222\" stroke=\"#222222\">\n";
    s += "<path d=\"M" + Num(ax) + " " + Num(ay) + " L" + Num(ax + 8) + " " + Num(ay + 30) + " L" +
         Num(ax) + " " + Num(ay + 24) + " L" + Num(ax - 8) + " " + Num(ay + 30) + " Z\"/>\n";
    s += "<text x=\"" + Num(ax) + "\" y=\"" + Num(ay + 48) +
         "\" font-size=\"15\" text-anchor=\"middle\" stroke=\"none\">N</text>\n</g>\n";

    // Scale bar, bottom left of the plan.
    double length = RoundLength((L.Width - 2 * Margin) / 5 / L.Scale);
    double bx = Margin, by = PlanHeight - 22, bw = length * L.Scale;
    s += "<g stroke=\"#222222\" stroke-width=\"2\">\n";
    s += "<line x1=\"" + Num(bx) + "\" y1=\"" + Num(by) + "\" x2=\"" + Num(bx + bw) + "\" y2=\"" +
         Num(by) + "\"/>\n";
    s += "<line x1=\"" + Num(bx) + "\" y1=\"" + Num(by - 5) + "\" x2=\"" + Num(bx) + "\" y2=\"" +
         Num(by + 5) + "\"/>\n";
    s += "<line x1=\"" + Num(bx + bw) + "\" y1=\"" + Num(by - 5) + "\" x2=\"" + Num(bx + bw) +
         "\" y2=\"" + Num(by + 5) + "\"/>\n</g>\n";
    s += "<text x=\"" + Num(bx + bw / 2) + "\" y=\"" + Num(by - 8) +
         "\" font-size=\"12\" text-anchor=\"middle\" fill=\"#222222\">" + LengthText(length) + " " +
         XmlText(DistanceUnitSymbol(view.DistanceUnit)) + "</text>\n";

    // The legend.
    double ly = PlanHeight + 24;
    s += "<g font-size=\"13\" fill=\"#222222\">\n";
    s += "<text x=\"" + Num(Margin) + "\" y=\"" + Num(ly) + "\" font-weight=\"bold\">" +
         XmlText(view.JobName) + "</text>\n";
    double lx = Margin + 220;
    s += "<path d=\"M" + Num(lx) + " " + Num(ly - 12) + " L" + Num(lx + 6) + " " + Num(ly - 1) +
         " L" + Num(lx - 6) + " " + Num(ly - 1) + " Z\" fill=\"" + StationColour + "\"/>\n";
    s += "<text x=\"" + Num(lx + 12) + "\" y=\"" + Num(ly) + "\">station</text>\n";
    lx += 90;
    s += "<rect x=\"" + Num(lx - 4.5) + "\" y=\"" + Num(ly - 10) +
         "\" width=\"9\" height=\"9\" fill=\"" + CoordinatePointColour + "\"/>\n";
    s += "<text x=\"" + Num(lx + 12) + "\" y=\"" + Num(ly) + "\">coordinate point</text>\n";
    lx += 150;
    s += "<circle cx=\"" + Num(lx) + "\" cy=\"" + Num(ly - 5) + "\" r=\"4\" fill=\"" +
         ObservedPointColour + "\"/>\n";
    s += "<text x=\"" + Num(lx + 12) + "\" y=\"" + Num(ly) + "\">observed point</text>\n";
    lx += 140;
    s += "<line x1=\"" + Num(lx - 8) + "\" y1=\"" + Num(ly - 5) + "\" x2=\"" + Num(lx + 12) +
         "\" y2=\"" + Num(ly - 5) + "\" stroke=\"#555555\" stroke-width=\"1.2\"/>\n";
    s += "<text x=\"" + Num(lx + 18) + "\" y=\"" + Num(ly) + "\">backsight</text>\n";
    s += "<text x=\"" + Num(Margin) + "\" y=\"" + Num(ly + 26) + "\">" +
         XmlText(std::string("Plan view, east to the right and north up; distances in ") +
                 DistanceUnitName(view.DistanceUnit) + ".") +
         "</text>\n";
    if (!view.LocalSetups.empty()) {
        std::string names;
        for (const std::string &n : view.LocalSetups)
            names += (names.empty() ? "" : ", ") + n;
        if (names.size() > 100)
            names = names.substr(0, 97) + "...";
        s += "<text x=\"" + Num(Margin) + "\" y=\"" + Num(ly + 50) + "\">" +
             XmlText("Setups without coordinates (" + names + ") are drawn in a local frame") +
             "</text>\n";
        s +=
            "<text x=\"" + Num(Margin) + "\" y=\"" + Num(ly + 70) + "\">" +
            XmlText("at 0,0 with their own orientation, outlined, with the setups they observed.") +
            "</text>\n";
    }
    s += "</g>\n</svg>\n";
    return s;
}

} // namespace rawbridge::inspect
