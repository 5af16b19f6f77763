// The document and its element writer, the root element and the
// CorrectionsRecord that every job starts with.
#include "formats/fieldledger/field_ledger_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "formats/fieldledger/names.h"
#include "formats/fieldledger/record_names.h"
#include "formats/fieldledger/xml_text.h"
#include "platform/codepage.h"
#include "util/date_text.h"
#include "util/line_sink.h"
#include "util/text.h"

namespace rawbridge {

using namespace fieldledger;

namespace {

std::string BoolText(bool value)
{
    return std::string(value ? ValueTrue : ValueFalse);
}

// A blank, the name, "=" and the escaped value in double quotes.
std::string Attribute(std::string_view name, std::string_view value)
{
    std::string text = " " + std::string(name) + "=\"";
    AppendXmlValue(text, value);
    text += '"';
    return text;
}

// True when every byte is below 0x80: such text is the same in UTF-8 and in
// every ANSI code page (none of them uses these bytes as the second byte of
// a double-byte character without a lead byte from 0x80 up before it).
inline bool IsAscii(std::string_view text)
{
    const char *p = text.data();
    std::size_t n = text.size();
    if (n < 8) {
        unsigned char any = 0;
        for (; n > 0; ++p, --n)
            any |= static_cast<unsigned char>(*p);
        return any < 0x80;
    }
    // Eight bytes at a time; the last eight may overlap the ones before.
    constexpr std::uint64_t HighBits = 0x8080808080808080u;
    std::uint64_t any = 0, word;
    for (; n > 8; p += 8, n -= 8) {
        std::memcpy(&word, p, 8);
        any |= word;
    }
    std::memcpy(&word, p + n - 8, 8);
    any |= word;
    return (any & HighBits) == 0;
}

// Lines are written into a buffer that has room for them: n bytes at w,
// copied without a call for the short pieces that lines are made of.
char *Put(char *w, const char *s, std::size_t n)
{
    if (n >= 16) {
        std::memcpy(w, s, n);
    } else if (n >= 8) {
        std::memcpy(w, s, 8);
        std::memcpy(w + n - 8, s + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(w, s, 4);
        std::memcpy(w + n - 4, s + n - 4, 4);
    } else {
        for (std::size_t i = 0; i < n; ++i)
            w[i] = s[i];
    }
    return w + n;
}

char *Put(char *w, std::string_view s)
{
    return Put(w, s.data(), s.size());
}

std::size_t IndentLength(int level)
{
    return level > 0 ? static_cast<std::size_t>(level) * 4 : 0;
}

constexpr std::string_view Blanks =
    "                                                                ";

char *PutIndent(char *w, int level)
{
    std::size_t n = IndentLength(level);
    if (n <= Blanks.size())
        return Put(w, Blanks.data(), n);
    std::memset(w, ' ', n);
    return w + n;
}

// Room for the longest text that AddElement may write for these arguments.
std::size_t ElementRoom(int level, std::string_view tag, std::string_view value)
{
    return IndentLength(level) + 2 * tag.size() + EscapedLengthMax * value.size() + 8;
}

// How a value goes into its element: escaped, cleaned and escaped, or as it
// is (the text of a number, which has nothing to escape).
enum class ValueText { Escaped, Cleaned, Verbatim };

// The text of AddElement for these arguments, in 8-bit text, written at w.
char *PutElement(char *w, int level, std::string_view tag, std::string_view value, ValueText how)
{
    w = PutIndent(w, level);
    *w++ = '<';
    w = Put(w, tag);
    if (value.empty()) {
        *w++ = '/';
        *w++ = '>';
        return w;
    }
    *w++ = '>';
    switch (how) {
    case ValueText::Escaped: w = WriteXmlValue(w, value); break;
    case ValueText::Cleaned: w = WriteCleanXmlValue(w, value); break;
    case ValueText::Verbatim: w = Put(w, value); break;
    }
    *w++ = '<';
    *w++ = '/';
    w = Put(w, tag);
    *w++ = '>';
    return w;
}

// A blank, the name, "=" and the escaped value in double quotes, at w.
std::size_t AttributeRoom(std::string_view name, std::string_view value)
{
    return name.size() + EscapedLengthMax * value.size() + 4;
}

char *PutAttribute(char *w, std::string_view name, std::string_view value)
{
    *w++ = ' ';
    w = Put(w, name);
    *w++ = '=';
    *w++ = '"';
    w = WriteXmlValue(w, value);
    *w++ = '"';
    return w;
}

} // namespace

std::string SchemaHost()
{
    const char *host = std::getenv(std::string(SchemaHostVariable).c_str());
    if (host && *host)
        return host;
    return std::string(DefaultSchemaHost);
}

TFieldLedgerFile::TFieldLedgerFile(LineSink &out, std::string_view product, double fileVersion,
                                   double productVersion)
    : FLines(out), FProduct(product)
{
    platform::LocalDateTime now = platform::Now();
    FTimeStamp = DateTextOf(now) + std::string(TimeStampSeparator) + TimeTextOf(now);
    FProductVersion = productVersion;
    // 4.0 is the newest form written.
    FFileVersion = fileVersion < 4.0 ? 0.0 : 4.0;
    AddLine(XmlDeclaration);
}

void TFieldLedgerFile::GrowLine(std::size_t bytes)
{
    FLine.resize(std::max(bytes, 2 * FLine.size()));
}

std::string_view TFieldLedgerFile::LineTo(const char *end) const
{
    return std::string_view(FLine.data(), static_cast<std::size_t>(end - FLine.data()));
}

void TFieldLedgerFile::EmitUtf8(std::string_view line)
{
    ++FLineCount;
    if (FLineObserver) [[unlikely]] {
        FLines.WriteOutputLine(line);
        FLineObserver(line);
        return;
    }
    FLines.WriteOutputLine(line);
}

void TFieldLedgerFile::Emit(std::string_view eightBitLine)
{
    EmitLine(eightBitLine, IsAscii(eightBitLine));
}

void TFieldLedgerFile::EmitLine(std::string_view eightBitLine, bool ascii)
{
    // Nearly every line is plain ASCII, which needs no conversion.
    if (ascii)
        EmitUtf8(eightBitLine);
    else
        EmitUtf8(platform::ToUtf8(eightBitLine));
}

void TFieldLedgerFile::AddLine(std::string_view markup)
{
    Emit(markup);
}

void TFieldLedgerFile::AddEnvLine(std::string_view markup)
{
    FEnvLines.push_back(platform::ToUtf8(markup));
}

std::string TFieldLedgerFile::RecordIDText(int number)
{
    static const char Digits[] = "0123456789abcdef";
    std::string text(8, '0');
    auto n = static_cast<unsigned int>(number);
    for (int i = 7; i >= 0; --i, n >>= 4)
        text[static_cast<std::size_t>(i)] = Digits[n & 0xF];
    return text;
}

std::string TFieldLedgerFile::NewRecordID()
{
    return RecordIDText(FNextID++);
}

std::string TFieldLedgerFile::Indent(int level)
{
    return std::string(IndentLength(level), ' ');
}

std::string TFieldLedgerFile::StartTag(int level, std::string_view tag)
{
    return Indent(level) + "<" + std::string(tag) + ">";
}

std::string TFieldLedgerFile::EndTag(int level, std::string_view tag)
{
    return Indent(level) + "</" + std::string(tag) + ">";
}

void TFieldLedgerFile::OpenElement(int level, std::string_view tag, std::string_view attrName,
                                   std::string_view attrValue)
{
    std::size_t room = IndentLength(level) + tag.size() + 2;
    if (!attrName.empty())
        room += AttributeRoom(attrName, attrValue) + AttributeRoom(AttrTimeStamp, FTimeStamp);
    char *w = LineRoom(room);
    w = PutIndent(w, level);
    *w++ = '<';
    w = Put(w, tag);
    if (!attrName.empty()) {
        w = PutAttribute(w, attrName, attrValue);
        w = PutAttribute(w, AttrTimeStamp, FTimeStamp);
    }
    *w++ = '>';
    std::string_view line = LineTo(w);
    auto depth = static_cast<std::size_t>(FDepth);
    if (depth == FStack.size())
        FStack.push_back(OpenTag{level, std::string(tag)});
    else {
        FStack[depth].Level = level;
        FStack[depth].Tag.assign(tag);
    }
    ++FDepth;
    // Tags are ASCII: only the values can hold other bytes.
    EmitLine(line, attrName.empty() || (IsAscii(attrValue) && IsAscii(FTimeStamp)));
}

void TFieldLedgerFile::CloseElement()
{
    // An end tag without its start tag would spoil the document.
    if (FDepth == 0)
        return;
    const OpenTag &top = FStack[static_cast<std::size_t>(--FDepth)];
    char *w = LineRoom(IndentLength(top.Level) + top.Tag.size() + 3);
    w = PutIndent(w, top.Level);
    *w++ = '<';
    *w++ = '/';
    w = Put(w, top.Tag);
    *w++ = '>';
    EmitUtf8(LineTo(w));
}

void TFieldLedgerFile::AddElement(int level, std::string_view tag, std::string_view value,
                                  LineList list)
{
    std::string_view line = LineTo(PutElement(LineRoom(ElementRoom(level, tag, value)), level, tag,
                                              value, ValueText::Escaped));
    if (list == LineList::EnvLines)
        AddEnvLine(line);
    else
        EmitLine(line, IsAscii(value));
}

void TFieldLedgerFile::AddCleanElement(int level, std::string_view tag, std::string_view value)
{
    EmitLine(LineTo(PutElement(LineRoom(ElementRoom(level, tag, value)), level, tag, value,
                               ValueText::Cleaned)),
             IsAscii(value));
}

void TFieldLedgerFile::AddNumberElement(int level, std::string_view tag, double value, int decimals)
{
    char digits[FixedShortLength];
    std::size_t length = value == NullValue ? 0 : FormatFixedShort(value, decimals, digits);
    if (length == 0 && value != NullValue) {
        // Too long for the short form, or no text at all.
        AddElement(level, tag, FormatFixed(value, decimals));
        return;
    }
    // Digits, a point and a minus sign only.
    std::string_view text(digits, length);
    EmitUtf8(LineTo(PutElement(LineRoom(ElementRoom(level, tag, text)), level, tag, text,
                               ValueText::Verbatim)));
}

std::string TFieldLedgerFile::ElementLine(int level, std::string_view tag, std::string_view value)
{
    std::string text(ElementRoom(level, tag, value), '\0');
    text.resize(static_cast<std::size_t>(
        PutElement(text.data(), level, tag, value, ValueText::Escaped) - text.data()));
    if (IsAscii(text))
        return text;
    return platform::ToUtf8(text);
}

std::string_view TFieldLedgerFile::BuildObservationNameLine(std::string_view pointName,
                                                            std::string &converted)
{
    // PutElement cleans the name as it escapes it, as CleanText would.
    std::string_view line = LineTo(PutElement(LineRoom(ElementRoom(3, TagName, pointName)), 3,
                                              TagName, pointName, ValueText::Cleaned));
    if (IsAscii(pointName))
        return line;
    converted = platform::ToUtf8(line);
    return converted;
}

std::string TFieldLedgerFile::FormatFixedOrEmpty(double value, int decimals)
{
    if (value == NullValue)
        return {};
    return FormatFixed(value, decimals);
}

int TFieldLedgerFile::ProductDBVersion() const
{
    if (FProductVersion == 1100.0)
        return 74;
    if (FProductVersion == 1110.0)
        return 17;
    if (FProductVersion == 1120.0)
        return 25;
    if (FProductVersion == 1121.0)
        return 2;
    return 0;
}

void TFieldLedgerFile::SetTimeStamp(std::string_view text)
{
    if (!text.empty() && Contains(text, TimeSeparator) && Contains(text, TimeStampSeparator))
        FTimeStamp.assign(text);
}

std::string TFieldLedgerFile::GridOrientationName() const
{
    return std::string(GridOrientationNames[FGridOrientation - 1]);
}

void TFieldLedgerFile::AddRootElement(std::string_view jobName)
{
    std::string productVersion =
        FormatFixedOrEmpty(FProductVersion, FProductVersion == std::floor(FProductVersion) ? 0 : 2);
    int dbVersion = ProductDBVersion();
    std::string root = "<" + std::string(TagJobFile) + Attribute(AttrJobName, CleanText(jobName));
    if (FFileVersion < 4.0) {
        root += Attribute(AttrVersion, productVersion) +
                Attribute(AttrIncrement, std::to_string(dbVersion)) +
                Attribute(AttrTimeStamp, FTimeStamp) + ">";
        AddLine(root);
        return;
    }
    std::string version = FormatFixedOrEmpty(FFileVersion, 1);
    std::string underscored = version;
    for (char &c : underscored)
        if (c == '.')
            c = '_';
    std::string base =
        std::string(SchemaScheme) + "://" + SchemaHost() + std::string(SchemaPath) + underscored;
    std::string location =
        base + " " + base + std::string(SchemaFilePrefix) + version + std::string(SchemaFileSuffix);
    root += Attribute(AttrVersion, version) + Attribute(AttrProduct, FProduct) +
            Attribute(AttrProductVersion, productVersion);
    if (dbVersion != 0)
        root += Attribute(AttrProductDBVersion, std::to_string(dbVersion));
    root += Attribute(AttrTimeStamp, FTimeStamp);
    // One entry of three lines: the attributes of the schema stand on lines
    // of their own.
    root += "\r\n" + std::string(RootContinuationIndent) +
            Attribute(AttrXmlnsXsi, XsiNamespace).substr(1);
    root += "\r\n" + std::string(RootContinuationIndent) +
            Attribute(AttrSchemaLocation, location).substr(1) + ">";
    AddLine(root);
}

void TFieldLedgerFile::AddHeader(std::string_view jobName, bool southAzimuth,
                                 bool neighbourhoodApplied, double weightExponent,
                                 int gridOrientation, std::string_view timeStamp)
{
    SetTimeStamp(timeStamp);
    AddRootElement(jobName);
    AddLine(StartTag(1, TagFieldBook));
    AddLine("");

    FSouthAzimuth = southAzimuth;
    FGridOrientation = gridOrientation >= 1 && gridOrientation <= 4 ? gridOrientation : 1;
    FNeighbourhoodApplied = neighbourhoodApplied;
    FWeightExponent = weightExponent;
    OpenElement(2, TagCorrectionsRecord, AttrID, NewRecordID());
    AddElement(3, TagSouthAzimuth, BoolText(southAzimuth));
    AddElement(3, TagGridOrientation, GridOrientationName());
    AddElement(3, TagMagneticDeclination, ValueZero);
    AddElement(3, TagDistances, ValueGroundDistance);
    OpenElement(3, TagNeighbourhoodAdjustment);
    AddElement(4, TagApplied, BoolText(neighbourhoodApplied));
    AddNumberElement(4, TagWeightExponent, weightExponent, 1);
    CloseElement();
    CloseElement();
    AddLine("");
}

void TFieldLedgerFile::SetDisplaySettings(int distanceUnit, int angleUnit, int temperatureUnit,
                                          int pressureUnit, bool northEastOrder)
{
    FDistanceUnit = distanceUnit;
    FAngleUnit = angleUnit;
    FTemperatureUnit = temperatureUnit;
    FPressureUnit = pressureUnit;
    FNorthEastOrder = northEastOrder;
}

void TFieldLedgerFile::Finish()
{
    if (FFinished)
        return;
    FFinished = true;
    AddClosing();
    AddLine("</" + std::string(TagJobFile) + ">");
}

} // namespace rawbridge
