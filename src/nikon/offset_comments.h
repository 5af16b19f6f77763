// The two comment lines that follow an offset observation: the measurement
// to the offset point ("CO,O/S MSR:...") and the offsets themselves
// ("CO,OFFSET:RIGHT=... OUT=... UP=...").
#pragma once

#include <string>
#include <string_view>

#include "util/number.h"

namespace rawbridge {

struct OffsetMeasurement {
    std::string_view Name; // at most 16 bytes, a view of the line
    double SlopeDistance = NullValue;
    double HorizontalAngle = NullValue; // as in the file, not yet converted
    double VerticalAngle = NullValue;
};

struct Offsets {
    double Right = 0.0, Out = 0.0, Up = 0.0;
};

// The whole "CO,O/S MSR" line: after the label and one separator, the
// blank-separated name, a value not used, slope distance, horizontal circle
// and vertical angle.
OffsetMeasurement ParseOffsetMeasurement(std::string_view line);
// The whole "CO,OFFSET" line: after the label and one separator, the right
// ("LEFT=" negative), out ("IN=" negative) and up ("DOWN=" negative)
// offsets; a value that is not a number is 0.
Offsets ParseOffsets(std::string_view line);

} // namespace rawbridge
