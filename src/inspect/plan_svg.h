// The plan view as an SVG picture: plain shapes and text, no script, so any
// browser or viewer shows it.
#pragma once

#include <string>

#include "inspect/plan_view.h"

namespace rawbridge::inspect {

// Where the plan's ground coordinates land on the picture, in pixels.
struct PlanLayout {
    double Width = 0.0, Height = 0.0; // the whole picture
    double Scale = 1.0;               // pixels per unit of distance
    double CentreEast = 0.0, CentreNorth = 0.0;
    double CentreX = 0.0, CentreY = 0.0;

    double X(double east) const { return CentreX + (east - CentreEast) * Scale; }
    double Y(double north) const { return CentreY - (north - CentreNorth) * Scale; }
};

PlanLayout LayOutPlan(const PlanView &view);
std::string PlanSvg(const PlanView &view);

// Text for an SVG or XML text node or attribute: & < > " ' escaped, the
// code page's 8-bit text made UTF-8, control characters dropped.
std::string XmlText(std::string_view text);

// The colours of the three kinds of marks, as tests look for them.
inline constexpr const char *StationColour = "#1f4fbf";
inline constexpr const char *CoordinatePointColour = "#2a9d3a";
inline constexpr const char *ObservedPointColour = "#d62728";

} // namespace rawbridge::inspect
