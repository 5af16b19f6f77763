/*
 * Reads a Nikon job through the raw data writer into the emitter and returns the header texts.
 * When the emitter offers a first reading, the same lines are run through that one beforehand, so
 * the job may be read twice.
 */
#include "inspect/job.h"

#include "nikon/nikon_reader.h"
#include "nikon/run_state.h"
#include "writer/write_raw_data.h"

namespace rawbridge::inspect {

JobHeader ReadNikonJob(std::span<const std::string_view> lines, CoordinateEmitter &emitter)
{
    emitter.Expect(lines.size());
    // No date of its own: a job without a creation date shows none.
    if (RecordEmitter *first = emitter.FirstReading()) {
        TWriteRawData writer(*first, false);
        RunState run;
        NikonReader(lines, run, writer).ReadNikonRecords();
        writer.FinishOutput();
    }
    TWriteRawData writer(emitter, emitter.KeepsTimeStamps());
    // A new run state, so that nothing from the first reading carries into this one.
    RunState run;
    NikonReader reader(lines, run, writer);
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
