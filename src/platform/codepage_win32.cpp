// Code pages through the system: the ANSI code page of the process unless a
// test selects another one.
#include <windows.h>

#include <atomic>
#include <string>

#include "platform/codepage.h"

namespace rawbridge::platform {

namespace {

std::atomic<int> Selected{0};

// The page to hand to the conversion calls: CP_ACP while nothing is selected,
// so the system's own notion of the ANSI page is used.
UINT ConversionPage()
{
    int cp = Selected.load();
    return cp != 0 ? static_cast<UINT>(cp) : CP_ACP;
}

std::wstring Widen(UINT page, std::string_view text)
{
    if (text.empty())
        return {};
    int n = ::MultiByteToWideChar(page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(page, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

std::string Narrow(UINT page, const std::wstring &wide, bool &lossy)
{
    lossy = false;
    if (wide.empty())
        return {};
    // Only pages other than UTF-8 can report a character they lack.
    BOOL usedDefault = FALSE;
    BOOL *usedDefaultPtr = page == CP_UTF8 ? nullptr : &usedDefault;
    DWORD flags = page == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    int n = ::WideCharToMultiByte(page, flags, wide.data(), static_cast<int>(wide.size()), nullptr,
                                  0, nullptr, usedDefaultPtr);
    if (n <= 0) {
        lossy = true;
        return {};
    }
    std::string text(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(page, flags, wide.data(), static_cast<int>(wide.size()), text.data(), n,
                          nullptr, usedDefaultPtr);
    lossy = usedDefault != FALSE;
    return text;
}

// Upper-cases one character of a selected page that is not the process's
// own: through UTF-16 and back, keeping the original bytes whenever the
// round trip would change the byte count or lose the character.
std::string UpperCharacter(UINT page, std::string_view ch)
{
    std::wstring wide = Widen(page, ch);
    if (wide.empty())
        return std::string(ch);
    ::CharUpperBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    bool lossy = false;
    std::string upper = Narrow(page, wide, lossy);
    if (lossy || upper.size() != ch.size())
        return std::string(ch);
    return upper;
}

} // namespace

int ActiveCodePage()
{
    int cp = Selected.load();
    return cp != 0 ? cp : static_cast<int>(::GetACP());
}

void SelectCodePage(int codePage)
{
    Selected.store(codePage);
}

bool IsLeadByte(unsigned char b)
{
    int cp = Selected.load();
    if (cp == 0)
        return ::IsDBCSLeadByte(b) != FALSE;
    return ::IsDBCSLeadByteEx(static_cast<UINT>(cp), b) != FALSE;
}

std::string UpperText(std::string_view text)
{
    std::string r(text);
    if (r.empty())
        return r;
    int cp = Selected.load();
    if (cp == 0 || static_cast<UINT>(cp) == ::GetACP()) {
        ::CharUpperBuffA(r.data(), static_cast<DWORD>(r.size()));
        return r;
    }
    std::string out;
    out.reserve(r.size());
    UINT page = static_cast<UINT>(cp);
    for (std::size_t i = 0; i < r.size();) {
        std::size_t len =
            (::IsDBCSLeadByteEx(page, static_cast<unsigned char>(r[i])) && i + 1 < r.size()) ? 2
                                                                                             : 1;
        out += UpperCharacter(page, std::string_view(r).substr(i, len));
        i += len;
    }
    return out;
}

std::string ToUtf8(std::string_view text)
{
    bool lossy = false;
    return Narrow(CP_UTF8, Widen(ConversionPage(), text), lossy);
}

} // namespace rawbridge::platform
