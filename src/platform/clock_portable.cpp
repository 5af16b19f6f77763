#include <ctime>

#include "platform/clock.h"

namespace rawbridge::platform {

LocalDateTime Now()
{
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string ShortMonthName(int month)
{
    static const char *const Names[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return (month >= 1 && month <= 12) ? Names[month - 1] : "";
}

TimeZoneInfo CurrentTimeZone()
{
    tzset();
    std::time_t t = std::time(nullptr);
    std::tm now{};
    localtime_r(&t, &now);
    TimeZoneInfo info;
    info.ActiveBiasMinutes = -now.tm_gmtoff / 60;
    // Standard time: a January and a July offset, the larger bias is standard
    // (a daylight period moves the clock forward, making the bias smaller).
    std::tm jan{}, jul{};
    jan.tm_year = jul.tm_year = now.tm_year;
    jan.tm_mday = jul.tm_mday = 1;
    jul.tm_mon = 6;
    jan.tm_isdst = jul.tm_isdst = -1;
    std::time_t tj = std::mktime(&jan), tl = std::mktime(&jul);
    localtime_r(&tj, &jan);
    localtime_r(&tl, &jul);
    long biasJan = -jan.tm_gmtoff / 60, biasJul = -jul.tm_gmtoff / 60;
    info.BiasMinutes = biasJan > biasJul ? biasJan : biasJul;
    long daylight = biasJan > biasJul ? biasJul : biasJan;
    info.DaylightBiasMinutes = daylight - info.BiasMinutes;
    info.StandardName = tzname[0] ? tzname[0] : "";
    info.DaylightName = tzname[1] ? tzname[1] : "";
    return info;
}

} // namespace rawbridge::platform
