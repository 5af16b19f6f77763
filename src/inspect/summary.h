// The job summary: what a surveyor checks before importing a job.
#pragma once

#include <string>

#include "inspect/job.h"

namespace rawbridge::inspect {

struct JobSummary {
    int Stations = 0;            // station setups (resections included)
    int CoordinatedStations = 0; // setups that carry their own coordinates
    int Resections = 0;          // setups computed by a resection
    int Backsights = 0;
    int Observations = 0; // every observation, stakeouts and offsets included
    int Stakeouts = 0;
    int Offsets = 0;
    int CoordinatePoints = 0;
    int Residuals = 0;
    // Time stamps of the first and the last observation that has one, in
    // the order recorded; empty when none has.
    std::string FirstObservation, LastObservation;
};

JobSummary SummariseJob(const JobRecords &job);

// Unit names by code: "degrees", "metres", ...
const char *AngleUnitName(int angleUnit);
const char *DistanceUnitName(int distanceUnit);
const char *TemperatureUnitName(int temperatureUnit);
const char *PressureUnitName(int pressureUnit);
// The short symbol of a distance unit, for scale bars: "m", "ft", "US ft".
const char *DistanceUnitSymbol(int distanceUnit);

} // namespace rawbridge::inspect
