// The one adapter between the writer's records and the coordinate engine:
// each record the engine needs becomes one engine call of plain values. The
// coordinate exports, the plan view and the job summary all read a job
// through it, so they place every point alike.
#pragma once

#include <string>
#include <string_view>

#include "inspect/coordinate_engine.h"
#include "writer/emitter.h"

namespace rawbridge::inspect {

// What the job's header settles, as the records tell it.
struct JobSettings {
    int DistanceUnit = 0;    // 0 metres, 1 feet, 2 US survey feet
    int AngleUnit = 0;       // 0 degrees, 1 gons, 2 mils
    int TemperatureUnit = 0; // 0 Celsius, 1 Fahrenheit
    int PressureUnit = 2;    // 0 mmHg, 1 inHg, 2 hPa
    bool NorthEastOrder = true;
    VerticalReference Reference = VerticalReference::Zenith;
    double ScaleFactor = 1.0;
    std::string JobName;         // as the job record carries it, trimmed
    std::string Created;         // the job record's time stamp, as made
    std::string SoftwareVersion; // of the instrument record
};

// Where the engine's points go, told when they begin and end.
class CoordinateOutput : public PointSink {
public:
    // Before the first point: the settings of the header.
    virtual void Begin(const JobSettings & /*settings*/) {}
    // After the last point of a job read to its end.
    virtual void End(const PlacementCounts & /*counts*/) {}
};

// The vertical angle reference of a header's "Zero VA" text: from the
// horizon for Horizon and Compass (any case), from the zenith otherwise and
// when there is none.
VerticalReference VerticalReferenceOf(std::string_view zeroVaText);

class CoordinateEmitter : public RecordEmitter {
public:
    explicit CoordinateEmitter(CoordinateOutput &output) : FOutput(output), FEngine(output) {}

    // The header's "Zero VA" text, which the records do not carry: read
    // from here when the header record comes, so it may be filled later.
    void TakeZeroVaFrom(const std::string &zeroVaText) { FZeroVa = &zeroVaText; }

    // See CoordinateEngine::RememberOnly.
    void RememberOnly(std::unordered_set<std::string> names)
    {
        FEngine.RememberOnly(std::move(names));
    }

    const JobSettings &Settings() const { return FSettings; }
    const PlacementCounts &Counts() const { return FEngine.Counts(); }

    void HeaderRecord(std::string_view dateTime, int angleUnit, int distanceUnit, int pressureUnit,
                      int temperatureUnit, bool northEastOrder, bool headerFlag) override;
    void JobRecord(std::string_view jobName, bool atmosCorrection, bool curvRefCorrection,
                   bool jobFlag3, std::string_view timeStamp) override;
    void ScaleFactor(double scale) override;
    void InstrumentRecord(std::string_view name, std::string_view serial,
                          std::string_view softwareVersion, double auxDistance, double prismOffset,
                          double prismConstant, double refractiveIndex,
                          double carrierWavelength) override;
    void TargetRecord(double height) override;
    void StationRecord(std::string_view stationName, std::string_view code,
                       std::string_view derivation, double instrumentHeight, double east,
                       double north, double elevation) override;
    void BacksightRecord(std::string_view stationName, std::string_view backsightName,
                         std::string_view derivation, double horizontalCircle,
                         double azimuth) override;
    void Observation(const ObservationValues &obs) override;
    void StakeoutObservation(const ObservationValues &obs, const StakeoutValues &stakeout) override;
    void OffsetObservation(const ObservationValues &obs, const OffsetValues &offset) override;
    void PointRecord(const PointValues &point) override;
    void PointRecordWithErrors(const PointValues &point, double eastStdError, double northStdError,
                               double elevationStdError) override;
    void FinishOutput() override;

private:
    // The output begins at the first record that places anything.
    CoordinateEngine &Engine();

    CoordinateOutput &FOutput;
    CoordinateEngine FEngine;
    JobSettings FSettings;
    const std::string *FZeroVa = nullptr;
    bool FBegun = false;
};

} // namespace rawbridge::inspect
