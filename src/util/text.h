// Byte-string helpers shared by every converter. Text is 8-bit ANSI; widths
// and cuts count bytes and never split a double-byte character.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

namespace rawbridge {

// Longest prefix of s of at most n bytes that ends on a character boundary;
// s unchanged when n is negative or not less than its length.
std::string TruncateMbcs(std::string_view s, int n);
// The same cut as a view into s. Inline for the common case, a text that
// needs no cut.
std::string_view TruncatedViewOf(std::string_view s, int n);
inline std::string_view TruncatedView(std::string_view s, int n)
{
    if (n < 0 || static_cast<std::size_t>(n) >= s.size())
        return s;
    return TruncatedViewOf(s, n);
}
// Cut to width, then left-justified (PadRight) or right-justified (PadLeft)
// to exactly width bytes.
std::string PadRight(std::string_view s, unsigned char width);
std::string PadLeft(std::string_view s, unsigned char width);
// Remove blanks (byte 32 only); the View forms give the part of s that stays.
// Inline: the field readers trim every field with it.
inline std::string_view TrimSpacesView(std::string_view s)
{
    const char *begin = s.data(), *end = begin + s.size();
    while (begin < end && *begin == ' ')
        ++begin;
    while (end > begin && end[-1] == ' ')
        --end;
    return std::string_view(begin, static_cast<std::size_t>(end - begin));
}
std::string_view TrimSpacesLeftView(std::string_view s);
std::string TrimSpacesLeft(std::string_view s);
std::string TrimSpacesRight(std::string_view s);
std::string TrimSpaces(std::string_view s);
// Remove every byte up to and including the blank (control characters too).
std::string Trim(std::string_view s);
std::string_view TrimView(std::string_view s);
// Upper-cased through the active code page, accented letters included.
std::string UpperStr(std::string_view s);
// ASCII letters only: for key and label searches.
std::string UpperAscii(std::string_view s);
// "0" characters in front until at least width bytes.
std::string ZeroPad(std::string_view s, int width);

bool Contains(std::string_view text, std::string_view part);
// Contains(UpperAscii(text), upperPart), without making the upper-cased copy.
// The search looks first for the first character of upperPart that is no
// letter and no comma (its place is the anchor; the length of upperPart when
// there is none), found once for a literal where the search is written.
constexpr std::size_t UpperSearchAnchor(std::string_view upperPart)
{
    std::size_t anchor = 0;
    while (anchor < upperPart.size() &&
           (upperPart[anchor] == ',' || (upperPart[anchor] >= 'A' && upperPart[anchor] <= 'Z')))
        ++anchor;
    return anchor;
}
// UpperAscii(text).find(upperPart), searched that way: the place of the
// first occurrence, npos when there is none.
std::size_t FindUpperFrom(std::string_view text, std::string_view upperPart, std::size_t anchor);
inline std::size_t FindUpper(std::string_view text, std::string_view upperPart)
{
    return FindUpperFrom(text, upperPart, UpperSearchAnchor(upperPart));
}
// FindUpperFrom for an anchor (less than the size of upperPart) whose first
// place in the text is hit: the search goes on from there.
std::size_t FindUpperAtAnchor(std::string_view text, std::string_view upperPart, std::size_t anchor,
                              const char *hit);
// Inline: a text too short, or without the anchor character, is told
// without a call (most lines searched hold neither), and the search of one
// that has it begins at the anchor found. The Anchored form takes the anchor
// found before.
inline bool ContainsUpperAnchored(std::string_view text, std::string_view upperPart,
                                  std::size_t anchor)
{
    if (text.size() < upperPart.size())
        return false;
    if (anchor < upperPart.size()) {
        const void *hit = std::memchr(text.data() + anchor, upperPart[anchor],
                                      text.size() - upperPart.size() + 1);
        return hit && FindUpperAtAnchor(text, upperPart, anchor, static_cast<const char *>(hit)) !=
                          std::string_view::npos;
    }
    return FindUpperFrom(text, upperPart, anchor) != std::string_view::npos;
}
inline bool ContainsUpper(std::string_view text, std::string_view upperPart)
{
    return ContainsUpperAnchored(text, upperPart, UpperSearchAnchor(upperPart));
}
bool StartsWith(std::string_view text, std::string_view prefix);
// Bytes [from, from + count) of s; empty or shorter when past the end.
std::string_view SafeSub(std::string_view s, std::size_t from,
                         std::size_t count = std::string_view::npos);

} // namespace rawbridge
