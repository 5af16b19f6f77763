#include "util/lines.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "platform/files.h"
#include "util/chunks.h"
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

// From this size on, a file is read and split in chunks on a few threads.
constexpr std::size_t ChunkedSize = std::size_t(4) << 20;
// Sections of a file read at once start on multiples of this (a large page).
constexpr std::size_t SectionStep = std::size_t(2) << 20;

// Reads the first size bytes of file into to, in sections on a few threads
// when it is large, into got: less than size when the file ended first.
// False when a read fails.
bool ReadSections(std::FILE *file, char *to, std::size_t size, std::size_t &got)
{
    const std::size_t count = ChunkCountFor(size, ChunkedSize);
    std::vector<std::size_t> from(count + 1, size), ends(count, 0);
    from[0] = 0;
    for (std::size_t i = 1; i < count; ++i)
        from[i] = std::max(from[i - 1], size / count * i / SectionStep * SectionStep);
    std::vector<char> failed(count, 0);
    RunChunks(count, [&](std::size_t i) {
        std::size_t at = from[i];
        while (at < from[i + 1]) {
            const long long n = platform::ReadFileAt(file, to + at, from[i + 1] - at, at);
            if (n < 0)
                failed[i] = 1;
            if (n <= 0)
                break;
            at += static_cast<std::size_t>(n);
        }
        ends[i] = at;
    });
    if (std::find(failed.begin(), failed.end(), 1) != failed.end())
        return false;
    got = size;
    for (std::size_t i = 0; i < count && got == size; ++i)
        if (ends[i] < from[i + 1])
            got = ends[i];
    return true;
}

// The bytes of the file; raises IoError, its text naming the file and the
// reason, when it cannot be opened or read.
platform::ReadBuffer ReadWholeFile(const std::string &path)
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
    // The size is only a hint: the bytes it names are read straight into
    // their place, and whatever follows them (a file that grew) in chunks
    // after that. A file that has no size (a pipe, a device) is read in
    // chunks from the start.
    long size = -1;
    if (std::fseek(file.get(), 0, SEEK_END) == 0) {
        size = std::ftell(file.get());
        std::rewind(file.get());
    }
    std::string rest;
    char buf[65536];
    if (size > 0) {
        platform::ReadBuffer bytes(static_cast<std::size_t>(size));
        std::size_t got = 0;
        bool read = ReadSections(file.get(), bytes.Data(), bytes.Size(), got);
        if (read && got == bytes.Size()) {
            long long n;
            while ((n = platform::ReadFileAt(file.get(), buf, sizeof buf, got + rest.size())) > 0)
                rest.append(buf, static_cast<std::size_t>(n));
            read = n == 0;
        }
        if (read && rest.empty()) {
            bytes.Shrink(got);
            return bytes;
        }
        if (read) {
            platform::ReadBuffer whole(got + rest.size());
            std::memcpy(whole.Data(), bytes.Data(), got);
            std::memcpy(whole.Data() + got, rest.data(), rest.size());
            return whole;
        }
        // Reads at a place fail on some devices that have a size: the
        // stream reads it from the start instead, and tells what is wrong
        // when it cannot either.
        rest.clear();
        std::rewind(file.get());
    }
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file.get())) > 0)
        rest.append(buf, n);
    if (std::ferror(file.get()))
        throw IoError("cannot read input file '" + path + "': " + ErrorText(errno));
    platform::ReadBuffer bytes(rest.size());
    if (!rest.empty())
        std::memcpy(bytes.Data(), rest.data(), rest.size());
    return bytes;
}

