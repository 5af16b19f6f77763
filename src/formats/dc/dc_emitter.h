// The DC emitters: fixed-width records for field data-collector software.
#pragma once

#include <memory>

#include "writer/emitter.h"

namespace rawbridge {

class LineSink;

std::unique_ptr<RecordEmitter> MakeDcEmitter(LineSink &lines, const EmitterSettings &settings);

} // namespace rawbridge
