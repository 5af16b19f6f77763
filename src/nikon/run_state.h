// The state of one Nikon conversion that the driver sets and the reader and
// writer consult.
#pragma once

#include <string>

namespace rawbridge {

struct RunState {
    std::string InputFileName;
    std::string OutputFileName; // may be empty: the save dialog then asks
    std::string DateText;       // yyyy-mm-dd
    std::string TimeText;       // hh:nn:ss
};

} // namespace rawbridge
