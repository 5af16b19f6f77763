// The CSV coordinate export: one row per point the coordinate engine placed,
// RFC 4180 text in UTF-8 with CR LF line ends under a header row.
#pragma once

#include <memory>
#include <string_view>

#include "writer/emitter.h"

namespace rawbridge {

class LineSink;

// The header row, as readers of the file look for it.
inline constexpr std::string_view CsvHeader =
    "name,northing,easting,elevation,code,kind,station,frame";

std::unique_ptr<RecordEmitter> MakeCsvEmitter(LineSink &lines, int productVersion);

} // namespace rawbridge
