#include "util/number.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>

namespace rawbridge {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Adds one unit at the last position of a digit string; true when it
// carried out of the first digit ("999" -> "000").
bool IncrementDigits(std::string &digits)
{
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    return true;
}

// Keeps the first `keep` digits of a significand, rounding halves away from
// zero on everything cut; adjusts the decimal exponent on a carry.
void RoundSignificand(std::string &digits, int &exponent, std::size_t keep)
{
    if (digits.size() <= keep)
        return;
    bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (up && IncrementDigits(digits)) {
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++exponent;
    }
}

// The power of ten of the first significant digit of a checked, non-zero
// decimal text: 2 for "123", -3 for "0.00123", 2 for "1.5e2". Only its sign
// matters to the caller, so a huge exponent is held at a bound.
long DecimalOrder(std::string_view mantissa, std::string_view exponentPart)
{
    std::size_t point = mantissa.find('.');
    long first = static_cast<long>(mantissa.find_first_of("123456789"));
    long order = static_cast<long>(point == std::string_view::npos ? mantissa.size() : point);
    order -= first + (first < order ? 1 : 0);
    long exponent = 0;
    bool negative = false;
    for (char c : exponentPart) {
        if (c == '-')
            negative = true;
        else if (IsDigit(c) && exponent < 100000000)
            exponent = exponent * 10 + (c - '0');
    }
    return order + (negative ? -exponent : exponent);
}

} // namespace

namespace {

// The common short form.
bool ParseShortDecimal(std::string_view text, double &value)
{
    ShortDecimal number;
    if (!ScanShortDecimal(text, number))
        return false;
    value = ShortDecimalValue(number);
    return true;
}

} // namespace

std::optional<double> ParseNumber(std::string_view text)
{
    if (double value; ParseShortDecimal(text, value))
        return value;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::size_t mantissaStart = i;
    std::size_t intDigits = 0, fracDigits = 0;
    // The digits as a whole number, for the short form below; it cannot
    // overflow before it is known to be too long for that form.
    std::uint64_t whole = 0;
    while (i < text.size() && IsDigit(text[i])) {
        if (intDigits < 19)
            whole = whole * 10 + static_cast<std::uint64_t>(text[i] - '0');
        ++i;
        ++intDigits;
    }
    bool point = false;
    if (i < text.size() && text[i] == '.') {
        point = true;
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            if (intDigits + fracDigits < 19)
                whole = whole * 10 + static_cast<std::uint64_t>(text[i] - '0');
            ++i;
            ++fracDigits;
        }
    }
    if (intDigits == 0 && fracDigits == 0 && !point)
        return std::nullopt;
    std::size_t mantissaEnd = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        std::size_t expDigits = 0;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;
    if (intDigits == 0 && fracDigits == 0) // ".", "-.", ".e5"
        return 0.0;
    // Up to 15 digits and no exponent: the digits as a whole number and the
    // power of ten are exact doubles, so one division rounds correctly, as
    // from_chars does.
    if (mantissaEnd == text.size() && intDigits + fracDigits <= 15) {
        double value = static_cast<double>(whole) / ExactPowersOfTen[fracDigits];
        return negative ? -value : value;
    }
    // from_chars takes no "+" and no sign at all here: the sign is ours.
    std::string_view body = text.substr(mantissaStart);
    double value = 0.0;
    auto [end, ec] =
        std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    if (end != body.data() + body.size())
        return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // Too small for a double reads as zero; too large is no number.
        if (DecimalOrder(text.substr(mantissaStart, mantissaEnd - mantissaStart),
                         text.substr(mantissaEnd)) >= 0)
            return std::nullopt;
        value = 0.0;
    } else if (ec != std::errc()) {
        return std::nullopt;
    }
    if (!std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<std::int32_t> ParseInt32(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    // The magnitude grows in 64 bits and the walk stops once it is past
    // 2^31, so no run of digits can overflow it.
    std::int64_t magnitude = 0;
    constexpr std::int64_t Limit = std::int64_t{1} << 31;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > Limit)
            return std::nullopt;
    }
    if (!negative && magnitude == Limit)
        return std::nullopt;
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

