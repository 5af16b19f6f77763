// TFieldLedgerFile: the FieldLedger XML job document of one conversion.
//
// The document streams: each finished line goes at once, converted to UTF-8,
// to the line sink of the conversion (which ends it with CR LF), and only
// what later lines still need stays in memory: the element stack, the last
// record numbers, and the copy of the coordinate system (FEnvLines) that the
// Environment block repeats at the end. Finish writes the closing blocks and
// the end tag; a conversion that fails never calls it, and its output file is
// discarded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "util/number.h"

namespace rawbridge {

class LineSink;

// Stakeout design data waiting for the next observation.
struct TPointStakeoutData {
    bool Active = false;
    std::string DesignName, DesignCode, StakeoutMethod;
    double DeltaNorth = NullValue, DeltaEast = NullValue, DeltaElevation = NullValue;
};

// Resection standard errors waiting for the next coordinate record.
struct TResectionStdDevData {
    bool Active = false;
    double NorthStandardError = NullValue, EastStandardError = NullValue,
           ElevationStandardError = NullValue;
};

class TFieldLedgerFile {
public:
    // Writes the XML declaration to out at once. fileVersion 4.0 or more
    // gives the 4.0 form, anything less the 0.0 form.
    TFieldLedgerFile(LineSink &out, std::string_view product, double fileVersion,
                     double productVersion);
    TFieldLedgerFile(const TFieldLedgerFile &) = delete;
    TFieldLedgerFile &operator=(const TFieldLedgerFile &) = delete;

    // Told every line of the document after it went to the sink, as written
    // (UTF-8, without its line end; the 4.0 root element is one line with
    // two CR LF inside).
    using LineObserver = std::function<void(std::string_view line)>;
    void SetLineObserver(LineObserver observer) { FLineObserver = std::move(observer); }

    // The element writer. Values (attribute values, element texts) are
    // plain text: the writer escapes them (fieldledger/xml_text.h).
    std::string NewRecordID();
    // A record number as its ID text: 8 lower-case hexadecimal digits.
    static std::string RecordIDText(int number);
    static std::string Indent(int level);
    // A start tag at level, pushed on the element stack. With an attribute
    // name, the tag carries that attribute and then TimeStamp.
    void OpenElement(int level, std::string_view tag, std::string_view attrName = {},
                     std::string_view attrValue = {});
    // The end tag of the innermost open element; nothing when none is open.
    void CloseElement();
    enum class LineList { Lines, EnvLines };
    // A leaf element: <Tag>value</Tag>, or <Tag/> for an empty value.
    void AddElement(int level, std::string_view tag, std::string_view value,
                    LineList list = LineList::Lines);
    // The line AddElement writes for these arguments, exactly as it goes to
    // the file (UTF-8).
    static std::string ElementLine(int level, std::string_view tag, std::string_view value);
    // "<Tag>" and "</Tag>" behind the indentation of level.
    static std::string StartTag(int level, std::string_view tag);
    static std::string EndTag(int level, std::string_view tag);
    // One line of fixed markup (or an empty line), written as it is.
    void AddLine(std::string_view markup);
    void AddEnvLine(std::string_view markup);
    static std::string FormatFixedOrEmpty(double value, int decimals);
    int ProductDBVersion() const;
    void SetTimeStamp(std::string_view text);

    // The root element, the FieldBook and the CorrectionsRecord.
    void AddHeader(std::string_view jobName, bool southAzimuth, bool neighbourhoodApplied,
                   double weightExponent, int gridOrientation, std::string_view timeStamp);
    void SetDisplaySettings(int distanceUnit, int angleUnit, int temperatureUnit, int pressureUnit,
                            bool northEastOrder);
    // Six records in the FieldBook and the copy for the Environment block.
    void AddCoordinateSystem(double scale);
    // The end of the FieldBook, the Reductions and Environment blocks and the
    // end tag: the last lines of the document. Only the first call writes.
    void Finish();

