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

const char *const OffsetKeywords[] = {"RIGHT=", "LEFT=", "OUT=", "IN=", "UP=", "DOWN="};

bool KeywordAt(std::string_view upper, std::size_t at)
{
    for (const char *keyword : OffsetKeywords)
        if (StartsWith(SafeSub(upper, at), keyword))
            return true;
    return false;
}

// Blanks right after an offset keyword belong to its value ("LEFT= 1.2"),
// unless another keyword follows them: that keyword's value is its own.
std::string JoinOffsetValues(std::string text)
{
    std::string upper = UpperAscii(text); // kept the same as text, upper-cased
    for (const char *keyword : OffsetKeywords) {
        const std::size_t length = std::string_view(keyword).size();
        std::size_t at = upper.find(keyword);
        while (at != std::string::npos) {
            std::size_t from = at + length, to = from;
            while (to < text.size() && text[to] == ' ')
                ++to;
            if (!KeywordAt(upper, to)) {
                text.erase(from, to - from);
                upper.erase(from, to - from);
            }
            at = upper.find(keyword, from);
        }
    }
    return text;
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
    // "CO,OFFSET" and one separator. Only a text with a blank after an
    // "=" can have values to join.
    std::string_view s = AfterLabel(line, 10);
    std::string joined;
    if (s.find("= ") != std::string_view::npos) {
        joined = JoinOffsetValues(std::string(s));
        s = joined;
    }
    Offsets o;
    double sign = 1.0;
    o.Right = OffsetItem(NextField(s, ' '), "RIGHT=", "LEFT=", sign);
    o.Out = OffsetItem(NextField(s, ' '), "OUT=", "IN=", sign);
    o.Up = OffsetItem(NextField(s, ' '), "UP=", "DOWN=", sign);
    return o;
}

} // namespace rawbridge
