// Loading a text file as a list of lines.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace rawbridge {

// Splits at CR LF, LF or CR; a line break at the very end adds no empty line.
std::vector<std::string> SplitLines(std::string_view text);

// The views of the lines of a text, in room of their own that each thread
// of the split fills itself. Moving it keeps the views in place.
class LineViews {
public:
    std::span<const std::string_view> Views() const { return {First(), FCount}; }

private:
    friend LineViews SplitLineViewsInChunks(std::string_view text, std::size_t chunks);
    const std::string_view *First() const;

    platform::ReadBuffer FRoom;
    std::size_t FCount = 0;
};

// The same lines as views into text; a large text is split in chunks on a
// few threads.
LineViews SplitLineViews(std::string_view text);
// The same, split in the given number of chunks (tests force many on small
// texts; 1 splits in one pass).
LineViews SplitLineViewsInChunks(std::string_view text, std::size_t chunks);
// The whole file as lines; raises IoError, its text naming the file and the
// reason, when there is no name, it is a folder or it cannot be opened or read.
std::vector<std::string> LoadLines(const std::string &path);

// A text file held once: its bytes, and a view of each line into them. Moving
// it keeps the views valid; copying is not allowed.
class TextLines {
public:
    TextLines() = default;
    explicit TextLines(std::string text);
    explicit TextLines(platform::ReadBuffer bytes);
    TextLines(TextLines &&) = default;
    TextLines &operator=(TextLines &&) = default;
    TextLines(const TextLines &) = delete;
    TextLines &operator=(const TextLines &) = delete;

    std::span<const std::string_view> Lines() const { return FLines.Views(); }

private:
    // One of the two holds the bytes; both stay in place when moved.
    std::unique_ptr<const std::string> FText;
    platform::ReadBuffer FBytes;
    LineViews FLines;
};

// The whole file, held once; raises IoError as LoadLines does.
TextLines LoadTextLines(const std::string &path);

} // namespace rawbridge