double NumberOrNull(std::string_view text)
{
    auto v = ParseNumber(text);
    return v ? *v : NullValue;
}

namespace {

constexpr std::uint64_t PowersOfTen[20] = {1ULL,
                                           10ULL,
                                           100ULL,
                                           1000ULL,
                                           10000ULL,
                                           100000ULL,
                                           1000000ULL,
                                           10000000ULL,
                                           100000000ULL,
                                           1000000000ULL,
                                           10000000000ULL,
                                           100000000000ULL,
                                           1000000000000ULL,
                                           10000000000000ULL,
                                           100000000000000ULL,
                                           1000000000000000ULL,
                                           10000000000000000ULL,
                                           100000000000000000ULL,
                                           1000000000000000000ULL,
                                           10000000000000000000ULL};

// The exact path. A positive finite magnitude rounded to 18 significant
// digits, halves away from zero on its exact binary value, as digits without
// trailing zeros ("" for zero) and the count of digits before the point
// (0.d1d2d3... x 10^Exponent).
struct Significand {
    std::string Digits;
    int Exponent = 0;
};

// From the exact decimal expansion (767 significant digits hold any double).
Significand SignificandOf(double magnitude)
{
    Significand r;
    if (magnitude == 0.0)
        return r;
    char buf[900];
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 780);
    std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    std::size_t e = sci.find('e');
    r.Digits.push_back(sci[0]);
    r.Digits.append(sci.substr(2, e - 2));
    int exp10 = 0;
    std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+' ? 1 : 0), sci.data() + sci.size(),
                    exp10);
    r.Exponent = exp10 + 1;
    RoundSignificand(r.Digits, r.Exponent, 18);
    while (!r.Digits.empty() && r.Digits.back() == '0')
        r.Digits.pop_back();
    return r;
}

// The fixed text of the 18 significant digits, digit by digit.
void AppendExactFixed(std::string &out, bool negative, const Significand &r, int decimals)
{
    std::string digits = r.Digits;
    int exponent = r.Exponent;
    const long long keep = static_cast<long long>(exponent) + decimals;
    int count = static_cast<int>(digits.size());
    if (keep >= 0 && keep < count && digits[static_cast<std::size_t>(keep)] >= '5') {
        int i = static_cast<int>(keep);
        while (i > 0 && digits[static_cast<std::size_t>(i - 1)] == '9')
            --i;
        if (i == 0) {
            digits.assign(1, '1');
            ++exponent;
        } else {
            ++digits[static_cast<std::size_t>(i - 1)];
            digits.resize(static_cast<std::size_t>(i));
        }
    } else if (keep < count) {
        digits.resize(keep < 0 ? 0 : static_cast<std::size_t>(keep));
    }
    auto at = [&](long long i) {
        return i >= 0 && i < static_cast<long long>(digits.size())
                   ? digits[static_cast<std::size_t>(i)]
                   : '0';
    };
    if (negative && !digits.empty())
        out += '-';
    if (exponent <= 0)
        out += '0';
    for (int i = 0; i < exponent; ++i)
        out += at(i);
    if (decimals > 0) {
        out += '.';
        for (int j = 0; j < decimals; ++j)
            out += at(static_cast<long long>(exponent) + j);
    }
}

// The count of decimal digits of n (1 for 0).
int DecimalLength(std::uint64_t n)
{
    const int bits = 64 - std::countl_zero(n | 1);
    int d = (bits * 1233) >> 12; // bits x log10 2, a little under
    if (d < 20 && n >= PowersOfTen[d])
        ++d;
    return d == 0 ? 1 : d;
}

// A 64 x 64-bit product in two halves.
struct Wide {
    std::uint64_t High = 0, Low = 0;
};

