/*
 * Turns plain text into text that can stand inside markup. A 256-entry table built at compile time
 * tells which bytes must change, and one template loop copies or replaces them; the two pointer
 * writers are its two instances and differ only in how they treat "&". The string forms build on
 * the first: EscapeXmlValue() goes through AppendXmlValue(), which lets WriteXmlValue() fill the
 * string directly.
 */
#include "formats/fieldledger/xml_text.h"

#include <array>

namespace rawbridge::fieldledger {

namespace {

// The bytes that a value cannot hold as they are.
constexpr std::array<bool, 256> ReplacedBytes()
{
    std::array<bool, 256> replaced{};
    for (int c = 0; c < 0x20; ++c)
        replaced[static_cast<std::size_t>(c)] = c != '\t';
    replaced['&'] = replaced['<'] = replaced['>'] = replaced['"'] = true;
    return replaced;
}

constexpr std::array<bool, 256> Replaced = ReplacedBytes();

template <bool Clean> char *WriteValue(char *out, std::string_view text)
{
    for (char ch : text) {
        // Without the cast, a byte from 0x80 up would be a negative index where char is signed.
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

void AppendXmlValue(std::string &out, std::string_view text)
{
    const std::size_t at = out.size();
    // Grows to the worst case first, since the writer does no bounds checks, then cuts back to the
    // end it returns. For a letter and a quote, 12 bytes are added and 7 kept. The text must not
    // point into out, as the resize may move its buffer.
    out.resize(at + EscapedLengthMax * text.size());
    out.resize(static_cast<std::size_t>(WriteXmlValue(out.data() + at, text) - out.data()));
}

} // namespace rawbridge::fieldledger
