// The scan of the point names before a conversion: are there names that are
// not whole numbers, and where does renumbering them start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rawbridge {

// The start value of the largest integer name; it also stands for "no
// integer name seen".
inline constexpr std::int64_t NoIntegerName = -99999999;

struct PointNameScan {
    bool AlphaFound = false;
    // The first number for a renumbered name. 64 bits: a largest name near
    // 2^31 puts it past the 32-bit range.
    std::int64_t FirstNumber = 1000;
};

// 1000 when there is no integer name, else the next multiple of 1000 that
// leaves at least one free number after the largest name: 1500 -> 2000,
// 1998 -> 2000, 1999 -> 3000, 2000 -> 3000.
std::int64_t FirstRenumberNumber(std::int64_t largestName);

// Looks at the names of exactly the point records that the conversion
// turns into upload lines ("08" and "69" records it accepts, read in the
// coordinate order of the header in force). A blank name is not a number.
PointNameScan ScanPointNames(const std::vector<std::string> &lines);

} // namespace rawbridge
