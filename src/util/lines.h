// Loading a text file as a list of lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rawbridge {

// Splits at CR LF, LF or CR; a line break at the very end adds no empty line.
std::vector<std::string> SplitLines(std::string_view text);
// The whole file as lines; raises IoError, its text naming the file and the
// reason, when there is no name, it is a folder or it cannot be opened or read.
std::vector<std::string> LoadLines(const std::string &path);

} // namespace rawbridge
