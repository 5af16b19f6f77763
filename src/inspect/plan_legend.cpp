/*
 * Turns the facts about a drawn plan into placed items and then into SVG. LayOutLegend feeds keys
 * and sentences to a Rows object, which keeps a pen position, breaks rows and collects the items;
 * it also reports where the legend ends. LegendSvg then writes the items without moving anything,
 * so all decisions on position and wrapping are made in the first step. A key becomes two items, a
 * symbol and its words, while running text becomes one item per line.
 */
#include "inspect/plan_legend.h"

#include "inspect/plan_grid.h"
#include "inspect/plan_marks.h"
#include "inspect/summary.h"
#include "inspect/svg_text.h"
#include "platform/codepage.h"

namespace rawbridge::inspect {

namespace {

constexpr double SymbolWidth = 20.0, SymbolGap = 6.0, KeyGap = 18.0;

// Puts a comma wherever the digits still to come are a multiple of three: 1234567 has six left
// after the first digit and three after the fourth, giving 1,234,567.
std::string Count(std::uint64_t n)
{
    std::string digits = std::to_string(n), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

std::string Plural(std::uint64_t n, const char *one, const char *many)
{
    return Count(n) + " " + (n == 1 ? one : many);
}

// A pen moving over the legend's rows. FY is the baseline of the current row and FX the next free
// place on it; FX equal to FLeft means that the row is still empty, which Key, Text and Take rely
// on.
class Rows {
public:
    Rows(double left, double top, double width)
        : FLeft(left), FRight(left + width), FX(left), FY(top + LegendLineHeight)
    {
    }
    // A key: its symbol and words, on this row when they fit.
    void Key(LegendSymbol symbol, const std::string &text)
    {
        double w = SymbolWidth + SymbolGap + TextWidth(text, LegendFontSize);
        // A key too wide for any row stays on an empty one, as breaking there would only leave a
        // blank row.
        if (FX > FLeft && FX + w > FRight)
            NewRow();
        // The symbol is placed by its centre, so it goes a little above the baseline that the
        // words stand on.
        FItems.push_back(LegendItem{symbol, FX + SymbolWidth / 2, FY - 4, ""});
        FItems.push_back(LegendItem{LegendSymbol::None, FX + SymbolWidth + SymbolGap, FY,
                                    FitText(text, LegendFontSize, FRight - FLeft)});
        FX += w + KeyGap;
    }
    // Running text, wrapped at spaces, on rows of its own.
    void Text(const std::string &utf8, bool bold = false)
    {
        if (FX > FLeft)
            NewRow();
        double room = FRight - FLeft;
        std::string line;
        std::size_t at = 0;
        // The last word has no space after it, so its end is the end of the text and the next
        // start lies one past the size, which ends the loop. Empty text passes once and adds no
        // line.
        while (at <= utf8.size()) {
            std::size_t space = utf8.find(' ', at);
            if (space == std::string::npos)
                space = utf8.size();
            std::string word = utf8.substr(at, space - at);
            std::string tried = line.empty() ? word : line + " " + word;
            // The width is tested with the next word already added. A single word wider than the
            // room is accepted on an empty line and left to FitText in Line. The factor for bold
            // must match the one there, or lines would break at a different width than they are
            // fitted to.
            if (!line.empty() && TextWidth(tried, LegendFontSize * (bold ? 1.1 : 1.0)) > room) {
                Line(line, bold);
                line = word;
            } else {
                line = tried;
            }
            at = space + 1;
        }
        if (!line.empty())
            Line(line, bold);
    }
    // Ends the layout: the items are moved out, so call it once, after the last row. Keys leave
    // their row open, but Text has already stepped to the next one, so that step is taken back.
    // With top at 100 and one line of text, FY is 136 and bottom becomes 136 - 18 + 9 = 127.
    std::vector<LegendItem> Take(double &bottom)
    {
        bottom = (FX > FLeft ? FY : FY - LegendLineHeight) + LegendLineHeight / 2;
        return std::move(FItems);
    }

private:
    void NewRow()
    {
        FX = FLeft;
        FY += LegendLineHeight;
    }
    void Line(const std::string &text, bool bold)
    {
        // Bold glyphs are a tenth wider.
        FItems.push_back(
            LegendItem{LegendSymbol::None, FLeft, FY,
                       FitText(text, LegendFontSize * (bold ? 1.1 : 1.0), FRight - FLeft), bold});
        NewRow();
    }

    double FLeft, FRight, FX, FY;
    std::vector<LegendItem> FItems;
};

// The item's X and Y are the symbol's centre here. Observed and offset points only choose a colour
// and leave the switch for the shared circle at the end; the other symbols return their own shape.
std::string SymbolSvg(const LegendItem &item)
{
    double x = item.X, y = item.Y;
    std::string c;
    switch (item.Symbol) {
    case LegendSymbol::Station:
        return "<path d=\"M" + Px(x) + " " + Px(y - 7) + "l6 11h-12z\" fill=\"" + StationColour +
               "\"/>\n";
    case LegendSymbol::Coordinate:
        return "<rect x=\"" + Px(x - 4.5) + "\" y=\"" + Px(y - 4.5) +
               "\" width=\"9\" height=\"9\" fill=\"" + CoordinatePointColour + "\"/>\n";
    case LegendSymbol::Observed: c = ObservedPointColour; break;
    case LegendSymbol::Offset: c = OffsetPointColour; break;
    case LegendSymbol::Local:
        return "<circle cx=\"" + Px(x) + "\" cy=\"" + Px(y) +
               "\" r=\"3\" fill=\"#ffffff\" stroke=\"" + ObservedPointColour +
               "\" stroke-width=\"2\"/>\n";
    case LegendSymbol::Outside:
        return "<path d=\"M" + Px(x) + " " + Px(y - 5) + "l5 5-5 5-5-5z\" fill=\"" + OutsideColour +
               "\" stroke=\"#7a3a00\"/>\n";
    case LegendSymbol::SightLine:
        return "<line x1=\"" + Px(x - 10) + "\" y1=\"" + Px(y) + "\" x2=\"" + Px(x + 10) +
               "\" y2=\"" + Px(y) + "\" stroke=\"" + SightLineColour + "\" stroke-width=\"1\"/>\n";
    case LegendSymbol::Backsight:
        return "<line x1=\"" + Px(x - 10) + "\" y1=\"" + Px(y) + "\" x2=\"" + Px(x + 10) +
               "\" y2=\"" + Px(y) + "\" stroke=\"" + BacksightColour +
               "\" stroke-width=\"1.2\"/>\n";
    case LegendSymbol::None: return "";
    }
    return "<circle cx=\"" + Px(x) + "\" cy=\"" + Px(y) + "\" r=\"4\" fill=\"" + c + "\"/>\n";
}

} // namespace

// The order of the calls is the order on the picture. A key appears only when its flag or count is
// set, so the legend explains no mark that the facts don't report.
std::vector<LegendItem> LayOutLegend(const LegendFacts &f, double left, double top, double width,
                                     double &bottom)
{
    Rows rows(left, top, width);
    rows.Text(platform::ToUtf8(f.JobName.empty() ? std::string("(no job name)") : f.JobName), true);
    if (f.Stations)
        rows.Key(LegendSymbol::Station, "station");
    if (f.Coordinates)
        rows.Key(LegendSymbol::Coordinate, "coordinate point");
    if (f.Observed)
        rows.Key(LegendSymbol::Observed, "observed point");
    if (f.Offsets)
        rows.Key(LegendSymbol::Offset, "offset point");
    if (f.Local)
        rows.Key(LegendSymbol::Local, "outlined: in a local frame");
    if (f.Outside)
        rows.Key(LegendSymbol::Outside, "outside the view, drawn at its border");
    if (f.SightLines)
        rows.Key(LegendSymbol::SightLine, "sight line");
    if (f.Backsights)
        rows.Key(LegendSymbol::Backsight, "backsight (dashed: its direction)");

    std::string unit = DistanceUnitSymbol(f.DistanceUnit);
    // The step is passed as its own spacing, so it is written with just the decimals it needs,
    // such as 50 or 0.5.
    rows.Text("Plan view, east to the right and north up; grid every " +
              GridNumber(f.GridStep, f.GridStep) + " " + unit + "; distances in " +
              DistanceUnitName(f.DistanceUnit) + ".");
    std::string counts = Plural(f.Points, "point", "points") + " drawn";
    if (f.Outside)
        counts += "; " + Count(f.Outside) + " outside the view, at its border";
    counts += "; " + Plural(f.LabelsLeftOut, "name", "names") +
              " left out where they would overprint others.";
    rows.Text(counts);
    // Either count alone makes a sentence; with both, the second part is joined by a semicolon,
    // and the full stop is added once at the end.
    if (f.WithoutDistance || f.NotFinite) {
        std::string missing;
        if (f.WithoutDistance)
            missing += Plural(f.WithoutDistance, "observation", "observations") +
                       " without a distance placed no point";
        if (f.NotFinite)
            missing += std::string(missing.empty() ? "" : "; ") +
                       Plural(f.NotFinite, "result", "results") + " not finite left out";
        rows.Text(missing + ".");
    }
    if (!f.LocalFrames.empty()) {
        // Caps the sentence for jobs with many local frames: with 15 of them, 12 are named and
        // "and 3 more" follows.
        constexpr std::size_t Named = 12;
        std::string names;
        for (std::size_t i = 0; i < f.LocalFrames.size() && i < Named; ++i)
            names += (i ? ", " : "") + platform::ToUtf8(f.LocalFrames[i]);
        if (f.LocalFrames.size() > Named)
            names += " and " + Count(f.LocalFrames.size() - Named) + " more";
        rows.Text("Setups without coordinates (" + names +
                  ") are drawn in a local frame at 0,0 with their own orientation, outlined, "
                  "with the setups they observed.");
    }
    return rows.Take(bottom);
}

std::string LegendSvg(const std::vector<LegendItem> &items)
{
    std::string s = "<g font-size=\"" + Px(LegendFontSize) + "\" fill=\"#222222\">\n";
    for (const LegendItem &item : items) {
        if (item.Symbol != LegendSymbol::None) {
            s += SymbolSvg(item);
            continue;
        }
        // The text can hold names from the job, so it is escaped before it goes between the tags;
        // the symbols are built from numbers and fixed colours.
        s += "<text x=\"" + Px(item.X) + "\" y=\"" + Px(item.Y) + "\"" +
             (item.Bold ? " font-weight=\"bold\"" : "") + ">" + XmlEscape(item.Text) + "</text>\n";
    }
    return s + "</g>\n";
}

} // namespace rawbridge::inspect
