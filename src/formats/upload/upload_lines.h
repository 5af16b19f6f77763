// The lines of a point upload file, built from the lines of a DC file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rawbridge {

// One line per accepted "08" or "69" record, in input order: name, northing,
// easting, elevation and code joined by commas, no line end. Alphanumeric
// names are kept, or replaced by numbers counting up from nextNumber.
std::vector<std::string> BuildUploadLines(const std::vector<std::string> &lines,
                                          bool keepAlphaNames, std::int64_t nextNumber);

} // namespace rawbridge
