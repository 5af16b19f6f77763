// The document and its element writer, the root element and the
// CorrectionsRecord that every job starts with.
#include "fieldledger/field_ledger_file.h"

#include <cmath>
#include <cstdlib>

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
std::string Attribute(std::string_view name, std::string_view value)
{
    std::string text = " ";
    text += name;
    text += "=\"";
    text += EscapeXmlValue(value);
    text += '"';
    return text;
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
    FTimeStamp = DateTextOf(now) + "T" + TimeTextOf(now);
    FProductVersion = productVersion;
    double version = fileVersion < FMaxFileVersion ? fileVersion : FMaxFileVersion;
    FFileVersion = version < 4.0 ? 0.0 : version;
    AddLine(XmlDeclaration);
}

void TFieldLedgerFile::Emit(std::string_view eightBitLine)
{
    std::string line = platform::ToUtf8(eightBitLine);
    FLines.WriteOutputLine(line);
    if (FLineObserver)
        FLineObserver(line);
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

std::string TFieldLedgerFile::CleanText(std::string_view text)
{
    return fieldledger::CleanText(text);
}

std::string TFieldLedgerFile::Indent(int level)
{
    return level > 0 ? std::string(static_cast<std::size_t>(level) * 4, ' ') : std::string();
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
    std::string text = Indent(level) + "<" + std::string(tag);
    if (!attrName.empty())
        text += Attribute(attrName, attrValue) + Attribute(AttrTimeStamp, FTimeStamp);
    text += ">";
    FStack.push_back(OpenTag{level, std::string(tag)});
    FDepth = static_cast<int>(FStack.size());
    AddLine(text);
}

void TFieldLedgerFile::CloseElement()
{
    // An end tag without its start tag would spoil the document.
    if (FStack.empty())
        return;
    OpenTag top = std::move(FStack.back());
    FStack.pop_back();
    FDepth = static_cast<int>(FStack.size());
    AddLine(EndTag(top.Level, top.Tag));
}

namespace {

std::string ElementText(int level, std::string_view tag, std::string_view value)
{
    std::string text = TFieldLedgerFile::Indent(level) + "<" + std::string(tag);
    if (value.empty())
        return text + "/>";
    text += ">";
    text += EscapeXmlValue(value);
    text += "</";
    text += tag;
    text += ">";
    return text;
}

} // namespace

void TFieldLedgerFile::AddElement(int level, std::string_view tag, std::string_view value,
                                  LineList list)
{
    std::string text = ElementText(level, tag, value);
    if (list == LineList::EnvLines)
        AddEnvLine(text);
    else
        AddLine(text);
}

std::string TFieldLedgerFile::ElementLine(int level, std::string_view tag, std::string_view value)
{
    return platform::ToUtf8(ElementText(level, tag, value));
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
    if (!text.empty() && Contains(text, ":") && Contains(text, "T"))
        FTimeStamp = std::string(text);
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
    AddElement(4, TagWeightExponent, FormatFixedOrEmpty(weightExponent, 1));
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
