// The reader of one Nikon raw file: its records, settings and loop state,
// and the handlers that turn lines into writer operations. One object per
// conversion, so a second conversion always starts clean.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "nikon/line_index.h"
#include "nikon/observations_ahead.h"
#include "nikon/run_state.h"
#include "util/number.h"
#include "util/units.h"

namespace rawbridge {

class TWriteRawData;

// The record codes a raw file may hold.
bool IsRecordCode(std::string_view code);

// The observation and the point of the record being read: their texts are
// views of the record line (or of a buffer of the reader), valid while that
// record is handled.
struct ObsRecord {
    std::string_view PointName;
    std::string_view AltName;
    double TargetHeight = NullValue;
    double HorizontalAngle = NullValue;
    double VerticalAngle = NullValue;
    double SlopeDistance = NullValue;
    std::string_view Code;
};

struct PosRecord {
    std::string_view PointName;
    std::string_view AltName;
    double East = NullValue;
    double North = NullValue;
    double Elevation = NullValue;
    std::string_view Code;
};

// The deltas of a stakeout comment, views of its line, until the SO record
// they belong to.
struct StakeOutDeltasRecord {
    std::string_view PointName;
    double DeltaNorth = NullValue;
    double DeltaEast = NullValue;
    double DeltaElevation = NullValue;
    std::string_view Text;
};

struct StationRecord {
    std::string StationName;
    std::string StationAltName;
    std::string BacksightName;
    std::string BacksightAltName;
    double East = NullValue;
    double North = NullValue;
    double Elevation = NullValue;
    double InstrumentHeight = NullValue;
    double BacksightAzimuth = NullValue;
    double BacksightCircle = NullValue;
};

// What an offset observation handed to the writer: whether the offset form
// was written, and the three offsets read.
struct OffsetReading {
    bool Written = false;
    double Right = 0.0, Out = 0.0, Up = 0.0;
};

// The texts of the header keys, as read.
struct HeaderTexts {
    std::string Description, Client, Comments, Downloaded, Software, Instrument;
    std::string DistUnits, AngleUnits, ZeroVa, CoordOrder, HaRawData, TpCorrection;
    std::string Temperature, Pressure, DistScaleCorrection, TiltCorrection, PrismConstant;
    std::string CrCorrection, SeaLevelCorrection;
    std::string JobName;
};

class NikonReader {
public:
    // lines must outlive the reader.
    NikonReader(std::span<const std::string_view> lines, RunState &run, TWriteRawData &writer);
    NikonReader(const std::vector<std::string> &lines, RunState &run, TWriteRawData &writer);

    // The whole file; true once the header has been read (it always is).
    bool ReadNikonRecords();
    // The header block; firstRecord is the index of the first record line.
    bool ReadNikonHeader(std::size_t &firstRecord);

    // Settings fixed by the header.
    units::Distance DistanceUnit = units::Distance::Metres;
    units::Angle AngleUnit = units::Angle::Degrees;
    units::Temperature TemperatureUnit = units::Temperature::Celsius;
    units::Pressure PressureUnit = units::Pressure::Hectopascals;
    double AngleFactor = 1.0;
    bool ZenithZero = true;
    bool CoordOrderENZ = false;
    bool CircleIsAzimuth = false;
    bool IsV2File = false;
    double HeaderTemperature = NullValue;
    double HeaderPressure = NullValue;
    HeaderTexts Header;

    // The records reused for every line.
    ObsRecord Obs;
    PosRecord Pos;
    StakeOutDeltasRecord Deltas;
    StationRecord Station;
    bool StakeoutDeltasPending = false;

    // State of the record loop.
    std::string CurrentStation;
    bool InResection = false;
    bool BacksightPending = false;
    std::string PendingResectionLine;
    int ResidualCount = 0;

private:
    // Header (header.cpp).
    void ApplyUnitRules();
    // Runs the comment date parser; on a date, sets DateText and TimeText
    // and hands the time stamp to the writer.
    void ParseDate(std::string_view text);

    // Stations, backsights and observations (record_loop.cpp, observations.cpp).
    void HandleStation(std::string_view fields);
    void CompleteBacksight(std::string_view code, std::string_view rest);
    void ParseObservation(std::string_view fields, std::string_view code);
    void HandleObservation(std::string_view fields, const std::string &station,
                           std::string_view code);
    OffsetReading HandleOffsetObservation(std::string_view fields, std::string_view measureLine,
                                          std::string_view offsetLine, const std::string &station,
                                          std::string_view code);
    // Coordinates, stakeout and atmosphere comments (coordinates.cpp,
    // stakeout.cpp, atmosphere.cpp). next is the index of the following line.
    void HandleCoordinate(std::string_view fields, std::string_view code, std::size_t next);
    bool FindStdDevOfCoords(std::size_t start, double &sdNorth, double &sdEast,
                            double &sdElevation) const;
    void HandleStakeout(std::string_view fields, const std::string &station);
    // text is a view of a line of the file, which outlives the reader.
    void HandleStakeoutDeltas(std::string_view text);
    // True when it wrote something; false when it stopped early.
    bool HandleAtmosphereComment(const std::string &text);
    // Resection (resection.cpp). next is the index after the start comment
    // and may move forward.
    bool StartResection(std::string &currentStation, std::size_t &next);
    double FindStationHeight(std::size_t from, const std::string &name1,
                             const std::string &name2) const;
    void HandleResiduals(std::string_view text, int n, std::size_t commentIndex);
    bool FindPointCoordinates(const std::string &name, double &north, double &east,
                              double &elevation) const;

    double Angle(double raw) const; // AngleFromRaw with this job's unit and factor
    // The time of the observation just read, a view of its fields: the run
    // state takes it when a time stamp is made, when its text is about to
    // go (SettleTime) and once the records are read, not on every record.
    void SetObservationTime(std::string_view time)
    {
        FTime = time;
        FTimePending = true;
    }
    void SettleTime();
    // The time stamp of the observation just read, in a buffer of the reader
    // that the next call reuses; empty for an output that keeps none.
    const std::string &Stamp()
    {
        if (!FKeepsStamps) {
            FStamp.clear();
            return FStamp;
        }
        return MakeStamp();
    }
    const std::string &MakeStamp();

    std::vector<std::string_view> FOwnedViews; // the lines, when given as strings
    std::span<const std::string_view> FLines;
    LineIndex FIndex;
    std::size_t FLine = 0; // the line the record loop is at
    // After the lines it reads: it stops before they go.
    ObservationsAhead FAhead;
    std::string FStamp;
    bool FKeepsStamps = true; // the writer's KeepsTimeStamps
    std::string_view FTime;   // see SetObservationTime
    bool FTimePending = false;
    std::string FCode; // the code of a stakeout observation, when it is made
    RunState &FRun;
    TWriteRawData &FWriter;
};

} // namespace rawbridge
