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

    void HeaderRecord(const HeaderValues &h) override
    {
        FJob.Header.AngleUnit = CodeOf(h.Units.Angle);
        FJob.Header.DistanceUnit = CodeOf(h.Units.Distance);
        FJob.Header.PressureUnit = CodeOf(h.Units.Pressure);
        FJob.Header.TemperatureUnit = CodeOf(h.Units.Temperature);
        FJob.Header.NorthEastOrder = h.NorthEastOrder;
    }
    void JobRecord(const JobValues &job) override
    {
        FJob.Header.JobName = Trim(job.JobName);
        FJob.Header.Created = std::string(job.TimeStamp);
    }
    void InstrumentRecord(const InstrumentValues &i) override
    {
        FJob.Header.SoftwareVersion = std::string(i.SoftwareVersion);
    }
    void StationRecord(const StationValues &s) override
    {
        JobSetup setup;
        setup.Name = std::string(s.Name);
        setup.Derivation = std::string(s.Derivation);
        setup.East = s.East;
        setup.North = s.North;
        FJob.Setups.push_back(setup);
    }
    void BacksightRecord(const BacksightValues &b) override
    {
        if (FJob.Setups.empty())
            return;
        JobSetup &setup = FJob.Setups.back();
        setup.HasBacksight = true;
        setup.BacksightName = std::string(b.BacksightName);
        setup.BacksightCircle = b.HorizontalCircle;
        setup.BacksightAzimuth = b.Azimuth;
    }
    void Note(const NoteValues &note) override { FJob.Notes.emplace_back(note.Text); }
    void Observation(const ObservationValues &obs) override { Add(obs, ObservationKind::Plain); }
    void StakeoutObservation(const StakeoutValues &s) override
    {
        Add(s.Observation, ObservationKind::Stakeout);
    }
    void OffsetObservation(const OffsetObservationValues &o) override
    {
        Add(o.Observation, ObservationKind::Offset);
    }
    void PointRecord(const PointValues &point) override
    {
        FJob.Points.push_back(JobPoint{std::string(point.Name), point.East, point.North});
    }
    void StationResiduals(const ResidualsValues &r) override
    {
        FJob.Residuals += static_cast<int>(r.Residuals.size());
    }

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
