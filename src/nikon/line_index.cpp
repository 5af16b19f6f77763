/*
 * Goes through the lines of a raw file once and remembers where the records of interest are, so
 * that later questions need no new scan. Collect gathers the positions of one chunk of lines, the
 * constructor joins the chunks in line order, and FillCoordinates builds hash tables from
 * coordinate names to their first lines. The lookups then only read. They use binary search, so
 * the joined lists must stay in ascending order.
 */
#include "nikon/line_index.h"

#include <algorithm>
#include <functional>

#include "util/chunks.h"
#include "util/text.h"

namespace rawbridge {

namespace {

// The record code test of every line, without a call.
inline bool IsCode(std::string_view line, char first, char second)
{
    return line.size() >= 2 && line[0] == first && line[1] == second;
}

// From this many lines on, the index is read in chunks on a few threads.
constexpr std::size_t ChunkedLines = 65536;

} // namespace

LineIndex::LineIndex(std::span<const std::string_view> lines)
    : LineIndex(lines, ChunkCountFor(lines.size(), ChunkedLines))
{
}

// The chunk count changes how the work is split, not what the lookups answer.
LineIndex::LineIndex(std::span<const std::string_view> lines, std::size_t chunks)
{
    // first divides by the chunk count, so zero must not get through.
    chunks = std::max<std::size_t>(chunks, 1);
    std::vector<Positions> parts(chunks);
    auto first = [&](std::size_t chunk) {
        // 10 lines in 3 chunks start at 0, 3 and 6, and first(3) gives 10, the end of the last
        // chunk. Taking quotient and remainder separately avoids multiplying the full line count
        // by the chunk number.
        return lines.size() / chunks * chunk + lines.size() % chunks * chunk / chunks;
    };
    RunChunks(chunks, [&](std::size_t i) {
        const std::size_t from = first(i);
        // Each chunk fills its own element of parts, so the chunks need no lock.
        Collect(lines.subspan(from, first(i + 1) - from), from, parts[i]);
    });
    auto join = [&](std::vector<std::size_t> &to, std::vector<std::size_t> Positions::*of) {
        if (chunks == 1) {
            to = std::move(parts[0].*of);
            return;
        }
        std::size_t total = 0;
        for (const Positions &part : parts)
            total += (part.*of).size();
        to.reserve(total);
        // Chunks are appended in file order, which keeps the joined list ascending.
        for (const Positions &part : parts)
            to.insert(to.end(), (part.*of).begin(), (part.*of).end());
    };
    join(FRecords, &Positions::Records);
    join(FStarts, &Positions::Starts);
    join(FFaces, &Positions::Faces);
    join(FStations, &Positions::Stations);
    join(FStdDevs, &Positions::StdDevs);
    join(FTpCorrections, &Positions::TpCorrections);
    // Sized before the shares run, since FillCoordinates takes the number of shares from it and
    // each share writes only its own table. The joins above leave the Coordinates lists in parts
    // untouched for this step.
    FCoordinates.resize(chunks);
    RunChunks(chunks, [&](std::size_t share) { FillCoordinates(parts, share); });
}

void LineIndex::FillCoordinates(const std::vector<Positions> &parts, std::size_t share)
{
    const std::size_t shares = FCoordinates.size();
    std::size_t records = 0;
    for (const Positions &part : parts)
        for (const Positions::Coordinate &record : part.Coordinates)
            records += record.Hash % shares == share ? 1 : 0;
    // At most three slots in four taken: a short probe, a small table.
    std::size_t slots = 16;
    // 100 records need 256 slots, as 128 would allow only 96. The size stays a power of two for
    // the mask, and the slots left free are what ends an unsuccessful probe.
    while (slots / 4 * 3 < records)
        slots *= 2;
    Table &table = FCoordinates[share];
    table.resize(slots);
    const std::size_t mask = slots - 1;
    for (const Positions &part : parts) {
        for (const Positions::Coordinate &record : part.Coordinates) {
            if (record.Hash % shares != share)
                continue;
            // The remainder of the hash already chose the share and is the same for all names in
            // this table, so the quotient picks the slot. FirstCoordinateRecord must probe in the
            // same way.
            for (std::size_t at = record.Hash / shares & mask;; at = (at + 1) & mask) {
                Slot &slot = table[at];
                if (slot.Line == None) {
                    slot = {record.Name, record.Line};
                    break;
                }
                if (slot.Name == record.Name)
                    break; // the first one stays
            }
        }
    }
}

void LineIndex::Collect(std::span<const std::string_view> lines, std::size_t first, Positions &into)
{
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string_view line = lines[k];
        const std::size_t i = first + k;
        // A line can enter several lists: an RE line is kept here and again as a coordinate
        // record.
        if (IsCode(line, 'R', 'E'))
            into.Records.push_back(i);
        else if (IsCode(line, 'S', 'T'))
            into.Stations.push_back(i);
        if (IsResectionStart(line))
            into.Starts.push_back(i);
        if (IsFaceObservation(line))
            into.Faces.push_back(i);
        if (IsStdDevComment(line))
            into.StdDevs.push_back(i);
        if (IsTpCorrectionLine(line))
            into.TpCorrections.push_back(i);
        if (IsCoordinateRecord(line)) {
            const std::string_view name = CoordinateName(line);
            into.Coordinates.push_back({name, i, HashOf(name)});
        }
    }
}

