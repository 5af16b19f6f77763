// The DXF coordinate export: ASCII DXF R12, which every CAD program reads. A
// POINT at east, north and elevation for each point the coordinate engine
// placed, on a layer named by its code (or "0"), with a TEXT label of its
// name beside it; setups on the layer "STATIONS".
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "writer/emitter.h"

namespace rawbridge {

class LineSink;

inline constexpr std::string_view StationsLayer = "STATIONS";

// The layer of a point code: the letters (upper case), digits, "$", "-" and
// "_" that an R12 layer name may hold, any other byte as "_", at most 31;
// "0" for no code.
std::string DxfLayerName(std::string_view code);

std::unique_ptr<RecordEmitter> MakeDxfEmitter(LineSink &lines, int productVersion);

} // namespace rawbridge
