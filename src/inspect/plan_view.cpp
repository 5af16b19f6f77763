#include "inspect/plan_view.h"

#include <cmath>
#include <map>

#include "util/text.h"

namespace rawbridge::inspect {

namespace {

constexpr double Pi = 3.14159265358979323846;

bool Present(double v)
{
    return v != NullValue && std::isfinite(v);
}

// An angle of the job's unit in radians.
double AngleToRadians(double angle, int angleUnit)
{
    double full = angleUnit == 1 ? 400.0 : angleUnit == 2 ? 6400.0 : 360.0;
    return angle * 2.0 * Pi / full;
}

struct Position {
    double East = 0.0, North = 0.0;
    bool Local = false;
    int Frame = 0; // 0 the job's own coordinates; 1, 2 ... the local frames
};

// The horizontal distance of an observation; without a vertical angle the
// slope distance is taken as horizontal.
double HorizontalDistance(const JobObservation &obs, const JobHeader &header)
{
    if (!Present(obs.VerticalAngle))
        return obs.SlopeDistance;
    double va = AngleToRadians(obs.VerticalAngle, header.AngleUnit);
    return std::fabs(obs.SlopeDistance * (header.ZenithZero ? std::sin(va) : std::cos(va)));
}

// What to add to a circle reading of the setup to get an azimuth.
double Orientation(const JobSetup &setup)
{
    if (setup.HasBacksight && Present(setup.BacksightAzimuth) && Present(setup.BacksightCircle))
        return setup.BacksightAzimuth - setup.BacksightCircle;
    return 0.0;
}

} // namespace

PlanView BuildPlanView(const JobRecords &job)
{
    PlanView view;
    view.JobName = job.Header.JobName;
    view.DistanceUnit = job.Header.DistanceUnit;

    // Coordinate points first: a setup may stand on one recorded later.
    std::map<std::string, Position> known;
    for (const JobPoint &p : job.Points) {
        if (!Present(p.East) || !Present(p.North))
            continue;
        view.Marks.push_back(PlanMark{MarkKind::CoordinatePoint, Trim(p.Name), p.East, p.North});
        known.emplace(Trim(p.Name), Position{p.East, p.North, false});
    }

    std::vector<Position> setupAt(job.Setups.size());
    std::vector<bool> placed(job.Setups.size(), false);
    std::map<std::string, Position> observed; // by earlier setups, local frames included
    std::map<std::string, Position> stations;
    std::size_t next = 0;
    auto placeSetup = [&](std::size_t i) {
        const JobSetup &s = job.Setups[i];
        std::string name = Trim(s.Name);
        Position at;
        if (Present(s.East) && Present(s.North)) {
            at = Position{s.East, s.North, false};
        } else if (auto k = known.find(name); k != known.end()) {
            at = k->second;
        } else if (auto o = observed.find(name); o != observed.end()) {
            at = o->second;
        } else {
            view.LocalSetups.push_back(name);
            at = Position{0.0, 0.0, true, static_cast<int>(view.LocalSetups.size())};
        }
        setupAt[i] = at;
        stations.insert_or_assign(name, at);
        placed[i] = true;
        view.Marks.push_back(PlanMark{MarkKind::Station, name, at.East, at.North, at.Local});
    };

    for (const JobObservation &obs : job.Observations) {
        if (obs.Setup < 0)
            continue;
        auto setupIndex = static_cast<std::size_t>(obs.Setup);
        while (next <= setupIndex)
            placeSetup(next++);
        if (!Present(obs.SlopeDistance) || !Present(obs.HorizontalAngle))
            continue;
        const JobSetup &setup = job.Setups[setupIndex];
        const Position &from = setupAt[setupIndex];
        double azimuth =
            AngleToRadians(obs.HorizontalAngle + Orientation(setup), job.Header.AngleUnit);
        double distance = HorizontalDistance(obs, job.Header);
        Position at{from.East + distance * std::sin(azimuth),
                    from.North + distance * std::cos(azimuth), from.Local, from.Frame};
        std::string name = Trim(obs.Point);
        view.Marks.push_back(PlanMark{MarkKind::ObservedPoint, name, at.East, at.North, at.Local});
        // A setup on this point later stands here, in the same frame.
        observed.insert_or_assign(name, at);
    }
    while (next < job.Setups.size())
        placeSetup(next++);

    // Backsights last, so that a backsight point observed later is found.
    for (std::size_t i = 0; i < job.Setups.size(); ++i) {
        const JobSetup &s = job.Setups[i];
        std::string target = Trim(s.BacksightName);
        if (!s.HasBacksight || target.empty())
            continue;
        PlanRay ray{Trim(s.Name), target, setupAt[i].East, setupAt[i].North};
        ray.Local = setupAt[i].Local;
        const Position *end = nullptr;
        if (auto k = known.find(target); k != known.end())
            end = &k->second;
        else if (auto o = observed.find(target); o != observed.end())
            end = &o->second;
        else if (auto t = stations.find(target); t != stations.end())
            end = &t->second;
        if (end && end->Frame == setupAt[i].Frame &&
            (end->East != ray.East || end->North != ray.North)) {
            ray.EndEast = end->East;
            ray.EndNorth = end->North;
            ray.ToPoint = true;
        } else if (Present(s.BacksightAzimuth)) {
            double a = AngleToRadians(s.BacksightAzimuth, job.Header.AngleUnit);
            ray.EndEast = ray.East + std::sin(a);
            ray.EndNorth = ray.North + std::cos(a);
        } else {
            continue;
        }
        view.Rays.push_back(ray);
    }
    return view;
}

} // namespace rawbridge::inspect
