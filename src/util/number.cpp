#include "util/number.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>

// The steps of the common number paths go inline into their callers.
#if defined(__GNUC__)
#define RAWBRIDGE_HOT_INLINE [[gnu::always_inline]] inline
#else
#define RAWBRIDGE_HOT_INLINE inline
#endif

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
constexpr std::uint64_t TenTo17 = PowersOfTen[17];
constexpr std::uint64_t TenTo18 = PowersOfTen[18];
constexpr std::uint64_t TenTo19 = PowersOfTen[19];

// A positive finite magnitude rounded to 18 significant digits, halves away
// from zero on its exact binary value: magnitude ~ Digits x 10^(Exponent -
// 18), Digits from 10^17 to 10^18 - 1 (Exponent is the count of digits before
// the point, as in 0.d1d2d3... x 10^Exponent).
struct Significand {
    std::uint64_t Digits = 0;
    int Exponent = 0;
};

// The exact decimal expansion (767 significant digits hold any double).
Significand ExactSignificand(double magnitude)
{
    char buf[900];
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 780);
    std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    std::size_t e = sci.find('e');
    std::string all;
    all.push_back(sci[0]);
    all.append(sci.substr(2, e - 2));
    int exp10 = 0;
    std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+' ? 1 : 0), sci.data() + sci.size(),
                    exp10);
    Significand r;
    r.Exponent = exp10 + 1;
    RoundSignificand(all, r.Exponent, 18);
    all.resize(18, '0');
    for (char c : all)
        r.Digits = r.Digits * 10 + static_cast<std::uint64_t>(c - '0');
    return r;
}

#if defined(__SIZEOF_INT128__)
unsigned __int128 PowerOfTen(int s)
{
    if (s < 20)
        return PowersOfTen[s];
    return static_cast<unsigned __int128>(PowersOfTen[19]) * PowersOfTen[s - 19];
}

// floor(m x 2^b x 10^s) for 0 <= s <= 22, or false when it might not fit.
bool ScaledFloor(std::uint64_t m, int b, int s, unsigned __int128 &q)
{
    const unsigned __int128 p = PowerOfTen(s);
    if (b >= 0) {
        if (b > 11) // beyond 2^64 the magnitude has no 19-digit floor here
            return false;
        q = (static_cast<unsigned __int128>(m) << b) * p;
        return true;
    }
    // m < 2^53 and p <= 10^22 < 2^74: the product fits in 128 bits. Below
    // 10^20 it is one multiplication of two 64-bit numbers.
    unsigned __int128 product = s < 20 ? static_cast<unsigned __int128>(m) * PowersOfTen[s]
                                       : static_cast<unsigned __int128>(m) * p;
    q = -b >= 128 ? 0 : product >> -b;
    return true;
}

// From the first 19 significant digits of the exact value (only the 19th
// decides the rounding of the 18th); false when the magnitude is out of the
// range this covers (below about 1e-4, or 1e19 and above).
bool FastSignificand(double magnitude, Significand &r)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int biased = static_cast<int>(bits >> 52);
    if (biased == 0) // subnormal: far below what this path covers
        return false;
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int b = biased - 1075; // magnitude = m x 2^b exactly, 2^(b+52) <= magnitude
    // The decimal order of the magnitude from its binary one (78913 / 2^18
    // is a little below log10 2): right or one too small; the loop below
    // settles it.
    int order = (b + 52) * 78913 >> 18;
    // One step up where the magnitude plainly reaches the next power of ten
    // (only a hint: the loop checks it).
    static constexpr double Powers[] = {1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4,
                                        1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13,
                                        1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20};
    if (order >= -5 && order <= 19 && magnitude >= Powers[order + 5])
        ++order;
    int s = 18 - order;
    unsigned __int128 q = 0;
    for (int tries = 0;; ++tries) {
        if (tries == 4 || s < 0 || s > 22 || !ScaledFloor(m, b, s, q))
            return false;
        if (q >= TenTo19)
            --s;
        else if (q < TenTo18)
            ++s;
        else
            break;
    }
    auto first19 = static_cast<std::uint64_t>(q);
    r.Exponent = 19 - s;
    r.Digits = first19 / 10 + (first19 % 10 >= 5 ? 1 : 0);
    if (r.Digits == TenTo18) {
        r.Digits = TenTo17;
        ++r.Exponent;
    }
    return true;
}
#else
// Without 128-bit integers every value takes the exact path.
bool FastSignificand(double, Significand &)
{
    return false;
}
#endif

