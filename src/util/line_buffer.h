// One output line built in place, in room that every line reuses: the fields
// are copied in without a string operation for each.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "util/number.h"
#include "util/text.h"

namespace rawbridge {

class LineBuffer {
public:
    void Assign(std::string_view s)
    {
        FLength = 0;
        Add(s);
    }
    void Add(std::string_view s)
    {
        char *at = Room(s.size());
        if (!s.empty())
            std::memcpy(at, s.data(), s.size());
    }
    void Add(char c) { *Room(1) = c; }
    void AddBlanks(std::size_t count) { std::memset(Room(count), ' ', count); }
    // PadRight and PadLeft of the text.
    void AddPadRight(std::string_view s, unsigned char width)
    {
        std::string_view cut = TruncatedView(s, width);
        Add(cut);
        AddBlanks(width - cut.size());
    }
    void AddPadLeft(std::string_view s, unsigned char width)
    {
        std::string_view cut = TruncatedView(s, width);
        AddBlanks(width - cut.size());
        Add(cut);
    }
    // FormatFixed of the value.
    void AddFixed(double value, int decimals)
    {
        std::size_t n = FormatFixedShort(value, decimals, Room(FixedShortLength));
        FLength -= FixedShortLength - n;
        if (n == 0)
            Add(FormatFixed(value, decimals));
    }
    // Keeps the first length bytes, or fills with blanks up to length.
    void CutOrFill(std::size_t start, std::size_t length)
    {
        if (FLength > start + length)
            FLength = start + length;
        else
            AddBlanks(start + length - FLength);
    }

    std::size_t Size() const { return FLength; }
    std::string_view View() const { return std::string_view(FText.data(), FLength); }

private:
    // count bytes of room at the end, counted in the line.
    // Inlined everywhere: it is the cost of every field.
#if defined(__GNUC__)
    [[gnu::always_inline]]
#endif
    char *
    Room(std::size_t count)
    {
        if (FLength + count > FText.size()) [[unlikely]]
            Grow(count);
        char *at = FText.data() + FLength;
        FLength += count;
        return at;
    }
    void Grow(std::size_t count)
    {
        FText.resize(2 * (FLength + count) + 256);
    }

    std::string FText;
    std::size_t FLength = 0;
};

} // namespace rawbridge
