// Code pages without the operating system's help: Windows-1252 by default,
// 932 (Shift-JIS) when RAWBRIDGE_CODEPAGE says so or a test selects it.
#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/codepage.h"

namespace rawbridge::platform {

namespace {

std::atomic<int> Selected{0};

int FromEnvironment()
{
    const char *env = std::getenv("RAWBRIDGE_CODEPAGE");
    if (env && std::string(env) == "932")
        return 932;
    return 1252;
}

// Windows-1252 bytes 0x80..0x9F; the five unassigned ones map to the C1
// control of the same number, as the system's conversion does.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

unsigned char Upper1252(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<unsigned char>(c - 32);
    switch (c) {
    case 0x9A: return 0x8A; // s caron
    case 0x9C: return 0x8C; // oe
    case 0x9E: return 0x8E; // z caron
    case 0xFF: return 0x9F; // y diaeresis
    default: return c;
    }
}

} // namespace

int ActiveCodePage()
{
    int cp = Selected.load();
    return cp != 0 ? cp : FromEnvironment();
}

void SelectCodePage(int codePage)
{
    Selected.store(codePage);
}

bool IsLeadByte(unsigned char b)
{
    if (ActiveCodePage() != 932)
        return false;
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

std::string UpperText(std::string_view text)
{
    std::string r(text);
    bool dbcs = ActiveCodePage() == 932;
    for (std::size_t i = 0; i < r.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(r[i]);
        if (dbcs) {
            if (IsLeadByte(c)) {
                ++i; // the trail byte is not a letter of its own
                continue;
            }
            if (c >= 'a' && c <= 'z')
                r[i] = static_cast<char>(c - 32);
        } else {
            r[i] = static_cast<char>(Upper1252(c));
        }
    }
    return r;
}

std::string ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    bool dbcs = ActiveCodePage() == 932;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (dbcs) {
            if (IsLeadByte(c)) {
                // No kanji table here: a replacement character per pair.
                ++i;
                AppendUtf8(out, 0xFFFD);
            } else if (c >= 0xA1 && c <= 0xDF) {
                AppendUtf8(out, 0xFF61 + (c - 0xA1)); // half-width katakana
            } else if (c < 0x80) {
                out += static_cast<char>(c);
            } else {
                AppendUtf8(out, 0xFFFD);
            }
        } else if (c >= 0x80 && c < 0xA0) {
            AppendUtf8(out, Cp1252High[c - 0x80]);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

} // namespace rawbridge::platform
