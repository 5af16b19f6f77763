/*
 * Answers every call with 0 and reads neither argument.
 */
#include "upload/dc_to_nikon.h"

namespace rawbridge {

int ConvertDCToNikon(const std::string &, const std::string &)
{
    return 0;
}

} // namespace rawbridge
