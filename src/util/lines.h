// Loading a text file as a list of lines.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rawbridge {

// Splits at CR LF, LF or CR; a line break at the very end adds no empty line.
std::vector<std::string> SplitLines(std::string_view text);
// The same lines as views into text.
std::vector<std::string_view> SplitLineViews(std::string_view text);
// The whole file as lines; raises IoError, its text naming the file and the
// reason, when there is no name, it is a folder or it cannot be opened or read.
std::vector<std::string> LoadLines(const std::string &path);

// A text file held once: its bytes, and a view of each line into them. Moving
// it keeps the views valid; copying is not allowed.
class TextLines {
public:
    TextLines() = default;
    explicit TextLines(std::string text);
    TextLines(TextLines &&) = default;
    TextLines &operator=(TextLines &&) = default;
    TextLines(const TextLines &) = delete;
    TextLines &operator=(const TextLines &) = delete;

    const std::vector<std::string_view> &Lines() const { return FLines; }

private:
    std::unique_ptr<const std::string> FText; // stays in place when moved
    std::vector<std::string_view> FLines;
};

// The whole file, held once; raises IoError as LoadLines does.
TextLines LoadTextLines(const std::string &path);

} // namespace rawbridge