Significand SignificandOf(double magnitude)
{
    Significand r;
    if (!FastSignificand(magnitude, r))
        r = ExactSignificand(magnitude);
    return r;
}

constexpr char Pairs[] = "00010203040506070809101112131415161718192021222324"
                         "25262728293031323334353637383940414243444546474849"
                         "50515253545556575859606162636465666768697071727374"
                         "75767778798081828384858687888990919293949596979899";

// Writes the eight digits of n < 10^8 ending just before end.
void WriteEightDigits(char *end, std::uint32_t n)
{
    for (int i = 0; i < 4; ++i) {
        end -= 2;
        std::memcpy(end, Pairs + 2 * (n % 100), 2);
        n /= 100;
    }
}

// The eight digits of n < 10^8 at out: split into halves, quarters and
// single digits side by side in one 64-bit word (each step a division by a
// constant through a multiplication that no neighbour can overflow into).
RAWBRIDGE_HOT_INLINE void EightDigits(char *out, std::uint32_t n)
{
    if constexpr (std::endian::native == std::endian::little) {
        const std::uint64_t halves = n / 10000 | static_cast<std::uint64_t>(n % 10000) << 32;
        const std::uint64_t high = (halves * 10486 >> 20) & 0x0000007F0000007FULL;
        const std::uint64_t quarters = high | (halves - high * 100) << 16;
        const std::uint64_t tens = (quarters * 103 >> 10) & 0x000F000F000F000FULL;
        const std::uint64_t digits = (tens | (quarters - tens * 10) << 8) + 0x3030303030303030ULL;
        std::memcpy(out, &digits, sizeof digits);
    } else {
        WriteEightDigits(out + 8, n);
    }
}

// Writes n in decimal ending just before end; returns where it begins.
char *WriteDecimal(char *end, std::uint64_t n)
{
    while (n >= 100000000) {
        WriteEightDigits(end, static_cast<std::uint32_t>(n % 100000000));
        end -= 8;
        n /= 100000000;
    }
    auto small = static_cast<std::uint32_t>(n);
    while (small >= 100) {
        end -= 2;
        std::memcpy(end, Pairs + 2 * (small % 100), 2);
        small /= 100;
    }
    if (small >= 10) {
        end -= 2;
        std::memcpy(end, Pairs + 2 * small, 2);
    } else {
        *--end = static_cast<char>('0' + small);
    }
    return end;
}

// Writes exactly count digits of n (with leading zeros) ending just before
// end; n has no more digits than that.
void WriteDigits(char *end, std::uint64_t n, int count)
{
    while (count >= 8) {
        WriteEightDigits(end, static_cast<std::uint32_t>(n % 100000000));
        end -= 8;
        n /= 100000000;
        count -= 8;
    }
    auto small = static_cast<std::uint32_t>(n);
    for (; count >= 2; count -= 2) {
        end -= 2;
        std::memcpy(end, Pairs + 2 * (small % 100), 2);
        small /= 100;
    }
    if (count == 1)
        *--end = static_cast<char>('0' + small);
}

// The count of decimal digits of n (1 for 0).
RAWBRIDGE_HOT_INLINE int DecimalLength(std::uint64_t n)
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

RAWBRIDGE_HOT_INLINE Wide Multiply(std::uint64_t a, std::uint64_t b)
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