Wide Multiply(std::uint64_t a, std::uint64_t b)
{
#if defined(__SIZEOF_INT128__)
    const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
    const std::uint64_t aLow = a & 0xffffffffU, aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xffffffffU, bHigh = b >> 32;
    const std::uint64_t ll = aLow * bLow, lh = aLow * bHigh, hl = aHigh * bLow, hh = aHigh * bHigh;
    const std::uint64_t middle = (ll >> 32) + (lh & 0xffffffffU) + (hl & 0xffffffffU);
    return {hh + (lh >> 32) + (hl >> 32) + (middle >> 32), (middle << 32) | (ll & 0xffffffffU)};
#endif
}

constexpr std::uint64_t Half = std::uint64_t{1} << 63;

// ceil(2^63 / 10^j) for j = 0..18: half of one unit at the j-th digit after
// the point, as a 64-bit fraction, rounded up.
constexpr std::uint64_t HalfUnitAt(int j)
{
    return (Half + PowersOfTen[j] - 1) / PowersOfTen[j];
}
constexpr std::uint64_t HalfUnits[19] = {
    HalfUnitAt(0),  HalfUnitAt(1),  HalfUnitAt(2),  HalfUnitAt(3),  HalfUnitAt(4),
    HalfUnitAt(5),  HalfUnitAt(6),  HalfUnitAt(7),  HalfUnitAt(8),  HalfUnitAt(9),
    HalfUnitAt(10), HalfUnitAt(11), HalfUnitAt(12), HalfUnitAt(13), HalfUnitAt(14),
    HalfUnitAt(15), HalfUnitAt(16), HalfUnitAt(17), HalfUnitAt(18)};

// 10^-j / 2 for j = 0..18, as doubles.
constexpr double HalfUnitAsDouble(int j)
{
    return 0.5 / static_cast<double>(PowersOfTen[j]);
}
constexpr double HalfUnitsAsDoubles[19] = {
    HalfUnitAsDouble(0),  HalfUnitAsDouble(1),  HalfUnitAsDouble(2),  HalfUnitAsDouble(3),
    HalfUnitAsDouble(4),  HalfUnitAsDouble(5),  HalfUnitAsDouble(6),  HalfUnitAsDouble(7),
    HalfUnitAsDouble(8),  HalfUnitAsDouble(9),  HalfUnitAsDouble(10), HalfUnitAsDouble(11),
    HalfUnitAsDouble(12), HalfUnitAsDouble(13), HalfUnitAsDouble(14), HalfUnitAsDouble(15),
    HalfUnitAsDouble(16), HalfUnitAsDouble(17), HalfUnitAsDouble(18)};

// The first step of the fast path, for a magnitude x 10^decimals below 2^52
// with up to 15 decimals: the same rounding as below, decided on the product
// s of two doubles. s is within s x 2^-53 of the exact product, whose whole
// part it then has (or, when s rounded up onto a whole number, the exact
// fraction is all but 1 and rounds up onto it too); so a fraction of s
// farther than s x 2^-51 + 2^-50 from the bound is on the same side of it as
// the exact fraction. Nearer, false: the 64-bit step decides.
// It buys the number formatting of the 100,000-line typical DC conversion
// 50.0 against 58.9 million instructions, of the KEL one 61.4 against 67.1
// (callgrind).
bool ScaledInDoubles(double magnitude, int decimals, std::uint64_t &n)
{
    if (decimals > 15)
        return false;
    const double s = magnitude * ExactPowersOfTen[decimals];
    if (!(s < 0x1p52))
        return false;
    const auto q = static_cast<std::uint64_t>(s); // floor: s is not negative
    const double fraction = s - static_cast<double>(q);
    const int j = 18 - (q == 0 ? 0 : DecimalLength(q)); // 2 or more
    const double bound = 0.5 - HalfUnitsAsDoubles[j];
    const double margin = s * 0x1p-51 + 0x1p-50;
    if (!(std::fabs(fraction - bound) > margin))
        return false;
    n = q + (fraction > bound ? 1 : 0);
    return true;
}

