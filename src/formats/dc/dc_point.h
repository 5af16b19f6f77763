// The records of a DC file that the point upload reads, and the reading of
// one coordinate point record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rawbridge {

// Record types, by the first two characters of a line.
inline constexpr std::string_view DCHeaderRecord = "00";
inline constexpr std::string_view DCPointRecord = "08";
inline constexpr std::string_view DCCoordinateRecord = "69";
inline constexpr std::string_view DCNoteRecord = "13";
inline constexpr std::string_view DCLongCodeRecord = "B6";

// One point as it goes to the upload file: coordinates already rewritten
// with 3 decimals, the elevation empty when absent or not a number, commas
// in the name and the code replaced by underscores.
struct DCPoint {
    std::string Name, North, East, Elevation, Code;
};

// "08" and "69" lines: the only ones that give upload lines.
bool IsPointRecord(std::string_view line);
// The coordinate order a "00" line sets for the point records after it. A
// line too short to hold the order character counts as north first, as
// before any header.
bool HeaderSetsNorthFirst(std::string_view headerLine);

// The point of a "08" or "69" line, or nothing when its northing or easting
// is blank or not a number. The record type itself is not checked.
std::optional<DCPoint> ParseDCPoint(std::string_view line, bool northFirst);

// A name that is a whole number for an instrument (ParseInt32 gives its value).
bool IsIntegerName(std::string_view name);

// Upload lines have exactly five comma-separated fields, so commas inside a
// name or code become underscores.
std::string CommasToUnderscores(std::string text);

} // namespace rawbridge
