#include "nikon/line_index.h"

#include <algorithm>

#include "util/text.h"

namespace rawbridge {

namespace {

// The record code test of every line, without a call.
inline bool IsCode(std::string_view line, char first, char second)
{
    return line.size() >= 2 && line[0] == first && line[1] == second;
}

} // namespace

LineIndex::LineIndex(std::span<const std::string_view> lines)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (IsCode(line, 'R', 'E'))
            FRecords.push_back(i);
        else if (IsCode(line, 'S', 'T'))
            FStations.push_back(i);
        if (IsResectionStart(line))
            FStarts.push_back(i);
        if (IsFaceObservation(line))
            FFaces.push_back(i);
        if (IsStdDevComment(line))
            FStdDevs.push_back(i);
        if (IsCoordinateRecord(line))
            FCoordinates.emplace(CoordinateName(line), i); // the first one stays
    }
}

bool LineIndex::IsResectionStart(std::string_view line)
{
    if (!IsCode(line, 'C', 'O'))
        return false;
    std::string_view fields = SafeSub(line, 3);
    return ContainsUpper(fields, "START") && ContainsUpper(fields, "RESECTION");
}

bool LineIndex::IsFaceObservation(std::string_view line)
{
    return IsCode(line, 'F', '1') || IsCode(line, 'F', '2');
}

bool LineIndex::IsCoordinateRecord(std::string_view line)
{
    return IsCode(line, 'U', 'C') || IsCode(line, 'U', 'P') || IsCode(line, 'M', 'C') ||
           IsCode(line, 'M', 'P') || IsCode(line, 'C', 'C') || IsCode(line, 'R', 'E');
}

bool LineIndex::IsStdDevComment(std::string_view line)
{
    return ContainsUpper(line, "STD DEV OF COORDS");
}

std::string_view LineIndex::CoordinateName(std::string_view line)
{
    std::string_view fields = SafeSub(line, 3);
    return TruncatedView(TrimSpacesView(fields.substr(0, fields.find(','))), 16);
}

LineIndex::ResectionBlock LineIndex::ResectionAhead(std::size_t next) const
{
    ResectionBlock block;
    const std::size_t record = NextOf(FRecords, next);
    if (record == None || NextOf(FStarts, next) < record)
        return block;
    block.Record = record;
    const std::size_t face = NextOf(FFaces, next);
    if (face < record)
        block.FirstObservation = face;
    return block;
}

std::size_t LineIndex::ResidualObservation(std::size_t commentIndex, int n) const
{
    const std::size_t start = LastOf(FStarts, commentIndex);
    if (start == None || start == 0 || n < 1)
        return None;
    auto at = std::lower_bound(FFaces.begin(), FFaces.end(), start + 1);
    if (static_cast<std::size_t>(FFaces.end() - at) < static_cast<std::size_t>(n))
        return None;
    const std::size_t face = at[n - 1];
    return face < commentIndex ? face : None;
}

std::size_t LineIndex::FirstCoordinateRecord(std::string_view name) const
{
    auto found = FCoordinates.find(name);
    return found == FCoordinates.end() ? None : found->second;
}

std::size_t LineIndex::NextOf(const std::vector<std::size_t> &at, std::size_t from)
{
    auto found = std::lower_bound(at.begin(), at.end(), from);
    return found == at.end() ? None : *found;
}

std::size_t LineIndex::LastOf(const std::vector<std::size_t> &at, std::size_t before)
{
    auto found = std::lower_bound(at.begin(), at.end(), before);
    return found == at.begin() ? None : *(found - 1);
}

} // namespace rawbridge
