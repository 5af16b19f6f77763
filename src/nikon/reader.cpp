#include "nikon/reader.h"

#include "writer/write_raw_data.h"

namespace rawbridge {

bool ReadNikonRecords(const std::vector<std::string> &, RunState &, TWriteRawData &)
{
    return true;
}

} // namespace rawbridge
