/*
 * Both arguments go unused: the caller gets a plain RecordEmitter.
 */
#include "writer/kel_emitter.h"

namespace rawbridge {

std::unique_ptr<RecordEmitter> MakeKelEmitter(const WriterState &, LineSink &)
{
    return std::make_unique<RecordEmitter>();
}

} // namespace rawbridge
