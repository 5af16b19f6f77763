/*
 * Goes once through the accepted point records, keeps the largest integer name and flags the names
 * that are not integers, then derives from that largest name where renumbering starts.
 */
#include "formats/upload/point_names.h"

#include <algorithm>
#include <optional>

#include "formats/dc/dc_point.h"
#include "formats/dc/dc_records.h"
#include "util/number.h"
#include "util/text.h"

namespace rawbridge {

std::int64_t FirstRenumberNumber(std::int64_t largestName)
{
    if (largestName == NoIntegerName)
        return 1000;
    // For 1500 the rest is 500, which gives 2000; for -1500 it is -500, which gives 0.
    std::int64_t rest = largestName % 1000; // truncating: the sign of the name
    if (rest == 999)
        return largestName + 1001;
    return largestName + 1000 - rest;
}

PointNameScan ScanPointNames(const std::vector<std::string> &lines)
{
    PointNameScan scan;
    std::int64_t largest = NoIntegerName;
    bool northFirst = true;
    for (const std::string &line : lines) {
        if (StartsWith(line, dc::HeaderType)) {
            // A header sets the coordinate order for the point records after it, until the next
            // header.
            northFirst = HeaderSetsNorthFirst(line);
            continue;
        }
        if (!IsPointRecord(line))
            continue;
        std::optional<DCPoint> point = ParseDCPoint(line, northFirst);
        if (!point)
            continue;
        if (std::optional<std::int32_t> value = ParseInt32(point->Name))
            largest = std::max<std::int64_t>(largest, *value);
        else
            scan.AlphaFound = true;
    }
    scan.FirstNumber = FirstRenumberNumber(largest);
    return scan;
}

} // namespace rawbridge
