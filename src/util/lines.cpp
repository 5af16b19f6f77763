#include "util/lines.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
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

namespace {

// The system's text for an error number, as the host shows it to a person.
std::string ErrorText(int error)
{
    return error ? std::strerror(error) : "unknown error";
}

} // namespace

std::vector<std::string> LoadLines(const std::string &path)
{
    if (path.empty())
        throw IoError("no input file given");
    // Some systems open a folder for reading and only fail at the first read,
    // with a text that does not say what is wrong.
    if (platform::IsDirectory(path))
        throw IoError("the input file '" + path + "' is a folder");
    errno = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(platform::OpenForReading(path),
                                                          &std::fclose);
    if (!file)
        throw IoError("cannot open input file '" + path + "': " + ErrorText(errno));
    std::string text;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file.get())) > 0)
        text.append(buf, n);
    if (std::ferror(file.get()))
        throw IoError("cannot read input file '" + path + "': " + ErrorText(errno));
    return SplitLines(text);
}

} // namespace rawbridge
