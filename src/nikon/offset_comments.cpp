#include "nikon/offset_comments.h"

#include "nikon/values.h"
#include "util/text.h"

namespace rawbridge {

namespace {

// The text after the label and its separator, with the blanks that follow
// skipped: "O/S MSR: 7" names point 7 as "O/S MSR:7" does.
std::string_view AfterLabel(std::string_view line, std::size_t count)
{
    return TrimSpacesLeftView(SafeSub(line, count));
}

// One offset item: a keyword that sets the sign, then the value; an item
// without its keyword keeps the sign of the item before.
double OffsetItem(std::string_view item, std::string_view plus, std::string_view minus,
                  double &sign)
{
    std::string_view value = item;
    if (ContainsUpper(item, plus)) {
        value = SafeSub(item, plus.size());
        sign = 1.0;
    } else if (ContainsUpper(item, minus)) {
        value = SafeSub(item, minus.size());
        sign = -1.0;
    }
    double v = NumberOrNull(value);
    return v == NullValue ? 0.0 : v * sign;
}

} // namespace

OffsetMeasurement ParseOffsetMeasurement(std::string_view line)
{
    std::string_view s = AfterLabel(line, 11); // "CO,O/S MSR" and one separator
    OffsetMeasurement m;
    m.Name = TruncatedView(NextField(s, ' '), 16);
    NextField(s, ' ');
    m.SlopeDistance = NumberOrNull(NextField(s, ' '));
    m.HorizontalAngle = NumberOrNull(NextField(s, ' '));
    m.VerticalAngle = NumberOrNull(NextField(s, ' '));
    return m;
}

Offsets ParseOffsets(std::string_view line)
{
    // "CO,OFFSET" and one separator, then three items split at the blanks:
    // a blank after a keyword ends its item, so "LEFT= 1.2" is
    // an empty LEFT= (0) and a keyword-less 1.2 for the next offset, which
    // keeps the sign of LEFT=.
    std::string_view s = AfterLabel(line, 10);
    Offsets o;
    double sign = 1.0;
    o.Right = OffsetItem(NextField(s, ' '), "RIGHT=", "LEFT=", sign);
    o.Out = OffsetItem(NextField(s, ' '), "OUT=", "IN=", sign);
    o.Up = OffsetItem(NextField(s, ' '), "UP=", "DOWN=", sign);
    return o;
}

} // namespace rawbridge