    // Setup records (setup_records.cpp): each remembers its number for the
    // records that name it.
    void AddInstrumentRecord(std::string_view instrumentType, double refractiveIndex,
                             double carrierValue);
    void AddAtmosphereRecord(double temperature, double pressure, double ppm);
    // With an instrument and an atmosphere record of its own when none was
    // written yet. scaleType 0 fixed, 1 free; stationType 0 to 3.
    void AddStationRecord(std::string_view stationName, int scaleType, double theodoliteHeight,
                          double scaleFactor, int stationType);
    // Prism values in metres.
    void AddTargetRecord(double prismConstant, double prismOffset, double targetHeight);
    void AddBackBearingRecord(std::string_view station, std::string_view backSight,
                              double face1HorizontalCircle, double face2HorizontalCircle,
                              double orientationCorrection,
                              double orientationCorrectionStandardError);

    // Point, residual and note records (point_records.cpp).
    // The design data of the next observation.
    void SetStakeout(std::string_view designName, double deltaNorth, double deltaEast,
                     double deltaElevation);
    void AddObservation(std::string_view pointName, std::string_view code, char face,
                        double horizontalCircle, double verticalCircle, double edmDistance,
                        std::string_view timeStamp);
    // The raw values are those of the separate offset measurement; offsets
    // are signed, right, out and up positive.
    void AddOffsetObservation(std::string_view pointName, std::string_view code, char face,
                              double horizontalCircle, double verticalCircle, double edmDistance,
                              double rawHorizontalCircle, double rawVerticalCircle,
                              double rawEDMDistance, double rightOffset, double outOffset,
                              double upOffset, std::string_view timeStamp);
    // methodKind 0 keyed-in coordinates, 1 resection.
    void AddPointCoordinates(std::string_view pointName, std::string_view code, int methodKind,
                             double north, double east, double elevation);
    void AddResectedPoint(std::string_view pointName, std::string_view code, int methodKind,
                          double north, double east, double elevation, double northStandardError,
                          double eastStandardError, double elevationStandardError);
    void AddNoteRecord(std::string_view text);
    void BeginStationResiduals();
    void AddResidualsRecord(std::string_view pointName, double deltaNorth, double deltaEast,
                            double deltaElevation, double horizontalCircle, double verticalCircle,
                            double slopeDistance);
    void EndStationResiduals();
    // The ID of the observation of the current setup that the residual being
    // written belongs to (residual number FResidualCount): the n-th
    // observation when it has this point's Name, else the first later one
    // that has it; empty when there is none, or before any setup. Names are
    // compared whole, as written (cleaned and escaped), so a residual of
    // point 1 never takes the observation of 10.
    std::string FindObservationID(std::string_view pointName) const;
    // Whether the point record starting at line `entry` of the current setup
    // (lines counted from the XML declaration, 0 based) is an observation:
    // one with a Circle, not a coordinate record.
    bool HasCircle(std::size_t entry) const;
    // The Name element line an observation of this point has.
    static std::string ObservationNameLine(std::string_view pointName);
    // The same line built in the line buffer, or in converted when it needs
    // the conversion to UTF-8.
    std::string_view BuildObservationNameLine(std::string_view pointName, std::string &converted);

    int Depth() const { return FDepth; }
    double FileVersion() const { return FFileVersion; }
    const std::string &TimeStamp() const { return FTimeStamp; }
    const std::vector<std::string> &EnvLines() const { return FEnvLines; }

    // Numbers of the last records of each kind (0: none yet) and the values
    // later records repeat.
    int FInstrumentID = 0;
    int FAtmosphereID = 0;
    int FStationID = 0;
    int FTargetID = 0;
    int FBackBearingID = 0;
    std::string FBackSightName; // upper-cased
    int FResidualCount = 0;
    double FLastTemperature = NullValue;
    double FLastPressure = NullValue;
    TPointStakeoutData FStakeout;
    TResectionStdDevData FResectionErrors;

private:
    struct OpenTag {
        int Level;
        std::string Tag;
    };
    // The line being built: one buffer for every line of the document,
    // never shrunk. LineRoom gives its start with room for that many bytes,
    // LineTo the line from there up to end.
    std::string FLine;
    char *LineRoom(std::size_t bytes)
    {
        if (FLine.size() < bytes) [[unlikely]]
            GrowLine(bytes);
        return FLine.data();
    }
    void GrowLine(std::size_t bytes);
    std::string_view LineTo(const char *end) const;

