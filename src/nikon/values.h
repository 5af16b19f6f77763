// Value helpers of the Nikon reader: fields, angles, faces, dates and times.
#pragma once

#include <string>
#include <string_view>

namespace rawbridge {

// The text of s up to the first separator, blank-trimmed; s loses that text
// and the separator and is blank-trimmed again. Without a separator the
// whole of s (trimmed) is returned and s becomes empty.
std::string NextField(std::string &s, char separator);
// The same on a view: the field is a view into the text s looks at.
// Inline: the record loop reads every field of every line through it.
inline std::string_view NextField(std::string_view &s, char separator)
{
    const char *begin = s.data(), *const end = begin + s.size();
    const char *cut = begin;
    while (cut < end && *cut != separator)
        ++cut;
    const char *last = cut;
    while (begin < last && *begin == ' ')
        ++begin;
    while (last > begin && last[-1] == ' ')
        --last;
    if (cut == end) {
        s = std::string_view();
    } else {
        const char *rest = cut + 1, *restEnd = end;
        while (rest < restEnd && *rest == ' ')
            ++rest;
        while (restEnd > rest && restEnd[-1] == ' ')
            --restEnd;
        s = std::string_view(rest, static_cast<std::size_t>(restEnd - rest));
    }
    return std::string_view(begin, static_cast<std::size_t>(last - begin));
}

// Packed DDD.MMSSs degrees to decimal degrees; NullValue stays.
double DmsToDegrees(double packed);
// 360, 400 or 6400 by angle unit (360 for any other code).
double FullCircle(int angleUnit);
// Brought into 0..Full; a value equal to Full stays Full.
double NormalizeAngle(double angle, int angleUnit);
// '1' or '2' from the vertical angle.
char FaceFromVerticalAngle(int angleUnit, bool zenithZero, double verticalAngle);
// A raw angle of the file in the job's angle unit; NullValue stays.
double AngleFromRaw(double raw, int angleUnit, double angleFactor);
// AngleFromRaw of the number a field holds (NullValue when it holds none).
double AngleFieldFromRaw(std::string_view field, int angleUnit, double angleFactor);

// The pressure unit a text names (upper case): 0 mmHg, 1 inHg, 2 hPa, the
// last of them winning; otherwise the given unit.
int PressureUnitNamed(std::string_view upperText, int otherwise);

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
