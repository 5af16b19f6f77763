// The state of one Nikon conversion that the driver sets and the reader and
// writer consult.
#pragma once

#include <string>

namespace rawbridge {

struct RunState {
    std::string InputFileName;
    std::string OutputFileName;     // may be empty: the save dialog then asks
    unsigned char OutputFormat = 0; // 1 KEL, 2 DC, 3 FieldLedger
    double ProductVersion = 0.0;
    double FileVersion = 0.0; // 4.0 for product version 1130 exactly
    std::string DateText;     // yyyy-mm-dd
    std::string TimeText;     // hh:nn:ss
};

// Format codes.
inline constexpr unsigned char FormatKel = 1;
inline constexpr unsigned char FormatDc = 2;
inline constexpr unsigned char FormatFieldLedger = 3;

} // namespace rawbridge
