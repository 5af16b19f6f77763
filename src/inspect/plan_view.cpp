#include "inspect/plan_view.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "inspect/job.h"
#include "util/text.h"

namespace rawbridge::inspect {

namespace {

constexpr double Pi = 3.14159265358979323846;

double AngleToRadians(double angle, int angleUnit)
{
    double full = angleUnit == 1 ? 400.0 : angleUnit == 2 ? 6400.0 : 360.0;
    return angle * 2.0 * Pi / full;
}

MarkKind MarkOf(PlacedKind kind)
{
    switch (kind) {
    case PlacedKind::Station: return MarkKind::Station;
    case PlacedKind::Coordinate:
    case PlacedKind::Resection: return MarkKind::CoordinatePoint;
    default: return MarkKind::ObservedPoint;
    }
}

} // namespace

PlanView BuildPlanView(const JobSettings &settings, const std::vector<PlacedPoint> &points)
{
    PlanView view;
    view.JobName = settings.JobName;
    view.DistanceUnit = settings.DistanceUnit;
    std::unordered_map<std::string, const PlacedPoint *> last;
    for (const PlacedPoint &p : points) {
        const bool local = !p.Frame.empty();
        view.Marks.push_back(PlanMark{MarkOf(p.Kind), Trim(p.Name), p.East, p.North, local});
        // A local frame is named by the setup that started it.
        if (p.Kind == PlacedKind::Station && local && p.Frame == p.Name &&
            std::find(view.LocalSetups.begin(), view.LocalSetups.end(), Trim(p.Frame)) ==
                view.LocalSetups.end())
            view.LocalSetups.push_back(Trim(p.Frame));
        last[p.Name] = &p;
    }
    // Backsights last, so that a backsight point placed later is found.
    for (const PlacedPoint &s : points) {
        if (s.Kind != PlacedKind::Station || Trim(s.Backsight).empty())
            continue;
        PlanRay ray{Trim(s.Name), Trim(s.Backsight), s.East, s.North};
        ray.Local = !s.Frame.empty();
        auto end = last.find(s.Backsight);
        if (end != last.end() && end->second->Frame == s.Frame &&
            (end->second->East != s.East || end->second->North != s.North)) {
            ray.EndEast = end->second->East;
            ray.EndNorth = end->second->North;
            ray.ToPoint = true;
        } else if (s.BacksightAzimuth != NullValue) {
            double a = AngleToRadians(s.BacksightAzimuth, settings.AngleUnit);
            ray.EndEast = ray.East + std::sin(a);
            ray.EndNorth = ray.North + std::cos(a);
        } else {
            continue;
        }
        view.Rays.push_back(ray);
    }
    return view;
}

PlanView PlanOfLines(std::span<const std::string_view> lines)
{
    PlacedPoints points;
    CoordinateEmitter emitter(points);
    ReadNikonJob(lines, emitter);
    return BuildPlanView(emitter.Settings(), points.Points);
}

} // namespace rawbridge::inspect
