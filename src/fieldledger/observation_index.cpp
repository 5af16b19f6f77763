#include "fieldledger/observation_index.h"

#include <algorithm>

namespace rawbridge::fieldledger {

namespace {

constexpr std::string_view StationRecordStart = "<StationRecord"; // StationRecordID too
constexpr std::string_view PointRecordStart = "<PointRecord";
constexpr std::string_view CircleStart = "<Circle>";
constexpr std::string_view PointRecordEnd = "</PointRecord";

// An observation needs this many lines from its start tag on before the
// residual search looks at it (its own record is always longer).
constexpr std::size_t LinesFromObservationOn = 9;

std::string_view MarkupOf(std::string_view line)
{
    std::size_t first = line.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : line.substr(first);
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// The value of the first attribute of a start tag: the ID of a record.
std::string FirstQuoted(std::string_view line)
{
    std::size_t open = line.find('"');
    if (open == std::string_view::npos)
        return {};
    std::size_t close = line.find('"', open + 1);
    if (close == std::string_view::npos)
        return {};
    return std::string(line.substr(open + 1, close - open - 1));
}

} // namespace

void ObservationIndex::Observe(std::string_view line)
{
    std::size_t entry = FLines++;
    if (FNamePending) {
        FRecordNameLine.assign(line);
        FNamePending = false;
    }
    std::string_view markup = MarkupOf(line);
    if (markup.size() < 2 || markup[0] != '<')
        return;
    if (StartsWith(markup, StationRecordStart)) {
        // A new setup: only what follows this line counts from now on.
        FStationSeen = true;
        FRecordOpen = false;
        FObservations.clear();
        FByName = {}; // frees the buckets too, so many small setups stay cheap
        return;
    }
    if (StartsWith(markup, PointRecordStart)) {
        FRecordOpen = true;
        FNamePending = true;
        FRecordHasCircle = false;
        FRecordEntry = entry;
        FRecordID = FirstQuoted(line);
        FRecordNameLine.clear();
        return;
    }
    if (!FRecordOpen)
        return;
    if (StartsWith(markup, CircleStart)) {
        if (!FRecordHasCircle) {
            FRecordHasCircle = true;
            FByName[FRecordNameLine].push_back(FObservations.size());
            FObservations.push_back(Observation{FRecordEntry, FRecordID});
        }
        return;
    }
    if (StartsWith(markup, PointRecordEnd))
        FRecordOpen = false;
}

std::string ObservationIndex::FindObservationID(std::string_view nameLine, int residualCount) const
{
    if (!FStationSeen)
        return {};
    auto found = FByName.find(std::string(nameLine));
    if (found == FByName.end())
        return {};
    // The n-th observation when it has this name line, else the first later
    // one that has it; never an earlier one.
    std::size_t nth = residualCount > 1 ? static_cast<std::size_t>(residualCount) - 1 : 0;
    const std::vector<std::size_t> &positions = found->second;
    auto at = std::lower_bound(positions.begin(), positions.end(), nth);
    if (at == positions.end())
        return {};
    const Observation &observation = FObservations[*at];
    if (observation.Entry + LinesFromObservationOn > FLines)
        return {};
    return observation.ID;
}

bool ObservationIndex::HasCircle(std::size_t entry) const
{
    if (FRecordOpen && entry == FRecordEntry)
        return FRecordHasCircle;
    auto at = std::lower_bound(
        FObservations.begin(), FObservations.end(), entry,
        [](const Observation &observation, std::size_t e) { return observation.Entry < e; });
    return at != FObservations.end() && at->Entry == entry;
}

} // namespace rawbridge::fieldledger
