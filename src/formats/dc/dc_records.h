// The fixed texts of DC records, written once for the writer of DC files and
// for their reader (the point upload): record types and codes, the constant
// fields that other programs expect exactly as they are, and the columns that
// readers rely on.
#pragma once

#include <cstddef>
#include <string_view>

namespace rawbridge::dc {

// Record types: the first two characters of a line, which alone tell a
// reader what record it is.
inline constexpr std::string_view HeaderType = "00";
inline constexpr std::string_view JobType = "10";
inline constexpr std::string_view ScaleType = "64";
inline constexpr std::string_view InstrumentType = "E4";
inline constexpr std::string_view TargetType = "77";
inline constexpr std::string_view AtmosphereType = "D2";
inline constexpr std::string_view NoteType = "13";
inline constexpr std::string_view CoordinateType = "69";
// Laid out as "69"; other programs write it, the upload reads it.
inline constexpr std::string_view PointType = "08";
inline constexpr std::string_view CodeContinuationType = "B6";
inline constexpr std::string_view StationType = "E0";
inline constexpr std::string_view BacksightType = "E1";
inline constexpr std::string_view ObservationType = "D9";
inline constexpr std::string_view StakeoutDesignType = "A0";
inline constexpr std::string_view StakeoutDeltasType = "A5";
inline constexpr std::string_view ResidualType = "B2";

// Record codes, the next two characters, of the records whose code is fixed.
// Station, backsight and coordinate records carry a derivation code instead,
// observations the face after ObservationCode.
inline constexpr std::string_view NameCode = "NM";
inline constexpr std::string_view TimeCode = "TM";
inline constexpr std::string_view StakeoutCode = "SO";
inline constexpr std::string_view ResectionCode = "RS";
inline constexpr std::string_view ObservationCode = "F";

// Texts joined when the program is built: a record's lead is its type, its
// code and what stands fixed after them.
template <std::size_t N> struct JoinedText {
    char Text[N];
    constexpr operator std::string_view() const { return {Text, N}; }
};
template <const std::string_view &...Parts> constexpr auto Join()
{
    JoinedText<(Parts.size() + ...)> joined{};
    std::size_t at = 0;
    for (std::string_view part : {Parts...})
        for (char c : part)
            joined.Text[at++] = c;
    return joined;
}

inline constexpr std::string_view HeaderVersion = "TH V10-70       0000";
inline constexpr std::string_view ScaleMark = ">";

inline constexpr auto HeaderLead = Join<HeaderType, NameCode, HeaderVersion>();
inline constexpr auto JobLead = Join<JobType, NameCode>();
inline constexpr auto ScaleLead = Join<ScaleType, TimeCode, ScaleMark>();
inline constexpr auto InstrumentLead = Join<InstrumentType, NameCode>();
inline constexpr auto TargetLead = Join<TargetType, NameCode>();
inline constexpr auto AtmosphereLead = Join<AtmosphereType, NameCode>();
inline constexpr auto NoteLead = Join<NoteType, NameCode>();
inline constexpr auto CodeContinuationLead = Join<CodeContinuationType, NameCode>();
inline constexpr auto ObservationLead = Join<ObservationType, ObservationCode>();
inline constexpr auto StakeoutDesignLead = Join<StakeoutDesignType, StakeoutCode>();
inline constexpr auto StakeoutDeltasLead = Join<StakeoutDeltasType, StakeoutCode>();
inline constexpr auto ResidualLead = Join<ResidualType, ResectionCode>();

// Constant fields.
inline constexpr std::string_view JobFixedFlags = "12";
inline constexpr char JobFixedColumn25 = '1';
inline constexpr std::string_view InstrumentKind = "3";
inline constexpr std::string_view InstrumentAngleConstant = "0.00000";
inline constexpr std::string_view NoSerial = "0000000000";
inline constexpr std::string_view RefractionCoefficient = "0.14200000000000";
inline constexpr std::string_view CoordinateTail = "11";
inline constexpr std::string_view StationScale = "1.0000000";
inline constexpr std::string_view StationTail = "1";
inline constexpr std::string_view ObservationTail = "1";
inline constexpr std::string_view StakeoutDesignTail = "1";

// The seven lines that follow every job record; the fourth is a scale record.
inline constexpr std::string_view FixedLine1 = "78NM11";
inline constexpr std::string_view FixedLine2Lead = "C8NM3";
inline constexpr int FixedLine2Blanks = 96;
inline constexpr std::string_view FixedLine3Lead = "65KI";
inline constexpr int FixedLine3Blanks = 32;
inline constexpr std::string_view FixedLine5Lead = "49TM1";
inline constexpr int FixedLine5Blanks = 144;
inline constexpr std::string_view FixedLine6Lead = "50KI";
inline constexpr int FixedLine6Blanks = 96;
inline constexpr std::string_view FixedLine7Lead = "81KI1";
inline constexpr int FixedLine7Blanks = 112;

// Widths of fields and of the blanks that stand fixed in a record.
inline constexpr int FieldWidth = 16;
inline constexpr int NoteWidth = 60;
inline constexpr int CodeContinuationWidth = 100;
inline constexpr int SerialWidth = 10;
inline constexpr int ScaleLeadBlanks = 96;
inline constexpr int ScaleTailBlanks = 32;
inline constexpr int ObservationTailBlanks = 48;

// Column 45 of the header: the order of the horizontal coordinates in the
// coordinate records after it.
inline constexpr char NorthFirst = '1';
inline constexpr char EastFirst = '2';

// Where readers find the fields: 0-based offsets of their first byte.
inline constexpr std::size_t HeaderOrderAt = 44;
inline constexpr std::size_t CoordinateNameAt = 4;
inline constexpr std::size_t CoordinateFirstAt = 20;
inline constexpr std::size_t CoordinateSecondAt = 36;
inline constexpr std::size_t CoordinateElevationAt = 52;
inline constexpr std::size_t CoordinateCodeAt = 68;
inline constexpr std::size_t NoteTextAt = 4;
inline constexpr std::size_t CodeContinuationAt = 4;

} // namespace rawbridge::dc
