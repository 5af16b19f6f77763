// The plan view of a job: where its stations, coordinate points and observed
// points lie, east and north in the job's distance unit, as the coordinate
// engine placed them.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "inspect/coordinate_emitter.h"
#include "inspect/placed_point.h"

namespace rawbridge::inspect {

enum class MarkKind { Station, CoordinatePoint, ObservedPoint };

struct PlanMark {
    MarkKind Kind = MarkKind::ObservedPoint;
    std::string Name;
    double East = 0.0, North = 0.0;
    bool Local = false; // of a setup drawn in a local frame
};

// From a station to its backsight: to the backsight point where its position
// is known, otherwise a direction only (End is then a unit step along it).
struct PlanRay {
    std::string Station, Backsight;
    double East = 0.0, North = 0.0;       // the station
    double EndEast = 0.0, EndNorth = 0.0; // the backsight point, or a unit step
    bool ToPoint = false;
    bool Local = false;
};

struct PlanView {
    std::string JobName;
    int DistanceUnit = 0;
    std::vector<PlanMark> Marks;
    std::vector<PlanRay> Rays;
    // The setups that started a local frame, in file order.
    std::vector<std::string> LocalSetups;
};

// Collects the placed points of a job, for the plan view.
class PlacedPoints : public CoordinateOutput {
public:
    void Place(const PlacedPoint &point) override { Points.push_back(point); }
    std::vector<PlacedPoint> Points;
};

PlanView BuildPlanView(const JobSettings &settings, const std::vector<PlacedPoint> &points);
// The plan of a job's lines, read as the conversions read them.
PlanView PlanOfLines(std::span<const std::string_view> lines);

} // namespace rawbridge::inspect
