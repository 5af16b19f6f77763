// libFuzzer target: any bytes as a Nikon raw file must convert without a
// crash, a hang or a sanitizer report, in every output format.
// Build: cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DRAWBRIDGE_FUZZ=ON
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "nikon/reader.h"
#include "util/line_sink.h"
#include "util/lines.h"
#include "writer/write_raw_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string_view text(reinterpret_cast<const char *>(data), size);
    std::vector<std::string> lines = rawbridge::SplitLines(text);
    for (unsigned char format = 1; format <= 3; ++format) {
        rawbridge::RunState run;
        run.OutputFormat = format;
        run.ProductVersion = format == 3 ? 1130 : 1070;
        run.FileVersion = format == 3 ? 4.0 : 0.0;
        run.DateText = "2003-03-12";
        run.TimeText = "14:38:20";
        rawbridge::MemoryLineSink sink;
        rawbridge::TWriteRawData writer(format, run.FileVersion, run.ProductVersion, sink, "");
        rawbridge::ReadNikonRecords(lines, run, writer);
    }
    return 0;
}
