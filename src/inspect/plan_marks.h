// The plan's marks as SVG: sight lines from each setup to what it
// observed, backsights, and one mark per point. Marks of one kind are one
// path element; a mark that would land on the same two pixels as one
// already drawn of its kind adds nothing, so the picture stays small and
// fast to render however many points the job has.
#pragma once

#include <string>

#include "inspect/plan_extent.h"
#include "inspect/plan_points.h"

namespace rawbridge::inspect {

// The sight lines and backsights, under the marks.
std::string LinesSvg(const PlanJob &job, const PlanLayout &layout);
// The marks, stations on top.
std::string MarksSvg(const PlanPoints &points, const PlanLayout &layout);

// Where a point is drawn: on the plan, or at the border when it lies
// outside the extent.
void DrawnAt(const PlanLayout &layout, const PlanPoint &p, double &x, double &y);

// The colours of the kinds of marks, as tests and the legend look for them.
inline constexpr const char *StationColour = "#1f4fbf";
inline constexpr const char *CoordinatePointColour = "#2a9d3a";
inline constexpr const char *ObservedPointColour = "#d62728";
inline constexpr const char *OffsetPointColour = "#9467bd";
inline constexpr const char *OutsideColour = "#ff7f0e";
inline constexpr const char *SightLineColour = "#a9b8cc";
inline constexpr const char *BacksightColour = "#555555";

} // namespace rawbridge::inspect
