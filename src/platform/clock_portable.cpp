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
    // The standard offset as the zone's rule states it (seconds west of
    // UTC), so a zone whose daylight time lasts all year still tells the two
    // apart.
    info.BiasMinutes = timezone / 60;
    info.StandardName = tzname[0] ? tzname[0] : "";
    info.DaylightName = tzname[1] ? tzname[1] : "";
    // The shift of the daylight period: the one in force now, else the one a
    // January or a July of this year has.
    long shift = info.ActiveBiasMinutes - info.BiasMinutes;
    if (shift == 0 && daylight) {
        for (int month : {0, 6}) {
            std::tm probe{};
            probe.tm_year = now.tm_year;
            probe.tm_mon = month;
            probe.tm_mday = 1;
            probe.tm_isdst = -1;
            std::time_t pt = std::mktime(&probe);
            std::tm local{};
            localtime_r(&pt, &local);
            long bias = -local.tm_gmtoff / 60;
            if (local.tm_isdst > 0 && bias != info.BiasMinutes)
                shift = bias - info.BiasMinutes;
        }
    }
    info.DaylightBiasMinutes = shift;
    return info;
}

} // namespace rawbridge::platform
