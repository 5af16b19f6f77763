#include "util/lines.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/files.h"
#include "util/output_file.h"

namespace rawbridge {

namespace {

// Calls take(start, length) for each line of text.
template <typename Take> void ForEachLine(std::string_view text, Take take)
{
    const char *const data = text.data();
    const std::size_t size = text.size();
    // The next LF and the next CR, found a stretch at a time.
    auto find = [&](char c, std::size_t from) {
        const void *hit = from < size ? std::memchr(data + from, c, size - from) : nullptr;
        return hit ? static_cast<std::size_t>(static_cast<const char *>(hit) - data) : size;
    };
    std::size_t start = 0;
    std::size_t lf = find('\n', 0), cr = find('\r', 0);
    while (start < size) {
        if (lf < start)
            lf = find('\n', start);
        if (cr < start)
            cr = find('\r', start);
        const std::size_t end = lf < cr ? lf : cr;
        if (end == size)
            break;
        take(text.substr(start, end - start));
        start = end + ((end == cr && end + 1 < size && data[end + 1] == '\n') ? 2 : 1);
    }
    if (start < size)
        take(text.substr(start));
}

// The system's text for an error number, as the host shows it to a person.
std::string ErrorText(int error)
{
    return error ? std::strerror(error) : "unknown error";
}

// The bytes of the file; raises IoError, its text naming the file and the
// reason, when it cannot be opened or read.
std::string ReadWholeFile(const std::string &path)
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
    // The size is only a hint: the bytes it names are read in one piece
    // straight into the text, and whatever follows them (a file that grew,
    // a device that has no size) in chunks after that.
    if (std::fseek(file.get(), 0, SEEK_END) == 0) {
        long size = std::ftell(file.get());
        std::rewind(file.get());
        if (size > 0) {
            text.resize(static_cast<std::size_t>(size));
            text.resize(std::fread(text.data(), 1, text.size(), file.get()));
        }
    }
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file.get())) > 0)
        text.append(buf, n);
    if (std::ferror(file.get()))
        throw IoError("cannot read input file '" + path + "': " + ErrorText(errno));
    return text;
}

} // namespace

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    ForEachLine(text, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

std::vector<std::string_view> SplitLineViews(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t breaks = 0;
    for (const char *at = text.data(), *end = at + text.size();;) {
        const void *hit = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
        if (!hit)
            break;
        ++breaks;
        at = static_cast<const char *>(hit) + 1;
    }
    lines.reserve(breaks + 1);
    ForEachLine(text, [&lines](std::string_view line) { lines.push_back(line); });
    return lines;
}

std::vector<std::string> LoadLines(const std::string &path)
{
    return SplitLines(ReadWholeFile(path));
}

TextLines::TextLines(std::string text) : FText(std::make_unique<const std::string>(std::move(text)))
{
    FLines = SplitLineViews(*FText);
}

TextLines LoadTextLines(const std::string &path)
{
    return TextLines(ReadWholeFile(path));
}

} // namespace rawbridge