std::size_t LineIndex::HashOf(std::string_view name)
{
    return std::hash<std::string_view>{}(name);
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

bool LineIndex::IsTpCorrectionLine(std::string_view line)
{
    return ContainsUpper(line, "T-P CORRECTION");
}

std::string_view LineIndex::CoordinateName(std::string_view line)
{
    std::string_view fields = SafeSub(line, 3);
    // "UC,A1,..." gives "A1"; without a comma the whole rest is the name. The cut to 16 matches
    // the one HandleCoordinate makes, so a longer name has to be cut before it is looked up.
    return TruncatedView(TrimSpacesView(fields.substr(0, fields.find(','))), 16);
}

LineIndex::ResectionBlock LineIndex::ResectionAhead(std::size_t next) const
{
    ResectionBlock block;
    const std::size_t record = NextOf(FRecords, next);
    // A resection that starts before the RE record owns that record, so the block stays empty.
    // These comparisons need None to be greater than any line index.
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
    // Checked before at[n - 1] is read; n is at least 1 here, so the cast cannot wrap. With a
    // start at 50, faces at 52, 53 and 55 and n = 2 the answer is 53, provided the comment comes
    // later than that.
    if (static_cast<std::size_t>(FFaces.end() - at) < static_cast<std::size_t>(n))
        return None;
    const std::size_t face = at[n - 1];
    return face < commentIndex ? face : None;
}

std::size_t LineIndex::FirstCoordinateRecord(std::string_view name) const
{
    const std::size_t hash = HashOf(name), shares = FCoordinates.size();
    const Table &table = FCoordinates[hash % shares];
    const std::size_t mask = table.size() - 1;
    for (std::size_t at = hash / shares & mask;; at = (at + 1) & mask) {
        const Slot &slot = table[at];
        if (slot.Line == None)
            return None;
        if (slot.Name == name)
            return slot.Line;
    }
}

std::size_t LineIndex::NextOf(const std::vector<std::size_t> &at, std::size_t from)
{
    // from itself counts, whereas LastOf leaves its bound out: for positions 3 and 8, NextOf from
    // 8 gives 8 and LastOf before 8 gives 3.
    auto found = std::lower_bound(at.begin(), at.end(), from);
    return found == at.end() ? None : *found;
}

std::size_t LineIndex::LastOf(const std::vector<std::size_t> &at, std::size_t before)
{
    auto found = std::lower_bound(at.begin(), at.end(), before);
    return found == at.begin() ? None : *(found - 1);
}

} // namespace rawbridge
