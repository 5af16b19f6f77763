// The reading of a DC file's point records, for the point upload.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rawbridge {

// One point as it goes to the upload file: name and code as read (trimmed),
// coordinates rewritten with 3 decimals, the elevation empty when absent or
// not a number.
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

} // namespace rawbridge
