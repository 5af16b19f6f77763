// Local date and time, and the system's time zone.
#pragma once

#include <string>

namespace rawbridge::platform {

struct LocalDateTime {
    int Year = 0, Month = 0, Day = 0; // Month 1..12
    int Hour = 0, Minute = 0, Second = 0;
};

LocalDateTime Now();
// The locale's short month name, month 1..12 ("Jan" where no locale says otherwise).
std::string ShortMonthName(int month);

struct TimeZoneInfo {
    long BiasMinutes = 0;         // UTC = local + bias, standard time
    long ActiveBiasMinutes = 0;   // bias in force now
    long DaylightBiasMinutes = 0; // extra bias in daylight time (usually -60)
    std::string StandardName, DaylightName;
};
TimeZoneInfo CurrentTimeZone();

} // namespace rawbridge::platform
