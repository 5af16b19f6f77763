// libFuzzer target: any bytes as a Nikon raw file, converted to DC.
#include "nikon_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    rawbridge::fuzz::RunNikonInMemory(data, size, rawbridge::FormatId::Dc);
    return 0;
}
