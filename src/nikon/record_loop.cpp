#include "nikon/nikon_reader.h"

namespace rawbridge {

bool NikonReader::ReadNikonRecords()
{
    std::size_t first = 0;
    return ReadNikonHeader(first);
}

} // namespace rawbridge
