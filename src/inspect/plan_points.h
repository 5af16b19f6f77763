// The points a plan view draws, as the coordinate engine places them: kept
// compact (a million points take some 40 MB), with each observed point tied
// to the setup it was measured from, for its sight line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "inspect/placed_point.h"

namespace rawbridge::inspect {

struct PlanPoint {
    double East = 0.0, North = 0.0;
    std::uint32_t NameAt = 0, NameSize = 0; // the name, in PlanPoints::Names
    std::int32_t From = -1;                 // the index of its setup's point; -1 none
    std::int32_t Frame = 0;                 // 0 the job's own frame; 1, 2 ... the local frames
    PlacedKind Kind = PlacedKind::Observed;

    bool Local() const { return Frame != 0; }
};

class PlanPoints : public PointSink {
public:
    // Points that are not finite numbers are left out; the engine counts
    // them. Names are kept without the blanks around them.
    void Place(const PlacedPoint &point) override;

    // Room for this many points: growing copies them all each time, and
    // touches twice the memory. Taken before a job is read, it takes about a
    // tenth off plot of a million typical lines (0.71 to 0.66 s).
    void Reserve(std::size_t points) { FPoints.reserve(points); }

    const std::vector<PlanPoint> &Points() const { return FPoints; }
    std::string_view Name(const PlanPoint &p) const
    {
        return std::string_view(FNames).substr(p.NameAt, p.NameSize);
    }
    // The setups that started a local frame, in the order they did.
    const std::vector<std::string> &LocalFrames() const { return FFrames; }

private:
    // The last setup placed under the name; -1 none.
    std::int32_t StationNamed(std::string_view name) const;

    std::vector<PlanPoint> FPoints;
    std::string FNames;
    std::vector<std::string> FFrames;
    std::unordered_map<std::string, std::int32_t> FFrameIndex;
    std::string FLastFrame;
    std::int32_t FLastFrameIndex = 0;
    std::unordered_map<std::string, std::int32_t> FStations;
    std::string FLastFrom; // the setup of the point before, looked up once
    std::int32_t FLastFromIndex = -1;
};

// A station's backsight: drawn to the backsight point where it lies in the
// station's frame, else as a direction where the azimuth is known.
struct PlanBacksight {
    std::int32_t Station = -1; // the index of the station's point
    std::string Target;
    double Azimuth = 0.0; // radians, clockwise from north
    bool HasAzimuth = false;
};

// Everything the plan view shows of a job.
struct PlanJob {
    std::string JobName;
    int DistanceUnit = 0; // 0 metres, 1 feet, 2 US survey feet
    PlanPoints Points;
    PlacementCounts Counts;
    std::vector<PlanBacksight> Backsights;
};

} // namespace rawbridge::inspect
