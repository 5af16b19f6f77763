// The comma-separated fields of a record line, read from the front one at a
// time: the names, numbers, angles and texts of observation, stakeout and
// coordinate records.
#pragma once

#include <string_view>

#include "nikon/values.h"
#include "util/number.h"
#include "util/text.h"
#include "util/units.h"

namespace rawbridge {

// Each field is blank-trimmed and a view of the text; once the text is used
// up every field is empty. These are the fields that NextField(s, ',') gives
// call after call, without the text that is left being trimmed after each.
class RecordFields {
public:
    explicit RecordFields(std::string_view text) : FNext(text.data()), FEnd(FNext + text.size()) {}

    RAWBRIDGE_FIELD_INLINE std::string_view Next()
    {
        const char *const cut = FindSeparator(FNext, FEnd, ',');
        const std::string_view field(FNext, static_cast<std::size_t>(cut - FNext));
        FNext = cut == FEnd ? FEnd : cut + 1;
        return TrimSpacesView(field);
    }
    // NumberOrNull(Next()) and AngleFieldFromRaw(Next(), ...), a short
    // decimal read in the pass that finds the end of its field.
    RAWBRIDGE_FIELD_INLINE double NextNumber()
    {
        if (ShortDecimal number; NextShortDecimal(number))
            return ShortDecimalValue(number);
        return NumberOrNull(Next());
    }
    RAWBRIDGE_FIELD_INLINE double NextAngle(units::Angle angleUnit, double angleFactor)
    {
        if (ShortDecimal number; NextShortDecimal(number))
            return AngleOfShortDecimal(number, angleUnit, angleFactor);
        return AngleFieldFromRaw(Next(), angleUnit, angleFactor);
    }
    // The text that is left, blank-trimmed: what NextField leaves in s.
    std::string_view Rest() const
    {
        return TrimSpacesView(std::string_view(FNext, static_cast<std::size_t>(FEnd - FNext)));
    }

private:
    // True when the next field, blanks at both ends left out, is a short
    // decimal: number then holds it and the field is read. False, with the
    // field still to read, for any other field.
    RAWBRIDGE_FIELD_INLINE bool NextShortDecimal(ShortDecimal &number)
    {
        const char *p = FNext;
        while (p < FEnd && *p == ' ')
            ++p;
        if (p == FEnd)
            return false;
        const long digits = ScanDecimalDigits(p, FEnd, number);
        if (digits == 0 || digits > 15)
            return false;
        if (p < FEnd && *p == ',') { // the common case: nothing after the number
            FNext = p + 1;
            return true;
        }
        while (p < FEnd && *p == ' ')
            ++p;
        if (p < FEnd && *p++ != ',')
            return false;
        FNext = p;
        return true;
    }

    const char *FNext, *FEnd;
};

// The same on a view that loses the field: s is then what NextField leaves.
RAWBRIDGE_FIELD_INLINE double NextNumberField(std::string_view &s)
{
    RecordFields fields(s);
    const double value = fields.NextNumber();
    s = fields.Rest();
    return value;
}
RAWBRIDGE_FIELD_INLINE double NextAngleField(std::string_view &s, units::Angle angleUnit,
                                             double angleFactor)
{
    RecordFields fields(s);
    const double value = fields.NextAngle(angleUnit, angleFactor);
    s = fields.Rest();
    return value;
}

} // namespace rawbridge
