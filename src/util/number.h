// Numbers read from and written to field data text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "util/text.h"

// The field readers go inline into every field they read.
#if defined(__GNUC__)
#define RAWBRIDGE_FIELD_INLINE [[gnu::always_inline]] inline
#else
#define RAWBRIDGE_FIELD_INLINE inline
#endif

namespace rawbridge {

// The absent-number marker. Every test against it is an exact equality test.
inline constexpr double NullValue = 1.0e308;

// Decimal text: optional leading blanks, optional sign, digits with an
// optional "." and digits, optional exponent; nothing may follow. A mantissa
// that is only a point reads as 0. Overflow, inf, nan, hex and locale commas
// are not numbers.
std::optional<double> ParseNumber(std::string_view text);
// ParseNumber, with NullValue for text that is not a number.
double NumberOrNull(std::string_view text);

// A whole decimal number within 32 signed bits: optional leading blanks, an
// optional sign, then digits only.
std::optional<std::int32_t> ParseInt32(std::string_view text);

// Fixed-point text with exactly `decimals` digits after ".": the exact binary
// value rounded to 18 significant digits (halves away from zero), then to the
// decimals (halves away from zero). No "-" when every written digit is zero;
// from 1e18 upward the exponent form ("1E20"). A value that is not finite
// gives the empty text.
std::string FormatFixed(double value, int decimals);
// The digits FormatFixed(magnitude, decimals) writes for a magnitude of 0 or
// more, without the point, as a whole number, when the fast path of
// FormatFixed finds them (below 1e17, at most 19 decimals, not within 2^-64
// of a rounding bound); none otherwise: FormatFixed then gives the text.
std::optional<std::uint64_t> FixedDigits(double magnitude, int decimals);
// FormatFixed written to out, which has room for FixedShortLength bytes, when
// the fast path of FormatFixed writes it (as it does nearly every number of
// the output formats): its length. 0 otherwise: FormatFixed then gives the
// text. Bytes of the room past the length may be overwritten.
inline constexpr std::size_t FixedShortLength = 64;
std::size_t FormatFixedShort(double value, int decimals, char *out);
// FormatFixed appended to out.
void AppendFixed(std::string &out, double value, int decimals);
// NumberOrNull(FormatFixed(value, decimals)): the number that the text reads
// back as.
double FixedReadBack(double value, int decimals);

// A short decimal text: an optional sign, digits and at most one point, up
// to 15 digits in all, read as the whole number of its digits and the count
// of its decimals. False for any other text.
struct ShortDecimal {
    bool Negative = false;
    std::uint64_t Digits = 0;
    long Decimals = 0;
};
// The sign, the digits and the point of a short decimal, read from p (short
// of end) on: p stops at the first byte that is none of them. The count of
// digits read; the whole number may wrap when they are too many.
RAWBRIDGE_FIELD_INLINE long ScanDecimalDigits(const char *&p, const char *end, ShortDecimal &number)
{
    const bool negative = *p == '-';
    if (negative || *p == '+')
        ++p;
    const char *const first = p;
    std::uint64_t whole = 0;
    while (p < end && static_cast<unsigned char>(*p - '0') < 10)
        whole = whole * 10 + static_cast<unsigned char>(*p++ - '0');
    long digits = p - first, decimals = 0;
    if (p < end && *p == '.') {
        const char *const point = ++p;
        while (p < end && static_cast<unsigned char>(*p - '0') < 10)
            whole = whole * 10 + static_cast<unsigned char>(*p++ - '0');
        decimals = p - point;
        digits += decimals;
    }
    number = ShortDecimal{negative, whole, decimals};
    return digits;
}

inline bool ScanShortDecimal(std::string_view text, ShortDecimal &number)
{
    const char *p = text.data(), *const end = p + text.size();
    if (p == end)
        return false;
    ShortDecimal scanned;
    const long digits = ScanDecimalDigits(p, end, scanned);
    if (p != end || digits == 0 || digits > 15)
        return false;
    number = scanned;
    return true;
}

// The number of a short decimal: its digits and the power of ten are exact
// doubles, so one division rounds correctly, as from_chars does.
inline constexpr double ExactPowersOfTen[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
inline double ShortDecimalValue(const ShortDecimal &number)
{
    const double value = static_cast<double>(number.Digits) / ExactPowersOfTen[number.Decimals];
    return number.Negative ? -value : value;
}

// The field at the front of a record's fields read as a short decimal in
// the same pass that finds its end: true when the text up to the first
// comma (or the end), blanks at both ends left out, is one; number then
// holds it and fields lose that text, the comma and the blanks at both ends
// of what stays, as a split at the comma leaves them. False, with fields
// unchanged, for any other field.
RAWBRIDGE_FIELD_INLINE bool NextShortDecimalField(std::string_view &fields, ShortDecimal &number)
{
    const char *p = fields.data(), *const end = p + fields.size();
    while (p < end && *p == ' ')
        ++p;
    if (p == end)
        return false;
    ShortDecimal scanned;
    const long digits = ScanDecimalDigits(p, end, scanned);
    if (digits == 0 || digits > 15)
        return false;
    while (p < end && *p == ' ')
        ++p;
    if (p == end) {
        fields = std::string_view();
    } else if (*p == ',') {
        fields = TrimSpacesView(std::string_view(p + 1, static_cast<std::size_t>(end - p - 1)));
    } else {
        return false;
    }
    number = scanned;
    return true;
}

} // namespace rawbridge
