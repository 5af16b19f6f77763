// Text in an SVG picture: escaped for XML, and how wide it will be drawn.
// No font is measured: widths are a generous estimate from the advance
// widths of DejaVu Sans and Verdana, the widest common sans-serif faces, so
// a box worked out here holds the text in any renderer's sans-serif.
#pragma once

#include <string>
#include <string_view>

namespace rawbridge::inspect {

// Text for an SVG or XML text node or attribute: & < > " ' escaped, the
// code page's 8-bit text made UTF-8, control characters dropped.
std::string XmlText(std::string_view text);
// The same for text that is UTF-8 already.
std::string XmlEscape(std::string_view utf8);

// The width in pixels of UTF-8 text drawn at the font size; at least the
// width any sans-serif renderer gives it.
double TextWidth(std::string_view utf8, double fontSize);

// How far text reaches above and below its baseline, in pixels.
inline double TextAscent(double fontSize)
{
    return 0.96 * fontSize;
}
inline double TextDescent(double fontSize)
{
    return 0.26 * fontSize;
}

// UTF-8 text cut, on a character boundary, to at most maxWidth pixels at the
// font size; a cut text ends in "...".
std::string FitText(std::string_view utf8, double fontSize, double maxWidth);

// A pixel coordinate as the picture writes it: one decimal.
std::string Px(double v);

} // namespace rawbridge::inspect
