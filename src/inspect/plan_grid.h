// The plan's measures: the spacing of the coordinate grid, the length of
// the scale bar and how their numbers are written.
#pragma once

#include <string>

namespace rawbridge::inspect {

// 1, 2 or 5 times a power of ten: the largest at most atMost.
double RoundLengthAtMost(double atMost);
// The same, the smallest at least atLeast.
double RoundLengthAtLeast(double atLeast);

// A grid coordinate at the grid's spacing: as many decimals as the
// spacing needs, never "-0"; from a trillion on, in powers of ten.
std::string GridNumber(double value, double step);
// A length on the scale bar, such as "50", "2000", "0.5" or "2e+15".
std::string LengthText(double length);

} // namespace rawbridge::inspect
