// DC file to Nikon point upload file.
#pragma once

#include <string>

namespace rawbridge {

// -1 when the user cancelled the point name dialog, 0 when no point line was
// produced (nothing written), otherwise the number of point lines written.
// Raises on input and output errors.
int ConvertDCToNikon(const std::string &inputFileName, const std::string &outputFileName);

} // namespace rawbridge