// The number of lines of text: a line for each line break (LF, CR LF or a
// CR alone) and one for what follows the last.
std::size_t CountLines(std::string_view text)
{
    if (text.empty())
        return 0;
    const char *const begin = text.data(), *const end = begin + text.size();
    std::size_t count = 0;
    for (const char *at = begin;;) {
        const void *hit = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
        if (!hit)
            break;
        ++count;
        at = static_cast<const char *>(hit) + 1;
    }
    for (const char *at = begin;;) {
        const void *hit = std::memchr(at, '\r', static_cast<std::size_t>(end - at));
        if (!hit)
            break;
        at = static_cast<const char *>(hit) + 1;
        if (at == end || *at != '\n')
            ++count;
    }
    if (end[-1] != '\n' && end[-1] != '\r')
        ++count;
    return count;
}

// The first place at or after from (0 < from < the size of text) where a
// line starts, right after a line break; the size of text when there is
// none. Never inside a CR LF pair.
std::size_t LineStartFrom(std::string_view text, std::size_t from)
{
    for (std::size_t i = from - 1; i < text.size(); ++i) {
        if (text[i] == '\n')
            return i + 1;
        if (text[i] == '\r')
            return i + 1 < text.size() && text[i + 1] == '\n' ? i + 2 : i + 1;
    }
    return text.size();
}

} // namespace

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    ForEachLine(text, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

const std::string_view *LineViews::First() const
{
    if (FCount == 0)
        return nullptr;
    return std::launder(reinterpret_cast<const std::string_view *>(FRoom.Data()));
}

LineViews SplitLineViews(std::string_view text)
{
    return SplitLineViewsInChunks(text, ChunkCountFor(text.size(), ChunkedSize));
}

LineViews SplitLineViewsInChunks(std::string_view text, std::size_t chunks)
{
    if (text.empty())
        return {};
    if (chunks == 0)
        chunks = 1;
    // Each chunk runs from one line start to the next chunk's: the lines of
    // each, one after the other, are the lines of the whole.
    std::vector<std::size_t> from(chunks + 1, text.size());
    from[0] = 0;
    for (std::size_t i = 1; i < chunks; ++i) {
        const std::size_t mark = text.size() / chunks * i + text.size() % chunks * i / chunks;
        from[i] = mark <= from[i - 1] ? from[i - 1] : LineStartFrom(text, mark);
    }
    // Each chunk counts its lines, then makes their views in their place:
    // the room is not cleared first, and each thread touches its own part of
    // it first. Cleared in one pass, the room of the views of a million lines
    // (16 MB) took 12 to 17 ms of the reading thread before any line was read.
    std::vector<std::size_t> at(chunks + 1, 0);
    RunChunks(chunks, [&](std::size_t i) {
        at[i + 1] = CountLines(text.substr(from[i], from[i + 1] - from[i]));
    });
    for (std::size_t i = 0; i < chunks; ++i)
        at[i + 1] += at[i];
    LineViews lines;
    lines.FRoom = platform::ReadBuffer(at[chunks] * sizeof(std::string_view));
    lines.FCount = at[chunks];
    char *const room = lines.FRoom.Data();
    RunChunks(chunks, [&](std::size_t i) {
        std::size_t next = at[i];
        ForEachLine(text.substr(from[i], from[i + 1] - from[i]), [&](std::string_view line) {
            if (next != at[i + 1])
                ::new (room + next++ * sizeof(std::string_view)) std::string_view(line);
        });
        // Every view is made, whatever the count said.
        while (next != at[i + 1])
            ::new (room + next++ * sizeof(std::string_view)) std::string_view();
    });
    return lines;
}

std::vector<std::string> LoadLines(const std::string &path)
{
    const platform::ReadBuffer bytes = ReadWholeFile(path);
    return SplitLines(std::string_view(bytes.Data(), bytes.Size()));
}

TextLines::TextLines(std::string text)
    : FText(std::make_unique<const std::string>(std::move(text))), FLines(SplitLineViews(*FText))
{
}

TextLines::TextLines(platform::ReadBuffer bytes)
    : FBytes(std::move(bytes)),
      FLines(SplitLineViews(std::string_view(FBytes.Data(), FBytes.Size())))
{
}

TextLines LoadTextLines(const std::string &path)
{
    return TextLines(ReadWholeFile(path));
}

} // namespace rawbridge
