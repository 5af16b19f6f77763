// The document and its element writer, the root element and the
// CorrectionsRecord that every job starts with.
#include "fieldledger/field_ledger_file.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fieldledger/names.h"
#include "fieldledger/xml_text.h"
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
void AppendAttribute(std::string &out, std::string_view name, std::string_view value)
{
    // The leading blank is part of the attribute, so several can be joined straight after a tag
    // name with nothing between them.
    out += ' ';
    out += name;
    out.append("=\"");
    AppendXmlValue(out, value);
    out += '"';
}

std::string Attribute(std::string_view name, std::string_view value)
{
    std::string text;
    AppendAttribute(text, name, value);
    return text;
}

void AppendIndent(std::string &out, int level)
{
    // The test also covers negative levels, which would turn into a huge count when cast to
    // size_t. Level 2 gives 8 blanks, level 0 or less gives none.
    if (level > 0)
        out.append(static_cast<std::size_t>(level) * 4, ' ');
}

// True when every byte is below 0x80: such text is the same in UTF-8 and in
// every ANSI code page (none of them uses these bytes as the second byte of
// a double-byte character without a lead byte from 0x80 up before it).
bool IsAscii(std::string_view text)
{
    const char *p = text.data();
    std::size_t n = text.size();
    // One mask bit per byte, the top one, so a single AND tests eight bytes at once. The mask is
    // the same in every byte, so byte order does not matter.
    constexpr std::uint64_t HighBits = 0x8080808080808080u;
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t word;
        // Copying through memcpy keeps the read valid at any address; the text need not be aligned
        // to 8 bytes.
        std::memcpy(&word, p, 8);
        if (word & HighBits)
            return false;
    }
    // The last 0 to 7 bytes that do not fill a word are tested singly.
    for (; n > 0; ++p, --n)
        if (static_cast<unsigned char>(*p) >= 0x80)
            return false;
    return true;
}

// The text of AddElement for these arguments, in 8-bit text; cleanValue
// cleans the value first.
void AppendElementText(std::string &out, int level, std::string_view tag, std::string_view value,
                       bool cleanValue)
{
    AppendIndent(out, level);
    out += '<';
    out += tag;
    // The test looks at the value before cleaning: an empty one gives the short form <tag/>, while
    // one that cleaning reduced to nothing would still get a start and an end tag.
    if (value.empty()) {
        out.append("/>");
        return;
    }
    out += '>';
    if (cleanValue)
        AppendCleanXmlValue(out, value);
    else
        AppendXmlValue(out, value);
    out.append("</");
    out += tag;
    out += '>';
}

} // namespace

// An environment variable overrides the built-in host; one that is set but empty counts as not
// set.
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
    FTimeStamp = DateTextOf(now) + "T" + TimeTextOf(now);
    FProductVersion = productVersion;
    // The requested version is capped at FMaxFileVersion, and everything below 4.0 collapses to
    // 0.0, so 3.5 becomes 0.0 while 4.0 stays. AddRootElement chooses between its two root layouts
    // by this value.
    double version = fileVersion < FMaxFileVersion ? fileVersion : FMaxFileVersion;
    FFileVersion = version < 4.0 ? 0.0 : version;
    // The declaration goes out during construction, ahead of any other line, so the sink must be
    // ready by then. A line observer set later does not see it.
    AddLine(XmlDeclaration);
}

void TFieldLedgerFile::Emit(std::string_view eightBitLine)
{
    // Nearly every line is plain ASCII, which needs no conversion.
    if (IsAscii(eightBitLine))
        EmitUtf8(eightBitLine);
    else
        EmitUtf8(platform::ToUtf8(eightBitLine));
}

// Every line written to the document passes here, already in UTF-8. The index and the optional
// observer get the line after the sink, in document order.
void TFieldLedgerFile::EmitUtf8(std::string_view line)
{
    FLines.WriteOutputLine(line);
    FObservationIndex.Observe(line);
    if (FLineObserver)
        FLineObserver(line);
}

void TFieldLedgerFile::AddLine(std::string_view markup)
{
    Emit(markup);
}

void TFieldLedgerFile::AddEnvLine(std::string_view markup)
{
    // The line is converted before it is stored, so the list holds UTF-8. Passing an entry to Emit
    // would convert it a second time; EmitUtf8 takes it as it is.
    FEnvLines.push_back(platform::ToUtf8(markup));
}

std::string TFieldLedgerFile::RecordIDText(int number)
{
    static const char Digits[] = "0123456789abcdef";
    std::string text(8, '0');
    // Unsigned, so that the shift brings in zeros for a negative number too. The digits fill from
    // the right: 26 gives 'a', then '1', and the six zeros set above remain, "0000001a".
    auto n = static_cast<unsigned int>(number);
    for (int i = 7; i >= 0; --i, n >>= 4)
        text[static_cast<std::size_t>(i)] = Digits[n & 0xF];
    return text;
}

std::string TFieldLedgerFile::NewRecordID()
{
    return RecordIDText(FNextID++);
}

std::string TFieldLedgerFile::CleanText(std::string_view text)
{
    return fieldledger::CleanText(text);
}

std::string TFieldLedgerFile::Indent(int level)
{
    std::string text;
    AppendIndent(text, level);
    return text;
}

std::string TFieldLedgerFile::StartTag(int level, std::string_view tag)
{
    return Indent(level) + "<" + std::string(tag) + ">";
}

std::string TFieldLedgerFile::EndTag(int level, std::string_view tag)
{
    return Indent(level) + "</" + std::string(tag) + ">";
}

