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
    // Out of line: inlined as a guess at every call of a sink, it would
    // weigh on the calls that write a file.
    void WriteOutputLine(std::string_view line) override;
    // All lines, each followed by CR LF, as a file would hold them.
    std::string Text() const;
    std::vector<std::string> Lines;
};

} // namespace rawbridge
