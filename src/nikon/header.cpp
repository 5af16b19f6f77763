#include "nikon/nikon_reader.h"

namespace rawbridge {

bool NikonReader::ReadNikonHeader(std::size_t &firstRecord)
{
    firstRecord = 0;
    return true;
}

} // namespace rawbridge
