/*
 * Gathers the coordinate engine's points into a plan while a job is being read. The reader drives
 * the emitter, which places its points in the collector, and Take adds the job's name, unit and
 * counts at the end. Begin sets the angle unit that Place needs for the azimuths.
 */
#include "inspect/plan_view.h"

#include "inspect/job.h"
#include "util/text.h"

namespace rawbridge::inspect {

namespace {

double AngleToRadians(double angle, int angleUnit)
{
    double full = angleUnit == 1 ? 400.0 : angleUnit == 2 ? 6400.0 : 360.0;
    return angle * 2.0 * 3.14159265358979323846 / full;
}

} // namespace

void PlanCollector::Begin(const JobSettings &settings)
{
    FAngleUnit = settings.AngleUnit;
}

void PlanCollector::Place(const PlacedPoint &point)
{
    // The size beforehand serves twice: if it has not grown, the point was left out and gets no
    // backsight; if it has, it is the new point's index, so after 5 points a station gets index 5.
    std::size_t before = FJob.Points.Points().size();
    FJob.Points.Place(point);
    if (point.Kind != PlacedKind::Station || FJob.Points.Points().size() == before)
        return;
    std::string target = Trim(point.Backsight);
    if (target.empty())
        return;
    PlanBacksight b;
    b.Station = static_cast<std::int32_t>(before);
    b.Target = target;
    b.HasAzimuth = point.BacksightAzimuth != NullValue;
    if (b.HasAzimuth)
        b.Azimuth = AngleToRadians(point.BacksightAzimuth, FAngleUnit);
    FJob.Backsights.push_back(std::move(b));
}

PlanJob PlanCollector::Take(const JobSettings &settings, const PlacementCounts &counts)
{
    FJob.JobName = settings.JobName;
    FJob.DistanceUnit = settings.DistanceUnit;
    FJob.Counts = counts;
    // The plan is moved out, so Take is for one call, after the last point.
    return std::move(FJob);
}

PlanJob PlanOfLines(std::span<const std::string_view> lines)
{
    PlanCollector plan;
    CoordinateEmitter emitter(plan);
    ReadNikonJob(lines, emitter);
    return plan.Take(emitter.Settings(), emitter.Counts());
}

} // namespace rawbridge::inspect
