#include "inspect/summary.h"

namespace rawbridge::inspect {

JobSummary SummariseJob(const JobRecords &job)
{
    JobSummary s;
    for (const JobSetup &setup : job.Setups) {
        ++s.Stations;
        if (setup.East != NullValue && setup.North != NullValue)
            ++s.CoordinatedStations;
        if (setup.Derivation == "RS")
            ++s.Resections;
        if (setup.HasBacksight)
            ++s.Backsights;
    }
    for (const JobObservation &obs : job.Observations) {
        ++s.Observations;
        if (obs.Kind == ObservationKind::Stakeout)
            ++s.Stakeouts;
        else if (obs.Kind == ObservationKind::Offset)
            ++s.Offsets;
        if (obs.TimeStamp.empty())
            continue;
        if (s.FirstObservation.empty())
            s.FirstObservation = obs.TimeStamp;
        s.LastObservation = obs.TimeStamp;
    }
    s.CoordinatePoints = static_cast<int>(job.Points.size());
    s.Residuals = job.Residuals;
    return s;
}

const char *AngleUnitName(int angleUnit)
{
    switch (angleUnit) {
    case 1: return "gons";
    case 2: return "mils";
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
