// The point name dialog of the Win32 build: asks whether alphanumeric point
// names are kept or replaced by numbers.
#pragma once

#include "platform/dialogs.h"

namespace rawbridge::platform {

// Shows TRenumberForm modally; Cancel when it is closed any other way than
// by OK, or cannot be shown at all.
PointNameAnswer ShowRenumberForm();

} // namespace rawbridge::platform
