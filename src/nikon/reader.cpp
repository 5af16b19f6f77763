#include "nikon/reader.h"

#include "nikon/nikon_reader.h"
#include "nikon/values.h"

namespace rawbridge {

NikonReader::NikonReader(const std::vector<std::string> &lines, RunState &run,
                         TWriteRawData &writer)
    : FLines(lines), FRun(run), FWriter(writer)
{
}

double NikonReader::Angle(double raw) const
{
    return AngleFromRaw(raw, AngleUnit, AngleFactor);
}

std::string NikonReader::Stamp() const
{
    return TimeStamp(FRun.DateText, FRun.TimeText);
}

bool ReadNikonRecords(const std::vector<std::string> &lines, RunState &run, TWriteRawData &writer)
{
    NikonReader reader(lines, run, writer);
    return reader.ReadNikonRecords();
}

} // namespace rawbridge
