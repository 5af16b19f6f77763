/*
 * Turns plain text into text that can stand in an XML value. A table built at compile time marks
 * the bytes to replace, and two templates use it with the same result: one appends to a string,
 * the other fills a caller's buffer. Their clean forms differ just in turning an ampersand into an
 * underscore instead of escaping it. Nothing here keeps state between calls.
 */
#include "fieldledger/xml_text.h"

#include <array>

namespace rawbridge::fieldledger {

namespace {

// The bytes that a value cannot hold as they are.
constexpr std::array<bool, 256> ReplacedBytes()
{
    // Tab stays, but CR and LF are replaced like other control characters. Bytes from 0x7F up pass
    // unchanged.
    std::array<bool, 256> replaced{};
    for (int c = 0; c < 0x20; ++c)
        replaced[static_cast<std::size_t>(c)] = c != '\t';
    replaced['&'] = replaced['<'] = replaced['>'] = replaced['"'] = true;
    return replaced;
}

constexpr std::array<bool, 256> Replaced = ReplacedBytes();

// Runs of bytes that stand as they are go over in one piece.
template <bool Clean> void AppendValue(std::string &out, std::string_view text)
{
    const char *run = text.data();
    const char *end = run + text.size();
    for (const char *p = run; p != end; ++p) {
        auto c = static_cast<unsigned char>(*p);
        if (!Replaced[c])
            continue;
        // For a<b this appends a, then the escape; the append after the loop adds b.
        out.append(run, static_cast<std::size_t>(p - run));
        run = p + 1;
        switch (c) {
        case '&':
            if (Clean)
                out += '_';
            else
                out.append("&amp;");
            break;
        case '<': out.append("&lt;"); break;
        case '>': out.append("&gt;"); break;
        case '"': out.append("&quot;"); break;
        default:
            // XML 1.0 has no place for the control characters, not even as
            // character references.
            out += '_';
        }
    }
    out.append(run, static_cast<std::size_t>(end - run));
}

// Returns the position after the last byte and writes no terminating null. The caller provides the
// room: up to six bytes for each input byte, as a quote needs.
template <bool Clean> char *WriteValue(char *out, std::string_view text)
{
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (!Replaced[c]) {
            *out++ = ch;
            continue;
        }
        std::string_view with;
        switch (c) {
        case '&': with = Clean ? "_" : "&amp;"; break;
        case '<': with = "&lt;"; break;
        case '>': with = "&gt;"; break;
        case '"': with = "&quot;"; break;
        default: with = "_";
        }
        for (char w : with)
            *out++ = w;
    }
    return out;
}

} // namespace

char *WriteXmlValue(char *out, std::string_view text)
{
    return WriteValue<false>(out, text);
}

char *WriteCleanXmlValue(char *out, std::string_view text)
{
    return WriteValue<true>(out, text);
}

// Replaces ampersands alone and keeps the length; other markup characters are still to be escaped.
std::string CleanText(std::string_view text)
{
    std::string r(text);
    for (char &c : r)
        if (c == '&')
            c = '_';
    return r;
}

std::string EscapeXmlValue(std::string_view text)
{
    std::string r;
    r.reserve(text.size());
    AppendXmlValue(r, text);
    return r;
}

// Adds to what out already holds. The text must not point into out, whose buffer can move as it
// grows.
void AppendXmlValue(std::string &out, std::string_view text)
{
    AppendValue<false>(out, text);
}

void AppendCleanXmlValue(std::string &out, std::string_view text)
{
    AppendValue<true>(out, text);
}

} // namespace rawbridge::fieldledger
