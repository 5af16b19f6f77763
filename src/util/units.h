// The units of a job, as its header declares them, and the one set of
// conversions between them that the reader, every emitter and the plan view
// use. The enumerators keep the codes of the raw format's header rules and
// of the DC header record, in that order.
#pragma once

#include <numbers>

#include "util/number.h"

namespace rawbridge {

namespace units {

enum class Angle : unsigned char { Degrees, Gons, Mils };
enum class Distance : unsigned char { Metres, Feet, UsSurveyFeet };
enum class Temperature : unsigned char { Celsius, Fahrenheit };
enum class Pressure : unsigned char { MillimetresOfMercury, InchesOfMercury, Hectopascals };

} // namespace units

struct JobUnits {
    units::Angle Angle = units::Angle::Degrees;
    units::Distance Distance = units::Distance::Metres;
    units::Temperature Temperature = units::Temperature::Celsius;
    units::Pressure Pressure = units::Pressure::MillimetresOfMercury;
};

// The code of a unit as a digit of the DC header record and an index of
// unit name tables.
template <typename Unit> constexpr int CodeOf(Unit unit)
{
    return static_cast<int>(unit);
}

inline constexpr double Pi = std::numbers::pi;

// A full circle in the unit: 360, 400 or 6400.
constexpr double FullCircle(units::Angle unit)
{
    switch (unit) {
    case units::Angle::Gons: return 400.0;
    case units::Angle::Mils: return 6400.0;
    default: return 360.0;
    }
}

constexpr double HalfCircle(units::Angle unit)
{
    switch (unit) {
    case units::Angle::Gons: return 200.0;
    case units::Angle::Mils: return 3200.0;
    default: return 180.0;
    }
}

// Every conversion below leaves NullValue as it is.

inline double AngleToDegrees(double value, units::Angle unit)
{
    if (value == NullValue)
        return value;
    switch (unit) {
    case units::Angle::Gons: return value * 0.9;
    case units::Angle::Mils: return value * 0.05625;
    default: return value;
    }
}

inline double AngleToRadians(double value, units::Angle unit)
{
    return value == NullValue ? value : value * Pi / HalfCircle(unit);
}

inline double DistanceToMetres(double value, units::Distance unit)
{
    if (value == NullValue)
        return value;
    switch (unit) {
    case units::Distance::Feet: return value * 0.3048;
    case units::Distance::UsSurveyFeet: return value * 0.304800609601;
    default: return value;
    }
}

inline double TemperatureToCelsius(double value, units::Temperature unit)
{
    if (value == NullValue || unit != units::Temperature::Fahrenheit)
        return value;
    return (value - 32.0) * 5.0 / 9.0;
}

// Millimetres or inches of mercury to millibars (hectopascals stay).
inline double PressureToMillibars(double value, units::Pressure unit)
{
    constexpr double MillimetresOfMercuryPerMillibar = 0.75006;
    constexpr double MillimetresPerInch = 25.4;
    if (value == NullValue)
        return value;
    switch (unit) {
    case units::Pressure::MillimetresOfMercury: return value / MillimetresOfMercuryPerMillibar;
    case units::Pressure::InchesOfMercury:
        return value * MillimetresPerInch / MillimetresOfMercuryPerMillibar;
    default: return value;
    }
}

} // namespace rawbridge
