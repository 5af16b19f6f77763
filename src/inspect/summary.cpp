/*
 * Counts a job's records as they are read, and holds the helpers that check time stamps and name
 * units. The station, backsight, observation and point methods first update the summary and then
 * pass the same values on to CoordinateEmitter, so counting does not replace the placing of
 * points. Notes and residuals are only tallied here, apart from the first few note texts.
 */
#include "inspect/summary.h"

#include "util/number.h"

namespace rawbridge::inspect {

namespace {

// A number of exactly `digits` decimal digits from the front of text.
bool Digits(std::string_view text, std::size_t at, std::size_t digits, int &value)
{
    // Text that is too short is refused before it is indexed. After a false return, value may hold
    // the digits read so far and must not be used.
    if (at + digits > text.size())
        return false;
    value = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// hh:mm:ss, with an optional fraction of a second.
bool IsClockTime(std::string_view t)
{
    int h = 0, m = 0, s = 0;
    // The length is tested first because the fixed positions are read after it, and the ranges
    // last, once h, m and s have been filled. A leap second such as 23:59:60 is refused.
    if (t.size() < 8 || !Digits(t, 0, 2, h) || t[2] != ':' || !Digits(t, 3, 2, m) || t[5] != ':' ||
        !Digits(t, 6, 2, s) || h > 23 || m > 59 || s > 59)
        return false;
    if (t.size() == 8)
        return true;
    // A point must be followed by at least one digit: "14:38:20.5" passes, "14:38:20." does not.
    if (t[8] != '.' || t.size() == 9)
        return false;
    for (std::size_t i = 9; i < t.size(); ++i)
        if (t[i] < '0' || t[i] > '9')
            return false;
    return true;
}

bool IsCalendarDate(std::string_view d)
{
    int y = 0, m = 0, day = 0;
    // The month must be known to lie in 1 to 12 before it is used as an index into Days.
    if (d.size() != 10 || !Digits(d, 0, 4, y) || d[4] != '-' || !Digits(d, 5, 2, m) ||
        d[7] != '-' || !Digits(d, 8, 2, day) || m < 1 || m > 12 || day < 1)
        return false;
    static const int Days[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // February is listed with 29 days, and the 29th is then refused outside leap years: 2000
    // divides by 400 and has one, 1900 divides by 100 only and has none.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return day <= Days[m - 1] && !(m == 2 && day == 29 && !leap);
}

} // namespace

std::optional<std::string> IsoTime(std::string_view stamp)
{
    // The stamp is split at its first T; a second T would end up in the time and fail there.
    const std::size_t t = stamp.find('T');
    if (t == std::string_view::npos)
        return std::nullopt;
    const std::string_view date = stamp.substr(0, t), time = stamp.substr(t + 1);
    if (!IsClockTime(time))
        return std::nullopt;
    if (date.empty())
        return std::string(time);
    if (!IsCalendarDate(date))
        return std::nullopt;
    // The stamp is returned as it came, so a fraction of a second is kept.
    return std::string(stamp);
}

void SummaryEmitter::StationRecord(std::string_view stationName, std::string_view code,
                                   std::string_view derivation, double instrumentHeight,
                                   double east, double north, double elevation)
{
    ++FSummary.Stations;
    // East and north must both be present; a missing elevation does not matter.
    if (east != NullValue && north != NullValue)
        ++FSummary.CoordinatedStations;
    if (derivation == "RS")
        ++FSummary.Resections;
    CoordinateEmitter::StationRecord(stationName, code, derivation, instrumentHeight, east, north,
                                     elevation);
}

void SummaryEmitter::BacksightRecord(std::string_view stationName, std::string_view backsightName,
                                     std::string_view derivation, double horizontalCircle,
                                     double azimuth)
{
    ++FSummary.Backsights;
    CoordinateEmitter::BacksightRecord(stationName, backsightName, derivation, horizontalCircle,
                                       azimuth);
}

void SummaryEmitter::Note(std::string_view text)
{
    // The count before the increment is compared: with 3 to keep, notes 0, 1 and 2 store their
    // text, and later ones are still counted.
    if (FSummary.Notes++ < FNotesKept)
        FSummary.FirstNotes.emplace_back(text);
}

void SummaryEmitter::CountObservation(const ObservationValues &obs)
{
    ++FSummary.Observations;
    // An observation without a stamp counts but leaves both times alone. The first stamp is set
    // once, while the last is overwritten by each later one, in the order read and not by
    // comparing times.
    if (obs.TimeStamp.empty())
        return;
    if (FSummary.FirstObservation.empty())
        FSummary.FirstObservation = obs.TimeStamp;
    FSummary.LastObservation = obs.TimeStamp;
}

void SummaryEmitter::Observation(const ObservationValues &obs)
{
    CountObservation(obs);
    CoordinateEmitter::Observation(obs);
}

void SummaryEmitter::StakeoutObservation(const ObservationValues &obs,
                                         const StakeoutValues &stakeout)
{
    // A stakeout adds to the observations as well as to its own count, so the two must not be
    // summed; offsets work the same way.
    CountObservation(obs);
    ++FSummary.Stakeouts;
    CoordinateEmitter::StakeoutObservation(obs, stakeout);
}

void SummaryEmitter::OffsetObservation(const ObservationValues &obs, const OffsetValues &offset)
{
    CountObservation(obs);
    ++FSummary.Offsets;
    CoordinateEmitter::OffsetObservation(obs, offset);
}

void SummaryEmitter::PointRecord(const PointValues &point)
{
    ++FSummary.CoordinatePoints;
    CoordinateEmitter::PointRecord(point);
}

void SummaryEmitter::PointRecordWithErrors(const PointValues &point, double eastStdError,
                                           double northStdError, double elevationStdError)
{
    ++FSummary.CoordinatePoints;
    CoordinateEmitter::PointRecordWithErrors(point, eastStdError, northStdError, elevationStdError);
}

void SummaryEmitter::Residual(const ResectionResidual &)
{
    ++FSummary.Residuals;
}

const char *AngleUnitName(int angleUnit)
{
    switch (angleUnit) {
    case 1: return "gons";
    case 2: return "mils";
    // Any unknown code falls back to degrees, as 0 does.
    default: return "degrees";
    }
}

const char *DistanceUnitName(int distanceUnit)
{
    switch (distanceUnit) {
    case 1: return "feet";
    case 2: return "US survey feet";
    default: return "metres";
    }
}

const char *TemperatureUnitName(int temperatureUnit)
{
    return temperatureUnit == 1 ? "Fahrenheit" : "Celsius";
}

const char *PressureUnitName(int pressureUnit)
{
    // Here code 0 has its own unit, so the fallback for other codes is hPa and not the unit of
    // code 0.
    switch (pressureUnit) {
    case 0: return "mmHg";
    case 1: return "inHg";
    default: return "hPa";
    }
}

const char *DistanceUnitSymbol(int distanceUnit)
{
    switch (distanceUnit) {
    case 1: return "ft";
    case 2: return "US ft";
    default: return "m";
    }
}

} // namespace rawbridge::inspect
