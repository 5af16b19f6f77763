/*
 * Copies each line into memory, so the caller may reuse its buffer; line ends appear only in the
 * joined text.
 */
#include "util/line_sink.h"

namespace rawbridge {

void MemoryLineSink::WriteOutputLine(std::string_view line)
{
    Lines.emplace_back(line);
}

std::string MemoryLineSink::Text() const
{
    std::string text;
    for (const std::string &line : Lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

} // namespace rawbridge
