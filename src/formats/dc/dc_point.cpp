#include "formats/dc/dc_point.h"

#include "formats/dc/dc_records.h"
#include "util/number.h"
#include "util/text.h"

namespace rawbridge {

namespace {

using namespace dc;

std::string Field(std::string_view line, std::size_t at)
{
    return Trim(SafeSub(line, at, static_cast<std::size_t>(FieldWidth)));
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
    return StartsWith(line, PointType) || StartsWith(line, CoordinateType);
}

bool HeaderSetsNorthFirst(std::string_view headerLine)
{
    return headerLine.size() <= HeaderOrderAt || headerLine[HeaderOrderAt] == NorthFirst;
}

std::optional<DCPoint> ParseDCPoint(std::string_view line, bool northFirst)
{
    std::string name = Field(line, CoordinateNameAt);
    std::string north = Field(line, northFirst ? CoordinateFirstAt : CoordinateSecondAt);
    std::string east = Field(line, northFirst ? CoordinateSecondAt : CoordinateFirstAt);
    if (north.empty() || east.empty())
        return std::nullopt;
    std::string elevation = Field(line, CoordinateElevationAt);
    DCPoint point;
    point.Name = std::move(name);
    point.Code = Field(line, CoordinateCodeAt);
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

} // namespace rawbridge
