// The legend under the plan: the job's name, a key to the marks, the grid
// and the counts of what is not drawn. Laid out in rows that wrap within
// the picture's width, so nothing runs off its edge.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rawbridge::inspect {

enum class LegendSymbol {
    None,
    Station,
    Coordinate,
    Observed,
    Offset,
    Local,
    Outside,
    SightLine,
    Backsight
};

struct LegendItem {
    LegendSymbol Symbol = LegendSymbol::None;
    double X = 0.0, Y = 0.0; // the symbol's centre, or the text's start; Y the baseline
    std::string Text;        // UTF-8
    bool Bold = false;
};

struct LegendFacts {
    std::string JobName; // in the job's code page
    int DistanceUnit = 0;
    double GridStep = 1.0;
    bool Stations = false, Coordinates = false, Observed = false, Offsets = false;
    bool Local = false, SightLines = false, Backsights = false;
    std::uint64_t Points = 0, Outside = 0, LabelsLeftOut = 0;
    std::uint64_t WithoutDistance = 0, NotFinite = 0;
    std::vector<std::string> LocalFrames; // in the job's code page
};

inline constexpr double LegendFontSize = 12.0, LegendLineHeight = 18.0;

// Items from top (the first baseline lies a line below it); bottom is set
// to where the legend ends.
std::vector<LegendItem> LayOutLegend(const LegendFacts &facts, double left, double top,
                                     double width, double &bottom);
std::string LegendSvg(const std::vector<LegendItem> &items);

} // namespace rawbridge::inspect
