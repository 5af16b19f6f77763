// The plan view as an SVG picture: plain shapes and text, no script, so any
// browser or viewer shows it. Its size does not grow with the job: marks
// that land on the same pixels are drawn once and at most MaxPlanLabels
// names are placed, so a job of a million points still renders in seconds.
#pragma once

#include <string>
#include <vector>

#include "inspect/plan_extent.h"
#include "inspect/plan_labels.h"
#include "inspect/plan_legend.h"
#include "inspect/plan_marks.h"
#include "inspect/plan_points.h"
#include "inspect/svg_text.h"

namespace rawbridge::inspect {

// Everything placed on the picture before it is written.
struct PlanPicture {
    PlanLayout Layout;
    PlanLabels Labels;
    double GridStep = 1.0;    // in the job's distance unit
    double ScaleLength = 1.0; // the scale bar, likewise
    PixelBox ScaleBar, NorthArrow;
    std::vector<LegendItem> Legend;
};

PlanPicture LayOutPlan(const PlanJob &job);
std::string PlanSvg(const PlanJob &job);

} // namespace rawbridge::inspect
