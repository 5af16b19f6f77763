// The conversion driver behind the three Nikon exports.
#pragma once

#include <string>

#include "formats/format_table.h"
#include "nikon/run_state.h"

namespace rawbridge {

// Runs one conversion of run.InputFileName to the chosen format. True when
// the output was written; false when the input is empty, the save dialog was
// cancelled or the output could not be created. Read and write errors raise.
bool ConvertNikonFile(RunState &run, const FormatRow &format, int version);

// The default folder of the save dialog from the office software's settings.
void GetProjectFolder(std::string &folder, bool &isRecentFile);

} // namespace rawbridge
