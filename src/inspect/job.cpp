#include "inspect/job.h"

#include <unordered_set>

#include "nikon/nikon_reader.h"
#include "nikon/run_state.h"
#include "writer/write_raw_data.h"

namespace rawbridge::inspect {

namespace {

// The names the setups of a job stand on and their backsights look at.
class SetupNames : public RecordEmitter {
public:
    void StationRecord(std::string_view stationName, std::string_view, std::string_view, double,
                       double, double, double) override
    {
        Names.emplace(stationName);
    }
    void BacksightRecord(std::string_view, std::string_view backsightName, std::string_view, double,
                         double) override
    {
        Names.emplace(backsightName);
    }
    std::unordered_set<std::string> Names;
};

// Read as the DC conversion reads (US survey feet are told apart only
// there). No date of its own: a job without a creation date shows none.
RunState InspectionRun()
{
    RunState run;
    run.OutputFormat = FormatDc;
    run.ProductVersion = 1070.0;
    return run;
}

} // namespace

JobHeader ReadNikonJob(std::span<const std::string_view> lines, CoordinateEmitter &emitter)
{
    // A first reading finds the names setups need, so that the engine keeps
    // the positions of those only: a million-line job then needs 45 MiB
    // less (bench/, info of a generated job), for the time of one more
    // reading.
    {
        SetupNames names;
        TWriteRawData writer(names);
        RunState run = InspectionRun();
        NikonReader(lines, run, writer).ReadNikonRecords();
        emitter.RememberOnly(std::move(names.Names));
    }
    TWriteRawData writer(emitter);
    RunState run = InspectionRun();
    NikonReader reader(lines, run, writer);
    emitter.TakeZeroVaFrom(reader.Header.ZeroVa);
    reader.ReadNikonRecords();
    writer.FinishOutput();

    JobHeader h;
    h.Description = reader.Header.Description;
    h.Instrument = reader.Header.Instrument;
    h.Software = reader.Header.Software;
    h.DistUnits = reader.Header.DistUnits;
    h.AngleUnits = reader.Header.AngleUnits;
    h.ZeroVa = reader.Header.ZeroVa;
    h.CoordOrder = reader.Header.CoordOrder;
    h.HaRawData = reader.Header.HaRawData;
    return h;
}

} // namespace rawbridge::inspect
