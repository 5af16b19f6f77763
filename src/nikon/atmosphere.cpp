// Atmosphere comments: the temperature, pressure and prism constant that the
// instrument already applied to its distances. They become notes, an
// atmosphere record without values, and prism constants of zero, so that
// nothing downstream applies the corrections a second time.
#include <string>

#include "nikon/comment_items.h"
#include "nikon/nikon_reader.h"
#include "nikon/values.h"
#include "util/number.h"
#include "util/text.h"
#include "writer/write_raw_data.h"

namespace rawbridge {

namespace {

// The degree sign of the ANSI code page.
const std::string DegreeSign = "\xB0";

void ReplaceFirst(std::string &s, std::string_view what, std::string_view with)
{
    std::size_t at = s.find(what);
    if (at != std::string::npos)
        s.replace(at, what.size(), with);
}

bool EndsInDigitOrPoint(std::string_view s)
{
    return !s.empty() && ((s.back() >= '0' && s.back() <= '9') || s.back() == '.');
}

// The position just after the first occurrence of label, or npos.
std::size_t After(const std::string &s, std::string_view label)
{
    std::size_t at = s.find(label);
    return at == std::string::npos ? at : at + label.size();
}

const char *PressureUnitText(units::Pressure unit)
{
    switch (unit) {
    case units::Pressure::MillimetresOfMercury: return " mmHg";
    case units::Pressure::InchesOfMercury: return " inHg";
    default: return " hPa";
    }
}

} // namespace

bool NikonReader::HandleAtmosphereComment(const std::string &text)
{
    // The long forms are brought to the short ones the instrument mostly
    // writes: "TEMPERATURE: 59 FAHRENHEIT" reads as "TEMP:59F".
    std::string s = UpperAscii(text);
    if (Contains(s, "TEMPERATURE:") || Contains(s, "TEMP:")) {
        ReplaceFirst(s, "TEMPERATURE: ", "TEMP:");
        ReplaceFirst(s, " CENTIGRADE", "C");
        ReplaceFirst(s, " FAHRENHEIT", "F");
    }
    if (Contains(s, "PRESSURE:") || Contains(s, "PRESS:")) {
        ReplaceFirst(s, "PRESSURE: ", "PRESS:");
        ReplaceFirst(s, " HPA", "HPA");
        ReplaceFirst(s, " INHG", "INHG");
        ReplaceFirst(s, " MMHG", "MMHG");
    }

    // Temperature: the unit letter sits right behind the value ("15C"), or
    // stands alone as the next item ("15 F"); a bare value is Celsius.
    std::size_t tempAt = After(s, "TEMP:");
    if (tempAt == std::string::npos)
        return false;
    std::size_t tempEnd = 0;
    const std::string_view t = ItemAt(s, tempAt, &tempEnd);
    if (t.empty())
        return false;
    bool isFahrenheit;
    std::string tempText;
    if (EndsInDigitOrPoint(t)) {
        tempText = t;
        isFahrenheit = ItemAt(s, tempEnd) == "F";
    } else {
        isFahrenheit = t.back() == 'F';
        tempText = std::string(t.substr(0, t.size() - 1));
    }
    if (!ParseNumber(tempText))
        return false;

    // Pressure: the value with its unit word behind it; without a unit the
    // job's pressure unit applies.
    units::Pressure unit = PressureUnit;
    std::size_t pressAt = After(s, "PRESS:");
    std::string p(pressAt == std::string::npos ? std::string_view() : ItemAt(s, pressAt));
    std::size_t valueEnd = p.find_first_not_of("0123456789.");
    std::string suffix =
        valueEnd == std::string::npos ? std::string() : TrimSpaces(p.substr(valueEnd));
    if (!suffix.empty()) {
        unit = PressureUnitNamed(suffix, unit);
        p = p.substr(0, p.find(suffix));
    }
    std::string pressText = p;
    if (!ParseNumber(pressText))
        return false;

    if (s.size() > 20)
        ParseDate(std::string_view(s).substr(s.size() - 20));

    FWriter.WriteNote("Atmospheric corrections already applied to distances");
    FWriter.WriteNote("Pressure value recorded in file: " + pressText + PressureUnitText(unit));
    FWriter.WriteNote("Temperature value recorded in file: " + tempText + " " + DegreeSign +
                      (isFahrenheit ? "F" : "C"));
    FWriter.WriteAtmosphereRecord(NullValue, NullValue);

    std::size_t prismAt = After(s, "PRISM:");
    if (prismAt != std::string::npos) {
        std::string pr(ItemAt(s, prismAt));
        if (ParseNumber(pr)) {
            FWriter.WriteNote("Prism constant already applied to distances");
            FWriter.WriteNote("Prism constant value recorded in file: " + pr + "mm");
            FWriter.SetPrismConstants(0.0, 0.0);
        }
    }
    return true;
}

} // namespace rawbridge
