#include "util/text.h"

#include "platform/codepage.h"

namespace rawbridge {

std::string TruncateMbcs(std::string_view s, int n)
{
    return std::string(TruncatedView(s, n));
}

std::string_view TruncatedView(std::string_view s, int n)
{
    if (n < 0 || static_cast<std::size_t>(n) >= s.size())
        return s;
    if (n == 0)
        return {};
    // 1-based positions as the cut is usually described: i reads, k keeps.
    std::size_t limit = static_cast<std::size_t>(n);
    std::size_t i = 1, k = 1;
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
    r.resize(width, ' ');
    return r;
}

std::string PadLeft(std::string_view s, unsigned char width)
{
    std::string r = TruncateMbcs(s, width);
    return std::string(width - r.size(), ' ') + r;
}

void AppendPadRight(std::string &out, std::string_view s, unsigned char width)
{
    std::string_view cut = TruncatedView(s, width);
    out += cut;
    out.append(width - cut.size(), ' ');
}

void AppendPadLeft(std::string &out, std::string_view s, unsigned char width)
{
    std::string_view cut = TruncatedView(s, width);
    out.append(width - cut.size(), ' ');
    out += cut;
}

std::string_view TrimSpacesView(std::string_view s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ')
        ++b;
    while (e > b && s[e - 1] == ' ')
        --e;
    return s.substr(b, e - b);
}

std::string TrimSpacesLeft(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    return std::string(s.substr(i));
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
    auto blankOrControl = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    std::size_t b = 0, e = s.size();
    while (b < e && blankOrControl(s[b]))
        ++b;
    while (e > b && blankOrControl(s[e - 1]))
        --e;
    return std::string(s.substr(b, e - b));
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
    if (width > 0 && r.size() < static_cast<std::size_t>(width))
        r.insert(0, static_cast<std::size_t>(width) - r.size(), '0');
    return r;
}

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

bool ContainsUpper(std::string_view text, std::string_view upperPart)
{
    if (upperPart.empty())
        return true;
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    const std::size_t n = upperPart.size();
    for (std::size_t i = 0; i + n <= text.size(); ++i) {
        if (upper(text[i]) != upperPart[0])
            continue;
        std::size_t k = 1;
        while (k < n && upper(text[i + k]) == upperPart[k])
            ++k;
        if (k == n)
            return true;
    }
    return false;
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

std::string_view SafeSub(std::string_view s, std::size_t from, std::size_t count)
{
    if (from >= s.size())
        return {};
    return s.substr(from, count);
}

} // namespace rawbridge
