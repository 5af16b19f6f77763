#include "inspect/plan_points.h"

#include <cmath>

namespace rawbridge::inspect {

void PlanPoints::Place(const PlacedPoint &point)
{
    if (!std::isfinite(point.East) || !std::isfinite(point.North))
        return;
    PlanPoint p;
    p.East = point.East;
    p.North = point.North;
    p.Kind = point.Kind;
    p.NameAt = static_cast<std::uint32_t>(FNames.size());
    p.NameSize = static_cast<std::uint32_t>(point.Name.size());
    FNames += point.Name;
    if (point.Frame.empty()) {
        p.Frame = 0;
    } else if (point.Frame == FLastFrame) {
        p.Frame = FLastFrameIndex;
    } else {
        auto [it, fresh] =
            FFrameIndex.emplace(point.Frame, static_cast<std::int32_t>(FFrames.size()) + 1);
        if (fresh)
            FFrames.push_back(point.Frame);
        FLastFrame = point.Frame;
        p.Frame = FLastFrameIndex = it->second;
    }
    auto index = static_cast<std::int32_t>(FPoints.size());
    if (point.Kind == PlacedKind::Station) {
        FStations.insert_or_assign(point.Name, index);
        if (point.Name == FLastFrom)
            FLastFromIndex = index;
    } else if (!point.Station.empty()) {
        // Observations come in runs from one setup: one look-up per run.
        if (point.Station != FLastFrom) {
            FLastFrom = point.Station;
            FLastFromIndex = StationNamed(point.Station);
        }
        p.From = FLastFromIndex;
    }
    FPoints.push_back(p);
}

std::int32_t PlanPoints::StationNamed(std::string_view name) const
{
    auto it = FStations.find(std::string(name));
    return it == FStations.end() ? -1 : it->second;
}

} // namespace rawbridge::inspect
