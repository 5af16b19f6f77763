// Reading a Nikon raw job for a look at it rather than a conversion: every
// record goes through the writer to a coordinate emitter (the engine, and
// what the summary counts), as the DC conversion reads the job, so what
// the summary, the plan view and the coordinate exports show is what the
// conversions write.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

#include "inspect/coordinate_emitter.h"

namespace rawbridge::inspect {

// The header texts as read, which no record carries.
struct JobHeader {
    std::string Description, Instrument, Software;
    std::string DistUnits, AngleUnits, ZeroVa, CoordOrder, HaRawData;
};

// The names the setups of a job stand on and their backsights look at, from
// a reading of its lines: the coordinate engine need keep the positions of
// those only (CoordinateEmitter::RememberOnly), which saves 46 MiB of a
// million-line job (bench/) for the time of one more reading.
std::unordered_set<std::string> SetupNamesOf(std::span<const std::string_view> lines);

// Reads the lines to their end and finishes the emitter's output; the
// emitter learns the "Zero VA" text from the header as it is read, and
// remembers the positions of the names SetupNamesOf finds.
JobHeader ReadNikonJob(std::span<const std::string_view> lines, CoordinateEmitter &emitter);

} // namespace rawbridge::inspect
