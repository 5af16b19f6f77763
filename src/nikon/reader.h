// The Nikon raw reader: the header, then one writer operation per
// interpreted record line.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "nikon/run_state.h"

namespace rawbridge {

class TWriteRawData;

// Reads the whole file; true once the header has been read (it always is).
// DateText and TimeText of run change with the dates and times read.
bool ReadNikonRecords(std::span<const std::string_view> lines, RunState &run,
                      TWriteRawData &writer);
bool ReadNikonRecords(const std::vector<std::string> &lines, RunState &run, TWriteRawData &writer);

// A line that a total station wrote: a record code and its comma.
bool IsNikonRecordLine(std::string_view line);
// Whether any line is one: false for a DC file, an XML file or random bytes.
bool HoldsNikonRecord(std::span<const std::string_view> lines);

} // namespace rawbridge
