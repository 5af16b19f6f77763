// The ANSI code page that 8-bit text is in. Win32: the system's ANSI code
// page. Elsewhere: Windows-1252, or the page that RAWBRIDGE_CODEPAGE names
// (932 for Japanese Shift-JIS).
#pragma once

#include <string>
#include <string_view>

namespace rawbridge::platform {

// The active code page number (1252, 932, ...).
int ActiveCodePage();
// Tests select a page directly; 0 goes back to the system's choice.
void SelectCodePage(int codePage);
// True when b starts a double-byte character in the active page.
bool IsLeadByte(unsigned char b);
// Locale-aware upper-casing of text in the active page.
std::string UpperText(std::string_view text);
// Text of the active page as UTF-8.
std::string ToUtf8(std::string_view text);

} // namespace rawbridge::platform
