/*
 * Builds a reader over the caller's lines, runs it once per call and supplies its angle and time
 * helpers. A time that has been read waits in FTime until a stamp is made or the record loop ends,
 * and only then reaches the shared run state.
 */
#include "nikon/reader.h"

#include "nikon/nikon_reader.h"
#include "nikon/values.h"
#include "writer/write_raw_data.h"

namespace rawbridge {

NikonReader::NikonReader(std::span<const std::string_view> lines, RunState &run,
                         TWriteRawData &writer)
    : FLines(lines), FIndex(FLines), FKeepsStamps(writer.KeepsTimeStamps()), FRun(run),
      FWriter(writer)
{
}

// FOwnedViews must be initialized before FLines, which is built from it; the strings stay with the
// caller and must outlive the reader.
NikonReader::NikonReader(const std::vector<std::string> &lines, RunState &run,
                         TWriteRawData &writer)
    : FOwnedViews(lines.begin(), lines.end()), FLines(FOwnedViews), FIndex(FLines),
      FKeepsStamps(writer.KeepsTimeStamps()), FRun(run), FWriter(writer)
{
}

double NikonReader::Angle(double raw) const
{
    return AngleFromRaw(raw, AngleUnit, AngleFactor);
}

// The reference is to one reused buffer, so the next call changes its text.
const std::string &NikonReader::MakeStamp()
{
    SettleTime();
    TimeStampInto(FStamp, FRun.DateText, FRun.TimeText);
    return FStamp;
}

void NikonReader::SettleTime()
{
    if (FTimePending) {
        FRun.TimeText = FTime;
        FTimePending = false;
    }
}

bool ReadNikonRecords(std::span<const std::string_view> lines, RunState &run, TWriteRawData &writer)
{
    NikonReader reader(lines, run, writer);
    return reader.ReadNikonRecords();
}

bool ReadNikonRecords(const std::vector<std::string> &lines, RunState &run, TWriteRawData &writer)
{
    NikonReader reader(lines, run, writer);
    return reader.ReadNikonRecords();
}

} // namespace rawbridge
