/*
 * Builds date and time texts by zero-padding each number and joining the parts with literal
 * separators.
 */
#include "util/date_text.h"

#include "util/text.h"

namespace rawbridge {

namespace {

std::string Digits(int value, int width)
{
    return ZeroPad(std::to_string(value), width);
}

} // namespace

std::string DateTextOf(const platform::LocalDateTime &t)
{
    return Digits(t.Year, 4) + "-" + Digits(t.Month, 2) + "-" + Digits(t.Day, 2);
}

std::string TimeTextOf(const platform::LocalDateTime &t)
{
    return Digits(t.Hour, 2) + ":" + Digits(t.Minute, 2) + ":" + Digits(t.Second, 2);
}

std::string ShortDateTimeOf(const platform::LocalDateTime &t)
{
    // The year keeps only its last two digits, zero-padded: 2005 gives 05, 1999 gives 99.
    return Digits(t.Day, 2) + "-" + platform::ShortMonthName(t.Month) + "-" +
           Digits(t.Year % 100, 2) + " " + Digits(t.Hour, 2) + ":" + Digits(t.Minute, 2);
}

} // namespace rawbridge
