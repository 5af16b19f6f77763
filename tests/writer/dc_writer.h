// A DC writer over memory, for tests that look at the lines it writes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/writers.h"
#include "util/line_sink.h"
#include "writer/write_raw_data.h"

namespace rawbridge::test {

inline std::string Sp(int n)
{
    return std::string(static_cast<std::size_t>(n), ' ');
}

struct DcWriter {
    MemoryLineSink sink;
    TWriteRawData writer{EmitterOf(FormatId::Dc, sink), false, ""};
    // The lines written since the last call.
    std::vector<std::string> Take()
    {
        std::vector<std::string> lines = std::move(sink.Lines);
        sink.Lines.clear();
        return lines;
    }
    // The one line written since the last call.
    std::string One()
    {
        std::vector<std::string> lines = Take();
        EXPECT_EQ(lines.size(), 1u);
        return lines.empty() ? std::string() : lines[0];
    }
};

} // namespace rawbridge::test
