// Where the lines that the reader looks for stand in a raw file, found in one
// pass when the conversion starts: the searches of a resection (the next RE
// record, the next ST record, the nearest start comment, the n-th face
// observation, the standard deviations) and the point search of the residuals
// then cost a lookup instead of a walk over the file.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace rawbridge {

class LineIndex {
public:
    static constexpr std::size_t None = static_cast<std::size_t>(-1);

    // A long file is read in chunks on a few threads.
    explicit LineIndex(std::span<const std::string_view> lines);
    // The same index, read in the given number of chunks (tests force many
    // on short files; 1 reads it in one pass).
    LineIndex(std::span<const std::string_view> lines, std::size_t chunks);

    // The look-ahead of a resection start comment, from the line after it:
    // the RE record the block runs to (None when another start comment or
    // the end of the file comes first) and the first face observation
    // before that record (None when there is none).
    struct ResectionBlock {
        std::size_t Record = None;
        std::size_t FirstObservation = None;
    };
    ResectionBlock ResectionAhead(std::size_t next) const;
    // The first ST record after line from; None when there is none.
    std::size_t StationAfter(std::size_t from) const { return NextOf(FStations, from + 1); }
    // The first "STD DEV OF COORDS" line at or after start, and the nearest
    // one at or before start (start may be the line count); None when there
    // is none.
    std::size_t StdDevFrom(std::size_t start) const { return NextOf(FStdDevs, start); }
    // The first line at or after start that holds "T-P CORRECTION" (in any
    // case); None when there is none.
    std::size_t TpCorrectionFrom(std::size_t start) const { return NextOf(FTpCorrections, start); }
    std::size_t StdDevUpTo(std::size_t start) const { return LastOf(FStdDevs, start + 1); }
    // The face observation a labelled residual comment at commentIndex
    // belongs to: the n-th (from 1) after the nearest resection start
    // comment above it. None when there is no such start comment, when it is
    // the first line, or when the n-th observation does not come before the
    // residual comment.
    std::size_t ResidualObservation(std::size_t commentIndex, int n) const;
    // The first coordinate record whose name (its first field, cut to 16
    // bytes) is name; None when there is none.
    std::size_t FirstCoordinateRecord(std::string_view name) const;

    // What the index looks for, one line at a time.
    static bool IsResectionStart(std::string_view line);
    static bool IsFaceObservation(std::string_view line);
    static bool IsCoordinateRecord(std::string_view line);
    static bool IsStdDevComment(std::string_view line);
    static bool IsTpCorrectionLine(std::string_view line);
    // The name a coordinate record is found by.
    static std::string_view CoordinateName(std::string_view line);

private:
    // The first entry of at that is from or more; the last that is below
    // before. None when there is none.
    static std::size_t NextOf(const std::vector<std::size_t> &at, std::size_t from);
    static std::size_t LastOf(const std::vector<std::size_t> &at, std::size_t before);

    // The lines of each kind, in order.
    struct Positions {
        std::vector<std::size_t> Records, Starts, Faces, Stations, StdDevs, TpCorrections;
        // Every coordinate record: its name, its line and the hash of the name.
        struct Coordinate {
            std::string_view Name;
            std::size_t Line;
            std::size_t Hash;
        };
        std::vector<Coordinate> Coordinates;
    };
    static void Collect(std::span<const std::string_view> lines, std::size_t first,
                        Positions &into);
    static std::size_t HashOf(std::string_view name);

    std::vector<std::size_t> FRecords, FStarts, FFaces, FStations, FStdDevs, FTpCorrections;
    // The first coordinate record of each name, in a table for each share of
    // the names (a name's share is its hash modulo the count of tables),
    // each filled on a thread of its own from the records in line order.
    // Each is open-addressed: a power of two of slots, found from the hash
    // divided by the count of tables, a free slot's line being None. Filled
    // in one table on the reading thread, the table of a million typical
    // lines took 4 to 6 ms before the first line was read.
    struct Slot {
        std::string_view Name;
        std::size_t Line = None;
    };
    using Table = std::vector<Slot>;
    void FillCoordinates(const std::vector<Positions> &parts, std::size_t share);
    std::vector<Table> FCoordinates;
};

} // namespace rawbridge
