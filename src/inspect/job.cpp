#include "inspect/job.h"

#include "nikon/nikon_reader.h"
#include "nikon/run_state.h"
#include "util/lines.h"
#include "util/text.h"
#include "writer/emitter.h"
#include "writer/write_raw_data.h"

namespace rawbridge::inspect {

namespace {

// Keeps every record the writer hands on, instead of writing a format.
class RecordingEmitter : public RecordEmitter {
public:
    explicit RecordingEmitter(JobRecords &job) : FJob(job) {}

    void HeaderRecord(std::string_view, int angleUnit, int distanceUnit, int pressureUnit,
                      int temperatureUnit, bool northEastOrder, bool) override
    {
        FJob.Header.AngleUnit = angleUnit;
        FJob.Header.DistanceUnit = distanceUnit;
        FJob.Header.PressureUnit = pressureUnit;
        FJob.Header.TemperatureUnit = temperatureUnit;
        FJob.Header.NorthEastOrder = northEastOrder;
    }
    void JobRecord(std::string_view jobName, bool, bool, bool, std::string_view timeStamp) override
    {
        FJob.Header.JobName = Trim(jobName);
        FJob.Header.Created = std::string(timeStamp);
    }
    void InstrumentRecord(std::string_view, std::string_view, std::string_view softwareVersion,
                          double, double, double, double, double) override
    {
        FJob.Header.SoftwareVersion = std::string(softwareVersion);
    }
    void StationRecord(std::string_view stationName, std::string_view, std::string_view derivation,
                       double, double east, double north, double) override
    {
        JobSetup setup;
        setup.Name = std::string(stationName);
        setup.Derivation = std::string(derivation);
        setup.East = east;
        setup.North = north;
        FJob.Setups.push_back(setup);
    }
    void BacksightRecord(std::string_view, std::string_view backsightName, std::string_view,
                         double horizontalCircle, double azimuth) override
    {
        if (FJob.Setups.empty())
            return;
        JobSetup &setup = FJob.Setups.back();
        setup.HasBacksight = true;
        setup.BacksightName = std::string(backsightName);
        setup.BacksightCircle = horizontalCircle;
        setup.BacksightAzimuth = azimuth;
    }
    void Note(std::string_view text) override { FJob.Notes.emplace_back(text); }
    void Observation(const ObservationValues &obs) override { Add(obs, ObservationKind::Plain); }
    void StakeoutObservation(const ObservationValues &obs, const StakeoutValues &) override
    {
        Add(obs, ObservationKind::Stakeout);
    }
    void OffsetObservation(const ObservationValues &obs, const OffsetValues &) override
    {
        Add(obs, ObservationKind::Offset);
    }
    void PointRecord(const PointValues &point) override
    {
        FJob.Points.push_back(JobPoint{std::string(point.Name), point.East, point.North});
    }
    void PointRecordWithErrors(const PointValues &point, double, double, double) override
    {
        PointRecord(point);
    }
    void Residual(const ResectionResidual &) override { ++FJob.Residuals; }

private:
    void Add(const ObservationValues &obs, ObservationKind kind)
    {
        JobObservation o;
        o.Setup = static_cast<int>(FJob.Setups.size()) - 1;
        o.Kind = kind;
        o.Point = obs.PointName;
        o.SlopeDistance = obs.SlopeDistance;
        o.VerticalAngle = obs.VerticalAngle;
        o.HorizontalAngle = obs.HorizontalAngle;
        o.TimeStamp = obs.TimeStamp;
        FJob.Observations.push_back(std::move(o));
    }

    JobRecords &FJob;
};

} // namespace

JobRecords ReadNikonJobLines(const std::vector<std::string> &lines)
{
    JobRecords job;
    RecordingEmitter emitter(job);
    TWriteRawData writer(emitter);
    // Read as the DC conversion reads (US survey feet are told apart only
    // there). No date of its own: a job without a creation date shows none.
    RunState run;
    run.OutputFormat = FormatDc;
    run.ProductVersion = 1070.0;
    NikonReader reader(lines, run, writer);
    reader.ReadNikonRecords();

    JobHeader &h = job.Header;
    h.Description = reader.Header.Description;
    h.Instrument = reader.Header.Instrument;
    h.Software = reader.Header.Software;
    h.DistUnits = reader.Header.DistUnits;
    h.AngleUnits = reader.Header.AngleUnits;
    h.ZeroVa = reader.Header.ZeroVa;
    h.CoordOrder = reader.Header.CoordOrder;
    h.HaRawData = reader.Header.HaRawData;
    h.ZenithZero = reader.ZenithZero;
    return job;
}

JobRecords ReadNikonJob(const std::string &path)
{
    return ReadNikonJobLines(LoadLines(path));
}

} // namespace rawbridge::inspect