// Writes a start tag and remembers its level and name, so that CloseElement can write the matching
// end tag. An element with an attribute also gets the current time stamp.
void TFieldLedgerFile::OpenElement(int level, std::string_view tag, std::string_view attrName,
                                   std::string_view attrValue)
{
    FLine.clear();
    AppendIndent(FLine, level);
    FLine += '<';
    FLine += tag;
    if (!attrName.empty()) {
        AppendAttribute(FLine, attrName, attrValue);
        AppendAttribute(FLine, AttrTimeStamp, FTimeStamp);
    }
    FLine += '>';
    // FDepth, not the size of FStack, counts the open elements. Entries above it are left from
    // closed elements and are overwritten, which reuses their string storage; the stack grows only
    // when a new depth is reached.
    auto depth = static_cast<std::size_t>(FDepth);
    if (depth == FStack.size())
        FStack.push_back(OpenTag{level, std::string(tag)});
    else {
        FStack[depth].Level = level;
        FStack[depth].Tag.assign(tag);
    }
    ++FDepth;
    Emit(FLine);
}

void TFieldLedgerFile::CloseElement()
{
    // An end tag without its start tag would spoil the document.
    if (FDepth == 0)
        return;
    // Only the count drops; the entry stays in place, so the reference is still good while the end
    // tag is built.
    const OpenTag &top = FStack[static_cast<std::size_t>(--FDepth)];
    FLine.clear();
    AppendIndent(FLine, top.Level);
    FLine.append("</");
    FLine += top.Tag;
    FLine += '>';
    Emit(FLine);
}

void TFieldLedgerFile::AddElement(int level, std::string_view tag, std::string_view value,
                                  LineList list)
{
    FLine.clear();
    AppendElementText(FLine, level, tag, value, false);
    if (list == LineList::EnvLines)
        AddEnvLine(FLine);
    else
        Emit(FLine);
}

void TFieldLedgerFile::AddCleanElement(int level, std::string_view tag, std::string_view value)
{
    FLine.clear();
    AppendElementText(FLine, level, tag, value, true);
    Emit(FLine);
}

void TFieldLedgerFile::AddNumberElement(int level, std::string_view tag, double value, int decimals)
{
    char digits[FixedShortLength];
    // A null value gets length 0 and skips the fallback below, so it ends as an empty element and
    // the unfilled buffer is not read.
    std::size_t length = value == NullValue ? 0 : FormatFixedShort(value, decimals, digits);
    if (length == 0 && value != NullValue) {
        // Too long for the short form, or no text at all.
        AddElement(level, tag, FormatFixed(value, decimals));
        return;
    }
    AddElement(level, tag, std::string_view(digits, length));
}

// Returns the line instead of writing it, already in UTF-8, so it suits EmitUtf8 rather than Emit.
std::string TFieldLedgerFile::ElementLine(int level, std::string_view tag, std::string_view value)
{
    std::string text;
    AppendElementText(text, level, tag, value, false);
    return IsAscii(text) ? text : platform::ToUtf8(text);
}

std::string TFieldLedgerFile::FormatFixedOrEmpty(double value, int decimals)
{
    if (value == NullValue)
        return {};
    return FormatFixed(value, decimals);
}

int TFieldLedgerFile::ProductDBVersion() const
{
    // Comparing doubles with == works here because whole numbers of this size are held exactly.
    // Any other version gives 0, for which the newer root layout leaves the attribute out.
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
    // Text without both a ":" and a "T" is ignored, and the stamp set earlier, at first the
    // construction time, stays.
    if (!text.empty() && Contains(text, ":") && Contains(text, "T"))
        FTimeStamp = std::string(text);
}

std::string TFieldLedgerFile::GridOrientationName() const
{
    // The names are counted from 1, so FGridOrientation must lie in 1 to 4; AddHeader sees to
    // that.
    return std::string(GridOrientationNames[FGridOrientation - 1]);
}

void TFieldLedgerFile::AddRootElement(std::string_view jobName)
{
    // A whole version is written without decimals, 1130 as "1130"; one with a fraction gets two.
    std::string productVersion =
        FormatFixedOrEmpty(FProductVersion, FProductVersion == std::floor(FProductVersion) ? 0 : 2);
    int dbVersion = ProductDBVersion();
    std::string root = "<" + std::string(TagJobFile) + Attribute(AttrJobName, CleanText(jobName));
    // The older layout has no schema and carries the product version in the version attribute,
    // where the newer one puts the file version.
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
    // A schema location is a pair, the namespace and the file that describes it, separated by a
    // blank. For 4.0 the namespace ends in 4_0, while the file name keeps the dot.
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
    // substr(1) drops the blank that Attribute puts in front, as the indent already separates this
    // line.
    root += "\r\n" + std::string(RootContinuationIndent) +
            Attribute(AttrSchemaLocation, location).substr(1) + ">";
    AddLine(root);
}

void TFieldLedgerFile::AddHeader(std::string_view jobName, bool southAzimuth,
                                 bool neighbourhoodApplied, double weightExponent,
                                 int gridOrientation, std::string_view timeStamp)
{
    // This must come before the root element, which prints the stamp, as does the
    // CorrectionsRecord below.
    SetTimeStamp(timeStamp);
    AddRootElement(jobName);
    // Written as plain lines, this tag and the root are not on the element stack, so CloseElement
    // cannot end them.
    AddLine(StartTag(1, TagFieldBook));
    AddLine("");

    FSouthAzimuth = southAzimuth;
    // A number outside 1 to 4, such as 0 or 5, falls back to 1.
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
    // Set before anything is written, so a second call adds nothing, even if the first was cut
    // short by an exception.
    FFinished = true;
    AddClosing();
    // The root's end tag has to be the last line, after all that AddClosing writes.
    AddLine("</" + std::string(TagJobFile) + ">");
}

} // namespace rawbridge
