// Values inside FieldLedger markup. The document's primitives (OpenElement,
// AddElement, the root element) pass every value through EscapeXmlValue, so
// callers hand over plain text: CleanText(x) for the values the format
// cleans (names, codes, notes, the job name), x itself for the others (time
// stamps, the zone name, design names). Never escape a value twice.
#pragma once

#include <string>
#include <string_view>

namespace rawbridge::fieldledger {

// Every "&" becomes "_"; everything else stays.
std::string CleanText(std::string_view text);

// A value made safe for element text and attribute values: "&" -> "&amp;",
// "<" -> "&lt;", ">" -> "&gt;", '"' -> "&quot;", and bytes below 0x20 other
// than tab -> "_". A cleaned value has no "&" left, so it keeps its "_".
// Works on 8-bit text of the active code page: none of these bytes is ever
// the second byte of a double-byte character.
std::string EscapeXmlValue(std::string_view text);
// EscapeXmlValue(text) appended to out.
void AppendXmlValue(std::string &out, std::string_view text);
// EscapeXmlValue(text), and EscapeXmlValue(CleanText(text)), written at out,
// which has room for EscapedLengthMax bytes per byte of text: the end of
// what was written.
inline constexpr std::size_t EscapedLengthMax = 6; // &quot;
char *WriteXmlValue(char *out, std::string_view text);
char *WriteCleanXmlValue(char *out, std::string_view text);

} // namespace rawbridge::fieldledger
