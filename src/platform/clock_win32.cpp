// Local time, the locale's month names and the time zone from the system.
#include <windows.h>

#include <string>

#include "platform/clock.h"

namespace rawbridge::platform {

namespace {

const char *const TimeZoneKey = "System\\CurrentControlSet\\Control\\TimeZoneInformation";

std::string AnsiName(const WCHAR *name)
{
    int n = ::WideCharToMultiByte(CP_ACP, 0, name, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1)
        return {};
    std::string text(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, name, -1, text.data(), n, nullptr, nullptr);
    text.resize(static_cast<std::size_t>(n - 1));
    return text;
}

// The bias in force as the system works it out from the zone's rules.
long ComputedActiveBias(const TIME_ZONE_INFORMATION &tz, DWORD zoneId)
{
    if (zoneId == TIME_ZONE_ID_DAYLIGHT)
        return tz.Bias + tz.DaylightBias;
    if (zoneId == TIME_ZONE_ID_STANDARD)
        return tz.Bias + tz.StandardBias;
    return tz.Bias;
}

} // namespace

LocalDateTime Now()
{
    SYSTEMTIME t{};
    ::GetLocalTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

std::string ShortMonthName(int month)
{
    static const char *const Fallback[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (month < 1 || month > 12)
        return {};
    char buf[80] = {0};
    LCTYPE item = static_cast<LCTYPE>(LOCALE_SABBREVMONTHNAME1 + (month - 1));
    if (::GetLocaleInfoA(LOCALE_USER_DEFAULT, item, buf, sizeof buf) > 1)
        return buf;
    return Fallback[month - 1];
}

TimeZoneInfo CurrentTimeZone()
{
    TIME_ZONE_INFORMATION tz{};
    DWORD zoneId = ::GetTimeZoneInformation(&tz);
    TimeZoneInfo info;
    info.BiasMinutes = tz.Bias;
    info.DaylightBiasMinutes = tz.DaylightBias;
    info.StandardName = AnsiName(tz.StandardName);
    info.DaylightName = AnsiName(tz.DaylightName);

    // The machine records the bias in force; without that key the base bias
    // stands. A key without a usable value gets the system's own reckoning,
    // which includes daylight saving as the recorded value would.
    info.ActiveBiasMinutes = tz.Bias;
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, TimeZoneKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        DWORD type = 0, value = 0, size = sizeof value;
        if (::RegQueryValueExA(key, "ActiveTimeBias", nullptr, &type,
                               reinterpret_cast<BYTE *>(&value), &size) == ERROR_SUCCESS &&
            type == REG_DWORD && size == sizeof value)
            info.ActiveBiasMinutes = static_cast<long>(static_cast<LONG>(value));
        else if (zoneId != TIME_ZONE_ID_INVALID)
            info.ActiveBiasMinutes = ComputedActiveBias(tz, zoneId);
        ::RegCloseKey(key);
    }
    return info;
}

} // namespace rawbridge::platform
