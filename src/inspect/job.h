// A Nikon raw job as the reader hands it to the writer, kept in memory: the
// header texts and settings, the setups with their backsights, the
// observations, coordinate points and notes. The job summary and the plan
// view are built from it, so what they show is what the conversions write.
#pragma once

#include <string>
#include <vector>

#include "util/number.h"

namespace rawbridge::inspect {

struct JobHeader {
    std::string JobName; // as the job record carries it, trimmed
    std::string Description, Instrument, Software, SoftwareVersion;
    std::string DistUnits, AngleUnits, ZeroVa, CoordOrder, HaRawData; // header texts as read
    std::string Created;     // yyyy-mm-ddThh:mm:ss from the job line; empty when it has none
    int AngleUnit = 0;       // 0 degrees, 1 gons, 2 mils
    int DistanceUnit = 0;    // 0 metres, 1 feet, 2 US survey feet
    int TemperatureUnit = 0; // 0 Celsius, 1 Fahrenheit
    int PressureUnit = 2;    // 0 mmHg, 1 inHg, 2 hPa
    bool NorthEastOrder = true;
    bool ZenithZero = true; // vertical angles from the zenith, else from the horizon
};

struct JobSetup {
    std::string Name, Derivation; // "TP" observed setup, "RS" resection
    double East = NullValue, North = NullValue;
    bool HasBacksight = false;
    std::string BacksightName;
    double BacksightCircle = NullValue, BacksightAzimuth = NullValue;
};

enum class ObservationKind { Plain, Stakeout, Offset };

struct JobObservation {
    int Setup = -1; // index into JobRecords::Setups; -1 before the first setup
    ObservationKind Kind = ObservationKind::Plain;
    std::string Point;
    double SlopeDistance = NullValue, VerticalAngle = NullValue, HorizontalAngle = NullValue;
    std::string TimeStamp;
};

struct JobPoint {
    std::string Name;
    double East = NullValue, North = NullValue;
};

struct JobRecords {
    JobHeader Header;
    std::vector<JobSetup> Setups;
    std::vector<JobObservation> Observations;
    std::vector<JobPoint> Points;
    std::vector<std::string> Notes;
    int Residuals = 0;
};

// Reads a Nikon raw job as the DC conversion reads it. Raises IoError when
// the file cannot be opened or read.
JobRecords ReadNikonJob(const std::string &path);
// The same from lines already loaded.
JobRecords ReadNikonJobLines(const std::vector<std::string> &lines);

} // namespace rawbridge::inspect
