#include "nikon/values.h"

#include <cmath>
#include <cstring>

#include "util/number.h"
#include "util/text.h"

namespace rawbridge {

std::string NextField(std::string &s, char separator)
{
    std::size_t cut = s.find(separator);
    std::string field;
    if (cut == std::string::npos) {
        field = TrimSpaces(s);
        s.clear();
    } else {
        field = TrimSpaces(std::string_view(s).substr(0, cut));
        s = TrimSpaces(std::string_view(s).substr(cut + 1));
    }
    return field;
}

double AngleFieldFromRaw(std::string_view field, units::Angle angleUnit, double angleFactor)
{
    if (ShortDecimal number; ScanShortDecimal(field, number))
        return AngleOfShortDecimal(number, angleUnit, angleFactor);
    return AngleFromRaw(NumberOrNull(field), angleUnit, angleFactor);
}

double DmsToDegrees(double packed)
{
    if (packed == NullValue)
        return packed;
    double sign = packed < 0 ? -1.0 : 1.0;
    // The digits of the 5-decimal text, read as a number: DDDMMSSs.
    if (std::optional<std::uint64_t> digits = FixedDigits(std::fabs(packed), 5))
        return DegreesOfDigits(sign, *digits);
    // Whole degrees are everything before the point, then two digits of
    // minutes, two of seconds and one of tenths. The 5-decimal text rounds
    // as every number text of ours does.
    std::string text = FormatFixed(std::fabs(packed), 5);
    std::size_t point = text.find('.');
    if (point == std::string::npos || point + 6 != text.size()) {
        // Only values far beyond any angle come out in exponent form; they
        // have no fraction left to hold minutes or seconds.
        return packed;
    }
    double degrees = NumberOrNull(std::string_view(text).substr(0, point));
    int minutes = (text[point + 1] - '0') * 10 + (text[point + 2] - '0');
    int tenths =
        (text[point + 3] - '0') * 100 + (text[point + 4] - '0') * 10 + (text[point + 5] - '0');
    double seconds = tenths / 10.0;
    return sign * (degrees + minutes / 60.0 + seconds / 3600.0);
}

double NormalizeAngle(double angle, units::Angle angleUnit)
{
    if (!std::isfinite(angle))
        return angle;
    double full = FullCircle(angleUnit);
    // The same results as adding or subtracting whole circles one at a time,
    // without looping for huge values.
    if (angle < 0) {
        double r = std::fmod(angle, full); // in (-full, 0]
        if (r == 0.0)
            return 0.0;
        return r + full; // may round to exactly full, as one addition would
    }
    if (angle > full) {
        double r = std::fmod(angle, full);
        return r == 0.0 ? full : r;
    }
    return angle;
}

double AngleFromRaw(double raw, units::Angle angleUnit, double angleFactor)
{
    if (raw == NullValue)
        return raw;
    if (angleUnit == units::Angle::Degrees)
        return DmsToDegrees(raw);
    return raw * angleFactor;
}

units::Pressure PressureUnitNamed(std::string_view upperText, units::Pressure otherwise)
{
    units::Pressure unit = otherwise;
    if (Contains(upperText, "MMHG"))
        unit = units::Pressure::MillimetresOfMercury;
    if (Contains(upperText, "INHG"))
        unit = units::Pressure::InchesOfMercury;
    if (Contains(upperText, "HPA"))
        unit = units::Pressure::Hectopascals;
    return unit;
}

std::string TimeStamp(std::string_view dateText, std::string_view timeText)
{
    std::string stamp;
    TimeStampInto(stamp, dateText, timeText);
    return stamp;
}

void TimeStampInto(std::string &out, std::string_view dateText, std::string_view timeText)
{
    // Holding ":" it is never all blanks and control characters.
    if (timeText.find(':') == std::string_view::npos) {
        out.clear();
        return;
    }
    out.resize(dateText.size() + 1 + timeText.size());
    char *w = out.data();
    if (!dateText.empty())
        std::memcpy(w, dateText.data(), dateText.size());
    w[dateText.size()] = 'T';
    std::memcpy(w + dateText.size() + 1, timeText.data(), timeText.size());
}

std::string MonthNumber(std::string_view abbreviation)
{
    static const char *const Months[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                           "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    std::string up = UpperAscii(abbreviation);
    for (int i = 0; i < 12; ++i)
        if (up == Months[i])
            return {static_cast<char>('0' + (i + 1) / 10), static_cast<char>('0' + (i + 1) % 10)};
    return {};
}

bool ParseCommentDate(std::string_view t, std::string &dateText, std::string &timeText)
{
    if (t.size() < 18 || t[2] != '-' || t[6] != '-' || t[14] != ':' || t[17] != ':')
        return false;
    std::string month = MonthNumber(t.substr(3, 3));
    if (month.empty())
        return false;
    std::string_view rest = t.substr(7);
    std::size_t blank = rest.find(' ');
    std::string year(rest.substr(0, blank));
    if (year.size() == 2)
        year = "19" + year;
    dateText = year + "-" + month + "-" + std::string(t.substr(0, 2));
    timeText =
        blank == std::string_view::npos ? std::string() : std::string(rest.substr(blank + 1));
    return true;
}

} // namespace rawbridge
