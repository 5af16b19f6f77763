// Date and time texts of a clock reading, as the outputs write them.
#pragma once

#include <string>

#include "platform/clock.h"

namespace rawbridge {

// "yyyy-mm-dd".
std::string DateTextOf(const platform::LocalDateTime &t);
// "hh:nn:ss", the colon whatever the locale's time separator.
std::string TimeTextOf(const platform::LocalDateTime &t);
// "dd-mmm-yy hh:nn" with the locale's short month name and a literal colon.
std::string ShortDateTimeOf(const platform::LocalDateTime &t);

} // namespace rawbridge
