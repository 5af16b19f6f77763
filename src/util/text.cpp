/*
 * Cuts, pads, trims and searches byte strings. Every cut goes through TruncatedView, whose longer
 * path TruncatedViewOf steps over double-byte characters, and both pads build on that cut. The
 * view forms return part of their argument, so its bytes must outlive the result. The upper-case
 * search folds only the text, so the part sought must already be in upper case; its anchor decides
 * which of two memchr scans FindUpperFrom runs.
 */
#include "util/text.h"

#include <cstring>

#include "platform/codepage.h"

namespace rawbridge {

std::string TruncateMbcs(std::string_view s, int n)
{
    return std::string(TruncatedView(s, n));
}

std::string_view TruncatedViewOf(std::string_view s, int n)
{
    if (n < 0 || static_cast<std::size_t>(n) >= s.size())
        return s;
    if (n == 0)
        return {};
    // Lead bytes of double-byte characters are never below 0x80: a cut
    // through plain ASCII is a plain cut.
    std::size_t high = 0;
    while (high < static_cast<std::size_t>(n) && static_cast<unsigned char>(s[high]) < 0x80)
        ++high;
    if (high == static_cast<std::size_t>(n))
        return s.substr(0, high);
    // 1-based positions as the cut is usually described: i reads, k keeps.
    std::size_t limit = static_cast<std::size_t>(n);
    std::size_t i = 1, k = 1;
    // Take a plain byte, a lead byte, its trail byte and one more byte. With n = 3 the lead byte
    // at i = 2 is below the limit, k becomes 4 and three bytes stay. With n = 2 the lead byte sits
    // on the limit itself, k stays 2 and only the plain byte is kept.
    do {
        k = i;
        if (platform::IsLeadByte(static_cast<unsigned char>(s[i - 1]))) {
            if (limit > i)
                k += 2;
            i += 2;
        } else {
            ++i;
            ++k;
        }
    } while (i <= limit);
    return s.substr(0, k - 1);
}

std::string PadRight(std::string_view s, unsigned char width)
{
    std::string r = TruncateMbcs(s, width);
    // The cut can come out a byte short of width when it would split a character; the fill covers
    // that byte too.
    r.resize(width, ' ');
    return r;
}

std::string PadLeft(std::string_view s, unsigned char width)
{
    std::string r = TruncateMbcs(s, width);
    // The cut never exceeds width, so the subtraction cannot wrap.
    return std::string(width - r.size(), ' ') + r;
}

std::string_view TrimSpacesLeftView(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    return s.substr(i);
}

std::string TrimSpacesLeft(std::string_view s)
{
    return std::string(TrimSpacesLeftView(s));
}

std::string TrimSpacesRight(std::string_view s)
{
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ')
        --n;
    return std::string(s.substr(0, n));
}

std::string TrimSpaces(std::string_view s)
{
    return TrimSpacesRight(TrimSpacesLeft(s));
}

std::string Trim(std::string_view s)
{
    return std::string(TrimView(s));
}

std::string_view TrimView(std::string_view s)
{
    // Without the cast, where char is signed, bytes from 0x80 up would be negative and be trimmed
    // as blanks.
    auto blankOrControl = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    std::size_t b = 0, e = s.size();
    while (b < e && blankOrControl(s[b]))
        ++b;
    while (e > b && blankOrControl(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

std::string UpperStr(std::string_view s)
{
    return platform::UpperText(s);
}

std::string UpperAscii(std::string_view s)
{
    std::string r(s);
    for (char &c : r)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return r;
}

std::string ZeroPad(std::string_view s, int width)
{
    std::string r(s);
    // The sign is tested before the cast, which would turn a negative width into a huge one. "7"
    // to width 3 gives "007"; a longer text is not cut.
    if (width > 0 && r.size() < static_cast<std::size_t>(width))
        r.insert(0, static_cast<std::size_t>(width) - r.size(), '0');
    return r;
}

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

std::size_t FindUpperFrom(std::string_view text, std::string_view upperPart, std::size_t anchor)
{
    // Same answer as find for an empty part, and upperPart[0] below needs a character.
    if (upperPart.empty())
        return 0;
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    const std::size_t n = upperPart.size();
    if (text.size() < n)
        return std::string_view::npos;
    // One character that is no letter, other than the comma of every record,
    // gives rarer candidates than a letter sought in both cases.
    if (anchor < n) {
        // A match starts at 0 to size - n, so its anchor lies that far past anchor. For "PT-" in
        // "ab pt-7" the scan covers bytes 2 to 6, finds the hyphen at 5 and tries the start at 3.
        const void *hit = std::memchr(text.data() + anchor, upperPart[anchor], text.size() - n + 1);
        return hit ? FindUpperAtAnchor(text, upperPart, anchor, static_cast<const char *>(hit))
                   : std::string_view::npos;
    }
    // Candidates are the places of the first character in either case.
    const char first = upperPart[0];
    const char firstLower =
        first >= 'A' && first <= 'Z' ? static_cast<char>(first - 'A' + 'a') : first;
    const char *begin = text.data();
    const std::size_t last = text.size() - n; // the last place a match can start
    std::size_t upperAt = 0, lowerAt = 0;
    // Needs from <= last, or the length passed to memchr would be wrong; last + 1 stands for no
    // further candidate.
    auto nextOf = [&](char c, std::size_t from) {
        const void *hit = std::memchr(begin + from, c, last + 1 - from);
        return hit ? static_cast<std::size_t>(static_cast<const char *>(hit) - begin) : last + 1;
    };
    upperAt = nextOf(first, 0);
    lowerAt = firstLower == first ? last + 1 : nextOf(firstLower, 0);
    while (upperAt <= last || lowerAt <= last) {
        // Taking the nearer candidate makes the first full match the leftmost one. Only the case
        // just used is searched again.
        const bool isUpper = upperAt <= lowerAt;
        const std::size_t i = isUpper ? upperAt : lowerAt;
        std::size_t k = 1;
        while (k < n && upper(text[i + k]) == upperPart[k])
            ++k;
        if (k == n)
            return i;
        if (isUpper)
            upperAt = i + 1 <= last ? nextOf(first, i + 1) : last + 1;
        else
            lowerAt = i + 1 <= last ? nextOf(firstLower, i + 1) : last + 1;
    }
    return std::string_view::npos;
}

std::size_t FindUpperAtAnchor(std::string_view text, std::string_view upperPart, std::size_t anchor,
                              const char *hit)
{
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    const std::size_t n = upperPart.size();
    const char *begin = text.data();
    const char *end = begin + (text.size() - n) + anchor + 1; // past the last place
    while (hit) {
        // Each hit lies at least anchor bytes into the text, so start never falls before its
        // beginning.
        const char *start = hit - anchor;
        std::size_t k = 0;
        while (k < n && upper(start[k]) == upperPart[k])
            ++k;
        if (k == n)
            return static_cast<std::size_t>(start - begin);
        const char *at = hit + 1;
        hit = at < end ? static_cast<const char *>(
                             std::memchr(at, upperPart[anchor], static_cast<std::size_t>(end - at)))
                       : nullptr;
    }
    return std::string_view::npos;
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    // substr shortens to what the text has, so a text shorter than prefix compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}

std::string_view SafeSub(std::string_view s, std::size_t from, std::size_t count)
{
    // substr throws when from is past the end; a count that is too large it merely clips.
    if (from >= s.size())
        return {};
    return s.substr(from, count);
}

} // namespace rawbridge
