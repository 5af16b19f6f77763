// Numbers read from and written to field data text.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// Eight bytes of text as one word, the first byte lowest (little-endian
// machines only).
inline std::uint64_t LoadWord(const char *p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

inline constexpr std::uint64_t EachByte = 0x0101010101010101ULL;
// The low n bytes of a word, for n from 0 to 8.
inline constexpr std::uint64_t LowBytes[9] = {0,
                                              0xFFULL,
                                              0xFFFFULL,
                                              0xFFFFFFULL,
                                              0xFFFFFFFFULL,
                                              0xFFFFFFFFFFULL,
                                              0xFFFFFFFFFFFFULL,
                                              0xFFFFFFFFFFFFFFULL,
                                              ~0ULL};

// A word of text with '0' taken from each byte: a digit becomes its value,
// any other byte 10 or more.
inline std::uint64_t DigitValues(std::uint64_t word)
{
    return word ^ (0x30 * EachByte);
}

// The count of digit values the word begins with (8 when it is all digits).
// Each byte is tested without a carry into the next.
inline int LeadingDigitCount(std::uint64_t values)
{
    const std::uint64_t big = (values | ((values & (0x7F * EachByte)) + 0x76 * EachByte));
    return std::countr_zero(big & (0x80 * EachByte)) / 8;
}

// The whole number of the first count digit values of the word (1 to 8):
// they move to the top bytes, zero bytes standing in front of them, and are
// then paired into 2, 4 and 8 digits by three multiplications.
inline std::uint64_t WordDigitsValue(std::uint64_t values, int count)
{
    std::uint64_t v = values << (8 * (8 - count));
    v = v * 10 + (v >> 8); // each byte with the one after: pairs in the even bytes
    v = ((v & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32)) +
         ((v >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32))) >>
        32;
    return v;
}

// ScanDecimalDigits of a number of at most 8 digits, from p after its sign,
// its whole part and its decimals read a word at a time: -1, with p and
// number unchanged, for a longer number or one too near the end to read
// whole words of, which the scan byte by byte reads.
// It buys the reading thread of a 100,000-line typical KEL conversion 130.2
// -> 122.4 million instructions (callgrind).
inline long ScanDigitWords(const char *&p, const char *end, bool negative, ShortDecimal &number)
{
    if (end - p < 8)
        return -1;
    const std::uint64_t head = DigitValues(LoadWord(p));
    const int whole = LeadingDigitCount(head);
    if (whole == 8)
        return -1;
    const char *const point = p + whole;
    if (*point != '.') {
        number = ShortDecimal{negative, whole == 0 ? 0 : WordDigitsValue(head, whole), 0};
        p = point;
        return whole;
    }
    if (end - point < 9)
        return -1;
    const std::uint64_t tail = DigitValues(LoadWord(point + 1));
    const int decimals = LeadingDigitCount(tail);
    const int digits = whole + decimals;
    if (decimals == 8 || digits > 8)
        return -1;
    // The decimals follow the whole digits in one word, the point left out.
    const std::uint64_t joined = (head & LowBytes[whole]) | tail << (8 * whole);
    number = ShortDecimal{negative, digits == 0 ? 0 : WordDigitsValue(joined, digits), decimals};
    p = point + 1 + decimals;
    return digits;
}

// The sign, the digits and the point of a short decimal, read from p (short
// of end) on: p stops at the first byte that is none of them. The count of
// digits read; the whole number may wrap when they are too many.
RAWBRIDGE_FIELD_INLINE long ScanDecimalDigits(const char *&p, const char *end, ShortDecimal &number)
{
    const bool negative = *p == '-';
    if (negative || *p == '+')
        ++p;
    if constexpr (std::endian::native == std::endian::little) {
        if (const long digits = ScanDigitWords(p, end, negative, number); digits >= 0)
            return digits;
    }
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

} // namespace rawbridge
