// The names on the plan: placed next to their marks where they overlap no
// other name (nor the scale bar and north arrow), stations first, then
// coordinate points, then observed points; the rest are left out and
// counted, so the picture never overprints.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "inspect/plan_extent.h"
#include "inspect/plan_points.h"

namespace rawbridge::inspect {

struct PlanLabel {
    std::string Text; // UTF-8, as drawn
    double X = 0.0;   // the start of the text
    double Y = 0.0;   // its baseline
    double FontSize = 11.0;
    PixelBox Box; // where its glyphs may reach
    bool Station = false;
};

struct PlanLabels {
    std::vector<PlanLabel> Labels;
    std::uint64_t LeftOut = 0; // named points whose name is not on the plan
};

// At most this many names: more would not fit anyway, and renderers slow
// down on many text elements.
inline constexpr std::size_t MaxPlanLabels = 2000;
inline constexpr double StationFontSize = 12.0, PointFontSize = 11.0;

// `reserved`: boxes that names must keep clear of.
PlanLabels PlaceLabels(const PlanPoints &points, const PlanLayout &layout,
                       const std::vector<PixelBox> &reserved);

} // namespace rawbridge::inspect
