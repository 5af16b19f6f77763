// The plan view of a job: the points the coordinate engine placed, kept as
// the picture needs them, with each setup's backsight and the counts of
// what was not placed. The picture itself is plan_svg's.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "inspect/coordinate_emitter.h"
#include "inspect/plan_points.h"

namespace rawbridge::inspect {

// Takes the engine's points as they are placed.
class PlanCollector : public CoordinateOutput {
public:
    void Expect(std::size_t lines) override { FJob.Points.Reserve(lines); }
    void Begin(const JobSettings &settings) override;
    void Place(const PlacedPoint &point) override;

    // The plan, once the job has been read to its end.
    PlanJob Take(const JobSettings &settings, const PlacementCounts &counts);

private:
    PlanJob FJob;
    int FAngleUnit = 0;
};

// Every placed point of a job, kept whole (the plan keeps less).
class PlacedPoints : public CoordinateOutput {
public:
    void Place(const PlacedPoint &point) override { Points.push_back(point); }
    std::vector<PlacedPoint> Points;
};

// The plan of a job's lines, read as the conversions read them.
PlanJob PlanOfLines(std::span<const std::string_view> lines);

} // namespace rawbridge::inspect
