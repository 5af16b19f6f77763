/*
 * Steps a length to a round one by trying multiples of its own power of ten, and prints numbers
 * with no more digits than the spacing needs.
 */
#include "inspect/plan_grid.h"

#include <cmath>
#include <cstdio>

namespace rawbridge::inspect {

double RoundLengthAtMost(double atMost)
{
    // Zero, negative, infinite and NaN input gives 1, as log10 has no usable result for it; the
    // negated test is what catches NaN.
    if (!(atMost > 0.0) || !std::isfinite(atMost))
        return 1.0;
    double power = std::pow(10.0, std::floor(std::log10(atMost)));
    // For 70 the power is 10 and 5 * 10 is the first to fit, so the result is 50.
    for (double step : {5.0, 2.0, 1.0})
        if (step * power <= atMost * (1 + 1e-12))
            return step * power;
    return power;
}

double RoundLengthAtLeast(double atLeast)
{
    if (!(atLeast > 0.0) || !std::isfinite(atLeast))
        return 1.0;
    double power = std::pow(10.0, std::floor(std::log10(atLeast)));
    for (double step : {1.0, 2.0, 5.0, 10.0})
        if (step * power >= atLeast * (1 - 1e-12))
            return step * power;
    return 10.0 * power;
}

std::string GridNumber(double value, double step)
{
    // A step of 0.5 gives one decimal and 0.02 gives two; the 1e-9 keeps a rounding error in log10
    // from adding a decimal at 0.01.
    int decimals = step >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    if (decimals > 12)
        decimals = 12;
    if (std::fabs(value) < step / 2)
        value = 0.0;
    char buf[64];
    // Past a trillion units the digits say nothing a surveyor could use.
    if (std::fabs(value) >= 1e12)
        std::snprintf(buf, sizeof buf, "%.6g", value);
    else
        std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

std::string LengthText(double length)
{
    char buf[32];
    if (length >= 1.0 && length < 1e12)
        std::snprintf(buf, sizeof buf, "%.0f", length);
    else
        std::snprintf(buf, sizeof buf, "%g", length);
    return buf;
}

} // namespace rawbridge::inspect
