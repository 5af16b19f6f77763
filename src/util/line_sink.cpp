#include "util/line_sink.h"

namespace rawbridge {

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
