// The fixed texts of a point upload file: one line per point, its five
// fields (name, northing, easting, elevation, code) joined by commas.
#pragma once

#include <string_view>

namespace rawbridge::upload {

inline constexpr char FieldSeparator = ',';
// Stands for a comma inside a name or a code, so every line has five fields.
inline constexpr char SeparatorStandIn = '_';
// A code continued from a note or replaced by a long code is cut and padded
// to the instrument's width.
inline constexpr unsigned char CodeWidth = 16;
// The last character of a code that goes on in the note after its record.
inline constexpr char CodeGoesOn = '-';
inline constexpr std::string_view LineEnd = "\r\n";

} // namespace rawbridge::upload