// The fast path: the digits the exact path writes, as one whole number n of
// units of 10^-decimals, found in one step from the binary value, for a
// positive magnitude below 10^17 with up to 19 decimals. With q =
// floor(magnitude x 10^decimals) and F the fraction left, q has L digits and
// the 18 significant digits end j = 18 - L places after the last decimal.
// Rounding there first and then at the last decimal (both halves away from
// zero) goes up exactly when F >= 1/2 - 10^-j / 2 (for j = 0 when F >= 1/2).
// F is known to 64 bits, which settles that but for a fraction within 2^-64
// of the bound: false then, and for every value out of this range, so that
// the exact path decides.
// It buys every number of the conversions: 30 ns against 240 ns on the exact
// path (BM_FormatFixed of build/bench/convert_bench), the 100,000-line typical
// KEL conversion 316 against 846 million instructions (callgrind).
bool FastScaled(double magnitude, int decimals, std::uint64_t &n)
{
    if (decimals > 19 || !(magnitude < 1e17))
        return false;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int biased = static_cast<int>(bits >> 52);
    const int k = 1075 - biased; // magnitude = m / 2^k exactly
    if (biased == 0 || k < 1 || k > 127)
        return false;
    if (ScaledInDoubles(magnitude, decimals, n))
        return true;
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const Wide p = Multiply(m, PowersOfTen[decimals]);
    std::uint64_t q = 0, fraction = 0; // fraction: F x 2^64, cut
    if (k < 64) {
        if (p.High >> k)
            return false;
        q = (p.High << (64 - k)) | (p.Low >> k);
        fraction = p.Low << (64 - k);
    } else if (k == 64) {
        q = p.High;
        fraction = p.Low;
    } else {
        q = p.High >> (k - 64);
        fraction = (p.High << (128 - k)) | (p.Low >> (k - 64));
    }
    const int length = q == 0 ? 0 : DecimalLength(q);
    if (length > 19 || length - decimals > 17)
        return false;
    if (length == 19) {
        // The 18 significant digits end before the last decimal: the 19th
        // digit alone rounds them, and a zero follows.
        n = (q / 10 + (q % 10 >= 5 ? 1 : 0)) * 10;
        return true;
    }
    const int j = 18 - length;
    bool up = fraction >= Half;
    if (j > 0) {
        const std::uint64_t bound = Half - HalfUnits[j]; // just below the bound
        if (fraction == bound)
            return false;
        up = fraction > bound;
    }
    n = q + (up ? 1 : 0);
    return true;
}

// The eight digits of n < 10^8 at out: split into halves, quarters and
// single digits side by side in one 64-bit word (each step a division by a
// constant through a multiplication that no neighbour can overflow into).
void EightDigits(char *out, std::uint32_t n)
{
    if constexpr (std::endian::native == std::endian::little) {
        const std::uint64_t halves = n / 10000 | static_cast<std::uint64_t>(n % 10000) << 32;
        const std::uint64_t high = (halves * 10486 >> 20) & 0x0000007F0000007FULL;
        const std::uint64_t quarters = high | (halves - high * 100) << 16;
        const std::uint64_t tens = (quarters * 103 >> 10) & 0x000F000F000F000FULL;
        const std::uint64_t digits = (tens | (quarters - tens * 10) << 8) + 0x3030303030303030ULL;
        std::memcpy(out, &digits, sizeof digits);
    } else {
        for (int i = 8; i-- > 0; n /= 10)
            out[i] = static_cast<char>('0' + n % 10);
    }
}

