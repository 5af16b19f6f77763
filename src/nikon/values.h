// Value helpers of the Nikon reader: fields, angles, faces, dates and times.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "util/number.h"
#include "util/text.h"
#include "util/units.h"

namespace rawbridge {

// The first separator in [p, end), or end. Eight bytes at a time: a byte
// equal to the separator is zero in word ^ pattern, and the lowest zero byte
// is the lowest one flagged.
inline const char *FindSeparator(const char *p, const char *end, char separator)
{
    if constexpr (std::endian::native == std::endian::little) {
        const std::uint64_t pattern = 0x0101010101010101ULL * static_cast<unsigned char>(separator);
        for (; end - p >= 8; p += 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            word ^= pattern;
            const std::uint64_t zero =
                (word - 0x0101010101010101ULL) & ~word & 0x8080808080808080ULL;
            if (zero)
                return p + std::countr_zero(zero) / 8;
        }
    }
    while (p < end && *p != separator)
        ++p;
    return p;
}

// The text of s up to the first separator, blank-trimmed; s loses that text
// and the separator and is blank-trimmed again. Without a separator the
// whole of s (trimmed) is returned and s becomes empty.
std::string NextField(std::string &s, char separator);
// The same on a view: the field is a view into the text s looks at.
// Inline: the record loop reads every field of every line through it.
inline std::string_view NextField(std::string_view &s, char separator)
{
    const char *const begin = s.data(), *const end = begin + s.size();
    const char *const cut = FindSeparator(begin, end, separator);
    s = cut == end
            ? std::string_view()
            : TrimSpacesView(std::string_view(cut + 1, static_cast<std::size_t>(end - cut - 1)));
    return TrimSpacesView(std::string_view(begin, static_cast<std::size_t>(cut - begin)));
}

// Packed DDD.MMSSs degrees to decimal degrees; NullValue stays.
double DmsToDegrees(double packed);
// Brought into 0..Full; a value equal to Full stays Full.
double NormalizeAngle(double angle, units::Angle angleUnit);
// '1' or '2' from the vertical angle.
inline char FaceFromVerticalAngle(units::Angle angleUnit, bool zenithZero, double v)
{
    if (v == NullValue)
        return '1';
    double full = FullCircle(angleUnit);
    if (zenithZero)
        return (full / 2 <= v && v < full) ? '2' : '1';
    return (full / 4 <= v && v < 3 * full / 4) ? '2' : '1';
}
// A raw angle of the file in the job's angle unit; NullValue stays.
double AngleFromRaw(double raw, units::Angle angleUnit, double angleFactor);
// AngleFromRaw of the number a field holds (NullValue when it holds none).
double AngleFieldFromRaw(std::string_view field, units::Angle angleUnit, double angleFactor);

// Degrees from the digits DDDMMSSs of the 5-decimal text of a packed angle.
inline double DegreesOfDigits(double sign, std::uint64_t digits)
{
    if (digits <= 0xFFFFFFFFU) {
        // Every angle of a circle: the same steps in 32 bits, which divide
        // faster.
        const auto d = static_cast<std::uint32_t>(digits);
        const int minutes = static_cast<int>(d / 1000 % 100);
        const int tenths = static_cast<int>(d % 1000);
        return sign * (static_cast<double>(d / 100000) + minutes / 60.0 + (tenths / 10.0) / 3600.0);
    }
    double degrees = static_cast<double>(digits / 100000);
    int minutes = static_cast<int>(digits / 1000 % 100);
    int tenths = static_cast<int>(digits % 1000);
    return sign * (degrees + minutes / 60.0 + (tenths / 10.0) / 3600.0);
}

// AngleFromRaw of a short decimal. In degrees, a text of at most 5 decimals
// below 10^9 comes back unchanged from the number read from it (its distance
// from the number is far below half the fifth decimal), so its digits are
// the ones DmsToDegrees works with.
inline double AngleOfShortDecimal(const ShortDecimal &number, units::Angle angleUnit,
                                  double angleFactor)
{
    if (angleUnit == units::Angle::Degrees && number.Decimals <= 5) {
        std::uint64_t whole = number.Digits;
        for (long i = number.Decimals; i < 5; ++i)
            whole *= 10;
        if (whole < 100000000000000ULL) // 10^9 degrees
            return DegreesOfDigits(number.Negative && whole != 0 ? -1.0 : 1.0, whole);
    }
    return AngleFromRaw(ShortDecimalValue(number), angleUnit, angleFactor);
}

// The pressure unit a text names (upper case): 0 mmHg, 1 inHg, 2 hPa, the
// last of them winning; otherwise the given unit.
units::Pressure PressureUnitNamed(std::string_view upperText, units::Pressure otherwise);

// dateText + "T" + timeText when timeText holds a time, else empty.
std::string TimeStamp(std::string_view dateText, std::string_view timeText);
// The same into out, which it replaces.
void TimeStampInto(std::string &out, std::string_view dateText, std::string_view timeText);
// "01".."12" for a three-letter English month abbreviation (any case), else empty.
std::string MonthNumber(std::string_view abbreviation);
// A comment date "dd-MMM-yyyy hh:mm:ss": true with the yyyy-mm-dd date and
// the time when text is one (a month that is not an abbreviation is not a date).
bool ParseCommentDate(std::string_view text, std::string &dateText, std::string &timeText);

} // namespace rawbridge
