#include "fieldledger/xml_text.h"

namespace rawbridge::fieldledger {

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
    for (char c : text) {
        switch (c) {
        case '&': r += "&amp;"; break;
        case '<': r += "&lt;"; break;
        case '>': r += "&gt;"; break;
        case '"': r += "&quot;"; break;
        case '\t': r += c; break;
        default:
            // XML 1.0 has no place for the control characters, not even as
            // character references.
            r += static_cast<unsigned char>(c) < 0x20 ? '_' : c;
        }
    }
    return r;
}

} // namespace rawbridge::fieldledger
