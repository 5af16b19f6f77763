/*
 * Turns a job already in memory into the plan's data: it hands the view's marks on one by one as
 * placed points, then tallies the observations that lack a distance or an angle, and last gathers
 * the setups' backsights. The loop over the marks carries the current station and frame name
 * along, so the marks must stay in their order.
 */
#include "inspect/plan_source.h"

#include <cmath>

#include "inspect/plan_view.h"
#include "util/text.h"

namespace rawbridge::inspect {

namespace {

bool Present(double v)
{
    return v != NullValue && std::isfinite(v);
}

double AngleToRadians(double angle, int angleUnit)
{
    // A full circle is 400 for unit 1, 6400 for unit 2 and 360 for any other code: 100 in unit 1
    // gives 100 * 2 pi / 400, a quarter turn.
    double full = angleUnit == 1 ? 400.0 : angleUnit == 2 ? 6400.0 : 360.0;
    return angle * 2.0 * 3.14159265358979323846 / full;
}

} // namespace

PlanJob PlanJobOf(const JobRecords &job)
{
    PlanJob plan;
    plan.JobName = job.Header.JobName;
    plan.DistanceUnit = job.Header.DistanceUnit;

    // The marks come in the order they were placed: each observed point
    // after the setup it was measured from.
    PlanView view = BuildPlanView(job);
    std::size_t nextLocal = 0;
    std::string station, frame;
    for (const PlanMark &m : view.Marks) {
        PlacedPoint p;
        p.Name = m.Name;
        p.East = m.East;
        p.North = m.North;
        switch (m.Kind) {
        case MarkKind::CoordinatePoint: p.Kind = PlacedKind::Coordinate; break;
        case MarkKind::Station:
            p.Kind = PlacedKind::Station;
            station = m.Name;
            // The frame moves on only when this station is the next local setup in the list;
            // otherwise the frame name from before stays in force.
            if (m.Local && nextLocal < view.LocalSetups.size() &&
                view.LocalSetups[nextLocal] == m.Name)
                frame = view.LocalSetups[nextLocal++];
            p.Frame = m.Local ? frame : "";
            break;
        case MarkKind::ObservedPoint:
            p.Kind = PlacedKind::Observed;
            p.Station = station;
            p.Frame = m.Local ? frame : "";
            break;
        }
        plan.Points.Place(p);
        ++plan.Counts.Placed;
    }
    plan.Counts.LocalFrames = view.LocalSetups.size();
    for (const JobObservation &obs : job.Observations)
        if (obs.Setup >= 0 && (!Present(obs.SlopeDistance) || !Present(obs.HorizontalAngle)))
            ++plan.Counts.WithoutDistance;

    for (const JobSetup &s : job.Setups) {
        std::string target = Trim(s.BacksightName);
        if (!s.HasBacksight || target.empty())
            continue;
        PlanBacksight b;
        b.Station = Trim(s.Name);
        b.Target = target;
        b.HasAzimuth = Present(s.BacksightAzimuth);
        if (b.HasAzimuth)
            b.Azimuth = AngleToRadians(s.BacksightAzimuth, job.Header.AngleUnit);
        plan.Backsights.push_back(b);
    }
    return plan;
}

} // namespace rawbridge::inspect
