// The one adapter between the writer's records and the coordinate engine:
// each record the engine needs becomes one engine call of plain values. The
// coordinate exports, the plan view and the job summary all read a job
// through it, so they place every point alike.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>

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
    std::string Created;         // the job record's time stamp, as made (empty
                                 // where the emitter keeps no time stamps)
    std::string SoftwareVersion; // of the instrument record
};

// Where the engine's points go, told when they begin and end.
class CoordinateOutput : public PointSink {
public:
    // Before the job is read: how many lines it has. A job places at most
    // one point a line, so an output that keeps its points can make room
    // for them at once.
    virtual void Expect(std::size_t /*lines*/) {}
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
    explicit CoordinateEmitter(CoordinateOutput &output)
        : FOutput(output), FEngine(output), FSetupNames(FEngine)
    {
    }

    // A first reading of the job finds the names its setups stand on and
    // look at: the engine then keeps the positions of those names only,
    // which saves 46 MiB of a million-line job (bench/), and is quicker
    // than one reading that keeps every name: plot of a million typical
    // lines takes 0.92 s so, 1.29 s with a position for every name, whose
    // look-ups then miss the caches.
    RecordEmitter *FirstReading() override { return &FSetupNames; }

    // Whether the reading is to make the time stamps of the job and its
    // observations: the engine places points without them.
    virtual bool KeepsTimeStamps() const { return false; }

    // Before the job is read: see CoordinateOutput::Expect.
    void Expect(std::size_t lines) { FOutput.Expect(lines); }

    const JobSettings &Settings() const { return FSettings; }
    const PlacementCounts &Counts() const { return FEngine.Counts(); }

    void HeaderRecord(const HeaderValues &header) override;
    void JobRecord(const JobValues &job) override;
    void ScaleFactor(const ScaleValues &scale) override;
    void InstrumentRecord(const InstrumentValues &instrument) override;
    void TargetRecord(const TargetValues &target) override;
    void StationRecord(const StationValues &station) override;
    void BacksightRecord(const BacksightValues &backsight) override;
    void Observation(const ObservationValues &obs) override;
    void StakeoutObservation(const StakeoutValues &stakeout) override;
    void OffsetObservation(const OffsetObservationValues &offset) override;
    void PointRecord(const PointValues &point) override;
    void FinishOutput() override;

private:
    // The names of the first reading, handed to the engine at its end.
    class SetupNames : public RecordEmitter {
    public:
        explicit SetupNames(CoordinateEngine &engine) : FEngine(engine) {}
        void StationRecord(const StationValues &station) override { FNames.emplace(station.Name); }
        void BacksightRecord(const BacksightValues &backsight) override
        {
            FNames.emplace(backsight.BacksightName);
        }
        void FinishOutput() override { FEngine.RememberOnly(FNames); }

    private:
        CoordinateEngine &FEngine;
        std::unordered_set<std::string> FNames;
    };

    // The output begins at the first record that places anything.
    CoordinateEngine &Engine();

    CoordinateOutput &FOutput;
    CoordinateEngine FEngine;
    SetupNames FSetupNames;
    JobSettings FSettings;
    bool FBegun = false;
};

} // namespace rawbridge::inspect
