/*
 * Makes a base RecordEmitter, whose record calls do nothing.
 */
#include "writer/dc_emitter.h"

namespace rawbridge {

std::unique_ptr<RecordEmitter> MakeDcEmitter(const WriterState &, LineSink &)
{
    return std::make_unique<RecordEmitter>();
}

} // namespace rawbridge
