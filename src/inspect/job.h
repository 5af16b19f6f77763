// Reading a Nikon raw job for a look at it rather than a conversion: every
// record goes through the writer to a coordinate emitter (the engine, and
// what the summary counts), as the DC conversion reads the job, so what
// the summary, the plan view and the coordinate exports show is what the
// conversions write.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "inspect/coordinate_emitter.h"

namespace rawbridge::inspect {

// The header texts as read, which no record carries.
struct JobHeader {
    std::string Description, Instrument, Software;
    std::string DistUnits, AngleUnits, ZeroVa, CoordOrder, HaRawData;
};

// Reads the lines to their end and finishes the emitter's output; the
// emitter learns the "Zero VA" text from the header as it is read.
JobHeader ReadNikonJob(std::span<const std::string_view> lines, CoordinateEmitter &emitter);

} // namespace rawbridge::inspect
