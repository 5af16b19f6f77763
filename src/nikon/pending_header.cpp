// Weak placeholder for the comment date parser until the header reader
// lands; the real definition takes precedence at link time.
#include "nikon/nikon_reader.h"

namespace rawbridge {

__attribute__((weak)) void NikonReader::ParseDate(std::string_view) {}

} // namespace rawbridge