    // A line of 8-bit text to the sink, as UTF-8. EmitLine is told whether
    // every byte of the line is below 0x80 (the tags always are: only the
    // values need the look), so that it needs no conversion.
    void Emit(std::string_view eightBitLine);
    void EmitLine(std::string_view eightBitLine, bool ascii);
    // A line already in UTF-8.
    void EmitUtf8(std::string_view line);
    // AddElement with CleanText(value), and with the text of a number
    // (FormatFixedOrEmpty), each built in the line buffer.
    void AddCleanElement(int level, std::string_view tag, std::string_view value);
    void AddNumberElement(int level, std::string_view tag, double value, int decimals);
    // The raw height block of a station or target record (level 3): a true
    // height as measured, no offsets.
    void AddRawHeight(std::string_view tag, std::string_view height);
    void AddRootElement(std::string_view jobName);
    std::string GridOrientationName() const;
    // Closing blocks.
    void AddClosing();
    void AddDisplaySettings();
    void AddJobSettings();
    void AddTimeZone();
    // Coordinate system records.
    void AddCoordinateSystemRecord();
    void AddEllipsoidRecord();
    void AddProjectionRecord(const std::string &scaleText);
    void AddCombinedScaleFactor(const std::string &scaleText);
    void AddDatumRecord();
    void AddHorizontalAdjustmentRecord();
    void AddVerticalAdjustmentRecord();
    void AddTypeOnlyRecord(std::string_view recordTag, std::string_view copyTag,
                           std::string_view type);
    // Point records.
    void AddCircle(int level, std::string_view tag, double horizontalCircle, double verticalCircle,
                   double edmDistance, char face);
    void AddStakeout();
    // An observation's record up to its last common element, and its end.
    void OpenObservation(std::string_view pointName, std::string_view code, char face,
                         double horizontalCircle, double verticalCircle, double edmDistance,
                         std::string_view timeStamp);
    void CloseObservation();
    // Residual records name the observations of the setup they follow. A
    // setup starts with a station record, and again with a back bearing
    // record: its StationRecordID names the station record too, so the
    // observations between the two belong to no setup.
    void StartSetup();
    void RememberObservation(int number, std::size_t entry, std::string_view nameLine);

    LineSink &FLines;
    LineObserver FLineObserver;
    std::vector<std::string> FEnvLines; // UTF-8, as they will be written
    // The open elements are the first FDepth entries; the ones after them
    // keep their storage for the next elements.
    std::vector<OpenTag> FStack;
    int FDepth = 0;
    int FNextID = 1;
    bool FSouthAzimuth = false;
    bool FNorthEastOrder = false;
    bool FNeighbourhoodApplied = false;
    int FGridOrientation = 1;
    int FDistanceUnit = 0;
    int FAngleUnit = 0;
    int FTemperatureUnit = 0;
    int FPressureUnit = 2;
    double FWeightExponent = 0.5;
    std::string FTimeStamp;
    double FFileVersion = 0.0;
    double FProductVersion = 0.0;
    std::string FProduct;
    bool FFinished = false;
    // Lines written, from the declaration on.
    std::size_t FLineCount = 0;

    // The observations of the current setup, in the order written.
    struct SetupObservation {
        int Number;        // its record number: the ID
        std::size_t Entry; // the line of its start tag
    };
    bool FSetupStarted = false;
    std::vector<SetupObservation> FObservations;
    // Their positions in FObservations, ascending, by Name line as written
    // (without the start that every such line has).
    std::unordered_map<std::string, std::vector<std::uint32_t>> FObservationsByName;
};

// The host of the schema addresses: $RAWBRIDGE_SCHEMA_HOST, or the format's
// own when it is unset or empty.
std::string SchemaHost();

} // namespace rawbridge
