#include "util/lines.h"

#include <cstdio>
#include <memory>

#include "platform/files.h"
#include "util/output_file.h"

namespace rawbridge {

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0, i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

std::vector<std::string> LoadLines(const std::string &path)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(platform::OpenForReading(path),
                                                          &std::fclose);
    if (!file)
        throw IoError("cannot open " + path);
    std::string text;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file.get())) > 0)
        text.append(buf, n);
    if (std::ferror(file.get()))
        throw IoError("cannot read " + path);
    return SplitLines(text);
}

} // namespace rawbridge
