// The plan view of a job: where its stations, coordinate points and observed
// points lie, east and north in the job's distance unit. An observed point is
// placed from its setup's position and orientation with the horizontal angle,
// the vertical angle and the slope distance.
#pragma once

#include <string>
#include <vector>

#include "inspect/job.h"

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
    // Setups with no position of their own, from a coordinate point of the
    // same name, or from an earlier setup's observation: each starts a local
    // frame at 0,0 with its own orientation, which the setups it observes
    // share.
    std::vector<std::string> LocalSetups;
};

// Where a setup stands: its own coordinates, else a coordinate point of its
// name, else where an earlier setup observed it; otherwise a local frame.
PlanView BuildPlanView(const JobRecords &job);

} // namespace rawbridge::inspect
