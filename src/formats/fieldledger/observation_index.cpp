#include "formats/fieldledger/observation_index.h"

#include <algorithm>
#include <functional>

#include "formats/fieldledger/field_ledger_file.h"
#include "util/text.h"

namespace rawbridge::fieldledger {

namespace {

constexpr std::string_view StationRecordStart = "<StationRecord"; // StationRecordID too
constexpr std::string_view PointRecordStart = "<PointRecord";
constexpr std::string_view CircleStart = "<Circle>";
constexpr std::string_view PointRecordEnd = "</PointRecord";
// How every Name line of an observation begins (level 3).
constexpr std::string_view NameLineStart = "            <Name>";

// An observation needs this many lines from its start tag on before the
// residual search looks at it (its own record is always longer).
constexpr std::size_t LinesFromObservationOn = 9;

constexpr std::size_t FirstSlots = 16;

std::size_t LeadingBlanks(std::string_view line)
{
    std::size_t first = 0;
    while (first < line.size() && line[first] == ' ')
        ++first;
    return first;
}

// The value of the first attribute of a start tag: the ID of a record.
std::string_view FirstQuoted(std::string_view line)
{
    std::size_t open = line.find('"');
    if (open == std::string_view::npos)
        return {};
    std::size_t close = line.find('"', open + 1);
    if (close == std::string_view::npos)
        return {};
    return line.substr(open + 1, close - open - 1);
}

// The number of an ID as the document writes it (RecordIDText): 8
// lower-case hexadecimal digits.
std::uint32_t IDNumber(std::string_view text)
{
    std::uint32_t id = 0;
    for (char c : text)
        id = id << 4 | static_cast<std::uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
    return id;
}

std::size_t HashOf(std::string_view key)
{
    return std::hash<std::string_view>{}(key);
}

} // namespace

// Name lines as short keys: the common start of every Name line goes. The
// first byte keeps lines with and without that start apart, so equal keys
// are equal lines.
std::string ObservationIndex::KeyOf(std::string_view nameLine)
{
    if (StartsWith(nameLine, NameLineStart))
        return "N" + std::string(nameLine.substr(NameLineStart.size()));
    return "L" + std::string(nameLine);
}

std::uint32_t ObservationIndex::FindName(std::string_view key) const
{
    const auto none = static_cast<std::uint32_t>(FNames.size());
    if (FSlots.empty())
        return none;
    std::size_t mask = FSlots.size() - 1;
    for (std::size_t i = HashOf(key) & mask; FSlots[i] != 0; i = (i + 1) & mask) {
        const NameRecord &name = FNames[FSlots[i] - 1];
        if (std::string_view(FNameText).substr(name.Offset, name.Length) == key)
            return FSlots[i] - 1;
    }
    return none;
}

void ObservationIndex::Grow()
{
    std::vector<std::uint32_t> slots(std::max(FirstSlots, FSlots.size() * 2), 0);
    std::size_t mask = slots.size() - 1;
    for (std::uint32_t n = 0; n < FNames.size(); ++n) {
        std::string_view key =
            std::string_view(FNameText).substr(FNames[n].Offset, FNames[n].Length);
        std::size_t i = HashOf(key) & mask;
        while (slots[i] != 0)
            i = (i + 1) & mask;
        slots[i] = n + 1;
    }
    FSlots.swap(slots);
}

std::uint32_t ObservationIndex::AddName(const std::string &key, std::uint32_t observation)
{
    // At most half the slots in use keeps the probes short.
    if ((FNames.size() + 1) * 2 > FSlots.size())
        Grow();
    auto n = static_cast<std::uint32_t>(FNames.size());
    FNames.push_back(NameRecord{static_cast<std::uint32_t>(FNameText.size()),
                                static_cast<std::uint32_t>(key.size()), observation, 0});
    FNameText += key;
    std::size_t mask = FSlots.size() - 1;
    std::size_t i = HashOf(key) & mask;
    while (FSlots[i] != 0)
        i = (i + 1) & mask;
    FSlots[i] = n + 1;
    return n;
}

void ObservationIndex::StartSetup()
{
    FStationSeen = true;
    FRecordOpen = false;
    FObservations.clear();
    FNames.clear();
    FNameText.clear();
    FRepeats.clear();
    // A small table again, so that many small setups after a large one
    // stay cheap.
    FSlots.assign(FirstSlots, 0);
}

void ObservationIndex::AddObservation()
{
    auto position = static_cast<std::uint32_t>(FObservations.size());
    std::string key = KeyOf(FRecordNameLine);
    std::uint32_t n = FindName(key);
    if (n == FNames.size()) {
        n = AddName(key, position);
    } else {
        NameRecord &name = FNames[n];
        if (name.Repeats == 0) {
            FRepeats.push_back({name.First});
            name.Repeats = static_cast<std::uint32_t>(FRepeats.size());
        }
        FRepeats[name.Repeats - 1].push_back(position);
    }
    FObservations.push_back(Observation{FRecordEntry, FRecordID, n});
}

void ObservationIndex::Observe(std::string_view line)
{
    Observe(line, LeadingBlanks(line));
}

void ObservationIndex::ObserveMarkup(std::string_view line, std::size_t blanks)
{
    std::size_t entry = FLines++;
    if (FNamePending) {
        FRecordNameLine.assign(line);
        FNamePending = false;
    }
    std::string_view markup = line.substr(blanks);
    if (markup.size() < 2 || markup[0] != '<')
        return;
    // The markup that matters, told apart by its first letter.
    switch (markup[1]) {
    case 'S':
        if (StartsWith(markup, StationRecordStart)) {
            // A new setup: only what follows this line counts from now on.
            StartSetup();
        }
        return;
    case 'P':
        if (StartsWith(markup, PointRecordStart)) {
            FRecordOpen = true;
            FNamePending = true;
            FRecordHasCircle = false;
            FRecordEntry = entry;
            FRecordID = IDNumber(FirstQuoted(line));
            FRecordNameLine.clear();
        }
        return;
    case 'C':
        if (FRecordOpen && !FRecordHasCircle && StartsWith(markup, CircleStart)) {
            FRecordHasCircle = true;
            AddObservation();
        }
        return;
    case '/':
        if (FRecordOpen && StartsWith(markup, PointRecordEnd))
            FRecordOpen = false;
        return;
    default: return;
    }
}

std::string ObservationIndex::FindObservationID(std::string_view nameLine, int residualCount) const
{
    if (!FStationSeen)
        return {};
    std::uint32_t n = FindName(KeyOf(nameLine));
    if (n == FNames.size())
        return {};
    // The n-th observation when it has this name line, else the first later
    // one that has it; never an earlier one.
    std::size_t nth = residualCount > 1 ? static_cast<std::size_t>(residualCount) - 1 : 0;
    const NameRecord &name = FNames[n];
    std::size_t position;
    if (name.Repeats == 0) {
        if (name.First < nth)
            return {};
        position = name.First;
    } else {
        const std::vector<std::uint32_t> &positions = FRepeats[name.Repeats - 1];
        auto at = std::lower_bound(positions.begin(), positions.end(), nth);
        if (at == positions.end())
            return {};
        position = *at;
    }
    if (FObservations[position].Entry + LinesFromObservationOn > FLines)
        return {};
    return TFieldLedgerFile::RecordIDText(static_cast<int>(FObservations[position].ID));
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
