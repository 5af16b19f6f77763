#include "formats/dc/dc_point.h"

#include <algorithm>

#include "util/number.h"
#include "util/text.h"

namespace rawbridge {

namespace {

// 0-based offsets of the fields of a coordinate record (columns 5-20,
// 21-36, 37-52, 53-68, 69-84).
constexpr std::size_t NameAt = 4, FirstAt = 20, SecondAt = 36, ElevationAt = 52, CodeAt = 68;
constexpr std::size_t FieldWidth = 16;
// Column 45 of the header holds the coordinate order.
constexpr std::size_t OrderAt = 44;

std::string Field(std::string_view line, std::size_t at)
{
    return Trim(SafeSub(line, at, FieldWidth));
}

// The coordinate rewritten with 3 decimals, or nothing when it is no number.
std::optional<std::string> Coordinate(const std::string &text)
{
    std::optional<double> value = ParseNumber(text);
    if (!value)
        return std::nullopt;
    return FormatFixed(*value, 3);
}

} // namespace

bool IsPointRecord(std::string_view line)
{
    return StartsWith(line, DCPointRecord) || StartsWith(line, DCCoordinateRecord);
}

bool HeaderSetsNorthFirst(std::string_view headerLine)
{
    return headerLine.size() <= OrderAt || headerLine[OrderAt] == '1';
}

std::optional<DCPoint> ParseDCPoint(std::string_view line, bool northFirst)
{
    std::string name = Field(line, NameAt);
    std::string north = Field(line, northFirst ? FirstAt : SecondAt);
    std::string east = Field(line, northFirst ? SecondAt : FirstAt);
    if (north.empty() || east.empty())
        return std::nullopt;
    std::string elevation = Field(line, ElevationAt);
    DCPoint point;
    point.Name = CommasToUnderscores(std::move(name));
    point.Code = CommasToUnderscores(Field(line, CodeAt));
    std::optional<std::string> n = Coordinate(north), e = Coordinate(east);
    if (!n || !e)
        return std::nullopt;
    point.North = std::move(*n);
    point.East = std::move(*e);
    if (!elevation.empty())
        point.Elevation = Coordinate(elevation).value_or(std::string());
    return point;
}

bool IsIntegerName(std::string_view name)
{
    return ParseInt32(name).has_value();
}

std::string CommasToUnderscores(std::string text)
{
    std::replace(text.begin(), text.end(), ',', '_');
    return text;
}

} // namespace rawbridge
