/*
 * Collects placed points one by one, linking each observation to its setup by index. Names go into
 * one shared string and frames into a numbered list, and the last frame and setup are remembered
 * to save look-ups.
 */
#include "inspect/plan_points.h"

#include <cmath>

namespace rawbridge::inspect {

namespace {

std::string_view Trimmed(std::string_view s)
{
    std::size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

} // namespace

// A setup must be placed before its observations: From is looked up here and not corrected later,
// and stays negative if the name is unknown.
void PlanPoints::Place(const PlacedPoint &point)
{
    if (!std::isfinite(point.East) || !std::isfinite(point.North))
        return;
    PlanPoint p;
    p.East = point.East;
    p.North = point.North;
    p.Kind = point.Kind;
    std::string_view name = Trimmed(point.Name);
    p.NameAt = static_cast<std::uint32_t>(FNames.size());
    p.NameSize = static_cast<std::uint32_t>(name.size());
    FNames += name;
    if (point.Frame.empty()) {
        p.Frame = 0;
    } else if (point.Frame == FLastFrame) {
        p.Frame = FLastFrameIndex;
    } else {
        // Numbers start at 1 because 0 stands for points without a frame name, so frame n is at
        // FFrames[n - 1].
        auto [it, fresh] =
            FFrameIndex.emplace(point.Frame, static_cast<std::int32_t>(FFrames.size()) + 1);
        if (fresh)
            FFrames.push_back(point.Frame);
        FLastFrame = point.Frame;
        p.Frame = FLastFrameIndex = it->second;
    }
    auto index = static_cast<std::int32_t>(FPoints.size());
    if (point.Kind == PlacedKind::Station) {
        // A setup placed again under the same name takes over for later observations, so the
        // remembered index must be renewed too.
        FStations.insert_or_assign(std::string(name), index);
        if (name == FLastFrom)
            FLastFromIndex = index;
    } else if (std::string_view from = Trimmed(point.Station); !from.empty()) {
        // Observations come in runs from one setup: one look-up per run.
        if (from != FLastFrom) {
            FLastFrom = from;
            FLastFromIndex = StationNamed(from);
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
