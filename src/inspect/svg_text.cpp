#include "inspect/svg_text.h"

#include <cstdio>
#include <cstring>

#include "platform/codepage.h"

namespace rawbridge::inspect {

namespace {

// Advance widths in ems, rounded up from DejaVu Sans (which Verdana matches
// closely): narrow marks, lower case and digits, upper case and symbols,
// and the widest letters. Anything outside ASCII counts as a full em, as
// wide as a CJK ideograph.
double AdvanceEm(unsigned char c)
{
    if (c >= 0x80)
        return 1.0;
    if (std::strchr(" .,:;'`!|iIjlftr()[]", c))
        return 0.42;
    if (std::strchr("mwMW@%", c))
        return 1.0;
    if ((c >= 'A' && c <= 'Z') || std::strchr("#&+=<>~^{}", c))
        return 0.84;
    return 0.66;
}

bool Continuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

} // namespace

std::string XmlText(std::string_view text)
{
    return XmlEscape(platform::ToUtf8(text));
}

std::string XmlEscape(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default:
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t')
                out += c;
        }
    }
    return out;
}

double TextWidth(std::string_view utf8, double fontSize)
{
    double em = 0.0;
    for (char c : utf8)
        if (!Continuation(static_cast<unsigned char>(c)))
            em += AdvanceEm(static_cast<unsigned char>(c));
    return em * fontSize;
}

std::string FitText(std::string_view utf8, double fontSize, double maxWidth)
{
    if (TextWidth(utf8, fontSize) <= maxWidth)
        return std::string(utf8);
    double room = maxWidth - TextWidth("...", fontSize), used = 0.0;
    std::size_t end = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t next = i + 1;
        while (next < utf8.size() && Continuation(static_cast<unsigned char>(utf8[next])))
            ++next;
        used += TextWidth(utf8.substr(i, next - i), fontSize);
        if (used > room)
            break;
        end = i = next;
    }
    return std::string(utf8.substr(0, end)) + "...";
}

std::string Px(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

} // namespace rawbridge::inspect