// The text of n units of 10^-decimals at out, n of at most 19 digits and
// decimals at most 19 (or n zero and decimals at most 40): the sign (none
// when n is zero), the whole part (at least one digit), the point and the
// decimals. Its length (0 for more than 20 digits). It may write anywhere in the room of
// FixedShortLength bytes at out.
// Writing eight digits at a time buys the 100,000-line typical KEL
// conversion 316 against 361 million instructions digit by digit
// (callgrind).
std::size_t WriteScaled(char *out, bool negative, std::uint64_t n, int decimals)
{
    if (n == 0) { // "0", "0.000"
        out[0] = '0';
        if (decimals <= 0)
            return 1;
        out[1] = '.';
        std::memset(out + 2, '0', static_cast<std::size_t>(decimals));
        return static_cast<std::size_t>(decimals) + 2;
    }
    const bool sign = negative;
    const int digits = DecimalLength(n);
    const int total = digits > decimals ? digits : decimals + 1;
    if (total > 20)
        return 0;
    // The last 8, 16 or 24 digits of n (leading zeros included) end at the
    // middle of text; the whole part and the decimals are copied from there
    // in pieces of a fixed size, which may carry bytes past their end that
    // the next piece or the caller overwrites.
    constexpr int Piece = 24;
    char text[2 * Piece] = {};
    char *end = text + Piece;
    std::uint64_t rest = n;
    for (int written = 0; written < total; written += 8) {
        end -= 8;
        EightDigits(end, static_cast<std::uint32_t>(rest % 100000000));
        rest /= 100000000;
    }
    const char *first = text + Piece - total;
    char *w = out + (sign ? 1 : 0);
    out[0] = '-';
    const int whole = total - decimals;
    std::memcpy(w, first, Piece);
    if (decimals > 0) {
        w[whole] = '.';
        std::memcpy(w + whole + 1, first + whole, Piece);
    }
    return (sign ? 1 : 0) + static_cast<std::size_t>(total) + (decimals > 0 ? 1 : 0);
}

} // namespace

std::size_t FormatFixedShort(double value, int decimals, char *out)
{
    if (!std::isfinite(value) || decimals > 40)
        return 0;
    decimals = decimals < 0 ? 0 : decimals;
    std::uint64_t n = 0;
    const double magnitude = std::fabs(value);
    if (magnitude == 0.0 || FastScaled(magnitude, decimals, n))
        return WriteScaled(out, std::signbit(value), n, decimals);
    return 0;
}

void AppendFixed(std::string &out, double value, int decimals)
{
    char text[FixedShortLength];
    if (std::size_t n = FormatFixedShort(value, decimals, text)) {
        out.append(text, n);
        return;
    }
    if (!std::isfinite(value))
        return;
    const bool negative = std::signbit(value);
    const Significand r = SignificandOf(std::fabs(value));
    if (r.Digits.empty() || r.Exponent <= 18) {
        AppendExactFixed(out, negative, r, decimals < 0 ? 0 : decimals);
        return;
    }
    // General form with up to 18 significant digits: 1E20, -1.5E19.
    if (negative)
        out += '-';
    out += r.Digits[0];
    if (r.Digits.size() > 1) {
        out += '.';
        out.append(r.Digits, 1);
    }
    out += 'E';
    out += std::to_string(r.Exponent - 1);
}

std::optional<std::uint64_t> FixedDigits(double magnitude, int decimals)
{
    std::uint64_t n = 0;
    if (magnitude == 0.0 || (decimals >= 0 && FastScaled(magnitude, decimals, n)))
        return n;
    return std::nullopt;
}

double FixedReadBack(double value, int decimals)
{
    // The text of the fast path is n units of 10^-decimals, its digits at
    // least one more than the decimals: up to 15 of them it reads back as n
    // divided by the power of ten, and zero without a sign.
    // It buys the reading thread of a 100,000-line adversarial KEL conversion
    // 357.9 -> 306.8 million instructions (callgrind).
    if (std::isfinite(value) && decimals >= 0 && decimals < 15) {
        std::uint64_t n = 0;
        const double magnitude = std::fabs(value);
        if ((magnitude == 0.0 || FastScaled(magnitude, decimals, n)) && DecimalLength(n) <= 15) {
            const double back = static_cast<double>(n) / ExactPowersOfTen[decimals];
            return n != 0 && std::signbit(value) ? -back : back;
        }
    }
    return NumberOrNull(FormatFixed(value, decimals));
}

std::string FormatFixed(double value, int decimals)
{
    std::string r;
    AppendFixed(r, value, decimals);
    return r;
}

} // namespace rawbridge
