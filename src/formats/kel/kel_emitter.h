// The KEL emitters: comma-separated lines, angles in radians, lengths in metres.
#pragma once

#include <memory>

#include "writer/emitter.h"

namespace rawbridge {

class LineSink;

std::unique_ptr<RecordEmitter> MakeKelEmitter(LineSink &lines, const EmitterSettings &settings);

} // namespace rawbridge
