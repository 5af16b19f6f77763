// Where the lines that the reader looks for stand in a raw file, found in one
// pass when the conversion starts: the searches of a resection (the next RE
// record, the next ST record, the nearest start comment, the n-th face
// observation, the standard deviations) and the point search of the residuals
// then cost a lookup instead of a walk over the file.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rawbridge {

class LineIndex {
public:
    static constexpr std::size_t None = static_cast<std::size_t>(-1);

    explicit LineIndex(std::span<const std::string_view> lines);

    // The first line at or after from of each kind; None when there is none.
    std::size_t NextResectionRecord(std::size_t from) const { return NextOf(FRecords, from); }
    std::size_t NextResectionStart(std::size_t from) const { return NextOf(FStarts, from); }
    std::size_t NextFaceObservation(std::size_t from) const { return NextOf(FFaces, from); }
    std::size_t NextStation(std::size_t from) const { return NextOf(FStations, from); }
    std::size_t NextStdDev(std::size_t from) const { return NextOf(FStdDevs, from); }
    // The last line before `before` of each kind; None when there is none.
    std::size_t LastResectionStart(std::size_t before) const { return LastOf(FStarts, before); }
    std::size_t LastStdDev(std::size_t before) const { return LastOf(FStdDevs, before); }
    // The n-th face observation (n from 1) at or after from; None when the
    // file has fewer.
    std::size_t NthFaceObservation(std::size_t from, int n) const;
    // The first coordinate record whose name (its first field, cut to 16
    // bytes) is name; None when there is none.
    std::size_t FirstCoordinateRecord(std::string_view name) const;

    // What the index looks for, one line at a time.
    static bool IsResectionStart(std::string_view line);
    static bool IsFaceObservation(std::string_view line);
    static bool IsCoordinateRecord(std::string_view line);
    static bool IsStdDevComment(std::string_view line);
    // The name a coordinate record is found by.
    static std::string_view CoordinateName(std::string_view line);

private:
    static std::size_t NextOf(const std::vector<std::size_t> &at, std::size_t from);
    static std::size_t LastOf(const std::vector<std::size_t> &at, std::size_t before);

    std::vector<std::size_t> FRecords, FStarts, FFaces, FStations, FStdDevs;
    std::unordered_map<std::string_view, std::size_t> FCoordinates;
};

} // namespace rawbridge
