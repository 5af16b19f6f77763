// The body of the Nikon fuzz targets: any bytes as a raw file convert without
// a crash, a hang or a sanitizer report. DC and KEL lines go to memory, which
// keeps each run cheap; the lines must not hold a line end of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "formats/format_table.h"
#include "nikon/reader.h"
#include "nikon/run_state.h"
#include "util/line_sink.h"
#include "util/lines.h"
#include "writer/write_raw_data.h"

namespace rawbridge::fuzz {

inline void RunNikonInMemory(const uint8_t *data, size_t size, FormatId format)
{
    std::string_view text(reinterpret_cast<const char *>(data), size);
    std::vector<std::string> lines = SplitLines(text);
    const FormatRow &row = FormatOf(format);
    RunState run;
    run.DateText = "2003-03-12";
    run.TimeText = "14:38:20";
    MemoryLineSink sink;
    {
        TWriteRawData writer(row.MakeEmitter(sink, SettingsFor(row, row.Version)),
                             row.KeepsTimeStamps, "");
        ReadNikonRecords(lines, run, writer);
    }
    for (const std::string &line : sink.Lines)
        if (line.find_first_of("\r\n") != std::string::npos)
            std::abort(); // a line end inside a line breaks the record layout
}

} // namespace rawbridge::fuzz
