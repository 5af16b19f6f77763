// Where emitters put finished lines: a file, or memory in tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rawbridge {

class LineSink {
public:
    virtual ~LineSink() = default;
    // One line without its line end; the sink adds CR LF when it writes.
    virtual void WriteOutputLine(std::string_view line) = 0;
};

class MemoryLineSink : public LineSink {
public:
    void WriteOutputLine(std::string_view line) override { Lines.emplace_back(line); }
    // All lines, each followed by CR LF, as a file would hold them.
    std::string Text() const;
    std::vector<std::string> Lines;
};

} // namespace rawbridge