// The common case of ScaledRounded(SignificandOf(magnitude), decimals), in
// one step from the exact value: a positive magnitude below 10^17 with up to
// 19 decimals. With q = floor(magnitude x 10^decimals) and F the fraction
// left, q has L digits and the 18 significant digits end j = 18 - L places
// after the last decimal. Rounding there first and then at the last decimal
// (both halves away from zero) goes up exactly when F >= 1/2 - 10^-j / 2
// (for j = 0 when F >= 1/2). F is known to 64 bits, which settles that but
// for a fraction within 2^-64 of the bound: false then, and for every value
// out of this range, so that the digit-string path decides.
RAWBRIDGE_HOT_INLINE bool FastScaled(double magnitude, int decimals, std::uint64_t &n)
{
    if (decimals > 19 || !(magnitude < 1e17))
        return false;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int biased = static_cast<int>(bits >> 52);
    const int k = 1075 - biased; // magnitude = m / 2^k exactly
    if (biased == 0 || k < 1 || k > 127)
        return false;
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

template <int K> std::uint64_t DividedBy(std::uint64_t n)
{
    return n / PowersOfTen[K];
}

// n / 10^k for 1 <= k <= 18, each a division by a constant (a multiplication).
std::uint64_t DividedByPowerOfTen(std::uint64_t n, int k)
{
    switch (k) {
    case 1: return DividedBy<1>(n);
    case 2: return DividedBy<2>(n);
    case 3: return DividedBy<3>(n);
    case 4: return DividedBy<4>(n);
    case 5: return DividedBy<5>(n);
    case 6: return DividedBy<6>(n);
    case 7: return DividedBy<7>(n);
    case 8: return DividedBy<8>(n);
    case 9: return DividedBy<9>(n);
    case 10: return DividedBy<10>(n);
    case 11: return DividedBy<11>(n);
    case 12: return DividedBy<12>(n);
    case 13: return DividedBy<13>(n);
    case 14: return DividedBy<14>(n);
    case 15: return DividedBy<15>(n);
    case 16: return DividedBy<16>(n);
    case 17: return DividedBy<17>(n);
    default: return DividedBy<18>(n);
    }
}

// The value rounded to the decimals (halves away from zero), as a whole
// number of units of 10^-decimals; false when that has more than 19 digits.
bool ScaledRounded(const Significand &r, int decimals, std::uint64_t &n)
{
    const long long keep = static_cast<long long>(r.Exponent) + decimals; // digits written
    if (r.Digits == 0 || keep < 0) {
        n = 0;
        return true;
    }
    if (keep > 19)
        return false;
    if (keep >= 18) {
        n = keep == 18 ? r.Digits : r.Digits * 10;
        return true;
    }
    const int cut = 18 - static_cast<int>(keep);
    n = DividedByPowerOfTen(r.Digits, cut);
    if (r.Digits - n * PowersOfTen[cut] >= 5 * PowersOfTen[cut - 1])
        ++n;
    return true;
}

// The 18 digits without trailing zeros.
std::string SignificantText(const Significand &r)
{
    char buf[20];
    char *begin = WriteDecimal(buf + 18, r.Digits);
    std::string digits(begin, buf + 18);
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    return digits;
}

// The fixed text of a value too long for the whole-number form: digit by
// digit from the 18 significant ones.
void AppendLongFixed(std::string &out, bool negative, const Significand &r, int decimals)
{
    std::string digits = SignificantText(r);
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

// The text of n units of 10^-decimals at out: the decimals, the point, the
// whole part (at least one digit) and the sign (none when every digit is
// zero), written from the end. Its length.
// It may write anywhere in the room of FixedShortLength bytes at out.
RAWBRIDGE_HOT_INLINE std::size_t WriteScaled(char *out, bool negative, std::uint64_t n,
                                             int decimals)
{
    if (n == 0) { // "0", "0.000"
        out[0] = '0';
        if (decimals <= 0)
            return 1;
        out[1] = '.';
        std::memset(out + 2, '0', static_cast<std::size_t>(decimals));
        return static_cast<std::size_t>(decimals) + 2;
    }
    const bool sign = negative && n != 0;
    const int digits = DecimalLength(n);
    const int total = digits > decimals ? digits : decimals + 1;
    const std::size_t length =
        (sign ? 1 : 0) + static_cast<std::size_t>(total) + (decimals > 0 ? 1 : 0);
    if (total <= 20) {
        // The last 8, 16 or 24 digits of n (leading zeros included) end at
        // the middle of text; the whole part and the decimals are copied
        // from there in pieces of a fixed size, which may carry bytes past
        // their end that the next piece or the caller overwrites.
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
        return length;
    }
    char *w = out + length;
    std::uint64_t whole = n;
    if (decimals > 0) {
        std::uint64_t fraction = n;
        whole = 0;
        if (decimals < 19) {
            whole = DividedByPowerOfTen(n, decimals);
            fraction = n - whole * PowersOfTen[decimals];
        }
        WriteDigits(w, fraction, decimals);
        w -= decimals;
        *--w = '.';
    }
    WriteDecimal(w, whole);
    if (sign)
        out[0] = '-';
    return length;
}

} // namespace

std::size_t FormatFixedShort(double value, int decimals, char *out)
{
    if (!std::isfinite(value) || decimals > 40)
        return 0;
    if (decimals < 0)
        decimals = 0;
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    std::uint64_t n = 0;
    if (magnitude == 0.0 || FastScaled(magnitude, decimals, n))
        return WriteScaled(out, negative, n, decimals);
    const Significand r = SignificandOf(magnitude);
    if (r.Exponent > 18)
        return 0;
    if (ScaledRounded(r, decimals, n))
        return WriteScaled(out, negative, n, decimals);
    // More than 19 digits written: all 18 significant ones are kept, and
    // zeros follow them (at most 18 + 40 digits), then the point goes in.
    char buf[FixedShortLength];
    char *const end = buf + sizeof buf;
    const int zeros = r.Exponent + decimals - 18;
    char *begin = end - zeros;
    std::memset(begin, '0', static_cast<std::size_t>(zeros));
    begin = WriteDecimal(begin, r.Digits);
    while (end - begin < decimals + 1)
        *--begin = '0';
    char *const point = end - decimals;
    char *w = out;
    if (negative)
        *w++ = '-';
    std::memcpy(w, begin, static_cast<std::size_t>(point - begin));
    w += point - begin;
    if (decimals > 0) {
        *w++ = '.';
        std::memcpy(w, point, static_cast<std::size_t>(decimals));
        w += decimals;
    }
    return static_cast<std::size_t>(w - out);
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
    if (decimals < 0)
        decimals = 0;
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    const Significand r = magnitude == 0.0 ? Significand() : SignificandOf(magnitude);
    if (r.Digits != 0 && r.Exponent > 18) {
        // General form with up to 18 significant digits: 1E20, -1.5E19.
        std::string digits = SignificantText(r);
        if (negative)
            out += '-';
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += 'E';
        char buf[8];
        auto res = std::to_chars(buf, buf + sizeof buf, r.Exponent - 1);
        out.append(buf, res.ptr);
        return;
    }
    AppendLongFixed(out, negative, r, decimals);
}

std::optional<std::uint64_t> FixedDigits(double magnitude, int decimals)
{
    if (!std::isfinite(magnitude) || std::signbit(magnitude) || decimals < 0)
        return std::nullopt;
    std::uint64_t n = 0;
    if (magnitude == 0.0 || FastScaled(magnitude, decimals, n))
        return n;
    const Significand r = SignificandOf(magnitude);
    if ((r.Digits != 0 && r.Exponent > 18) || !ScaledRounded(r, decimals, n))
        return std::nullopt;
    return n;
}

double FixedReadBack(double value, int decimals)
{
    // The text's digits as one whole number: below 2^53 it and the power of
    // ten are exact doubles, and one division gives the double nearest to
    // the text, as reading the text does. No "-" when every digit is zero.
    if (decimals >= 0 && decimals <= 15) {
        const std::optional<std::uint64_t> digits = FixedDigits(std::fabs(value), decimals);
        if (digits && *digits < (std::uint64_t{1} << 53)) {
            const double number = static_cast<double>(*digits) / ExactPowersOfTen[decimals];
            return std::signbit(value) && *digits != 0 ? -number : number;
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
