// The fixed texts of DC records: record types with their codes, and the
// constant fields that other programs expect exactly as they are.
#pragma once

#include <string_view>

namespace rawbridge::dc {

inline constexpr std::string_view HeaderLead = "00NMTH V10-70       0000";
inline constexpr std::string_view JobLead = "10NM";
inline constexpr std::string_view JobFixedFlags = "12";
inline constexpr std::string_view ScaleLead = "64TM>";
inline constexpr std::string_view InstrumentLead = "E4NM";
inline constexpr std::string_view InstrumentKind = "3";
inline constexpr std::string_view InstrumentAngleConstant = "0.00000";
inline constexpr std::string_view NoSerial = "0000000000";
inline constexpr std::string_view TargetLead = "77NM";
inline constexpr std::string_view AtmosphereLead = "D2NM";
inline constexpr std::string_view RefractionCoefficient = "0.14200000000000";
inline constexpr std::string_view NoteLead = "13NM";
inline constexpr std::string_view CoordinateType = "69";
inline constexpr std::string_view CoordinateTail = "11";
inline constexpr std::string_view CodeContinuationLead = "B6NM";
inline constexpr std::string_view StationType = "E0";
inline constexpr std::string_view StationScale = "1.0000000";
inline constexpr std::string_view StationTail = "1";
inline constexpr std::string_view BacksightType = "E1";
inline constexpr std::string_view ObservationLead = "D9F";
inline constexpr std::string_view ObservationTail = "1";
inline constexpr std::string_view StakeoutDesignLead = "A0SO";
inline constexpr std::string_view StakeoutDesignTail = "1";
inline constexpr std::string_view StakeoutDeltasLead = "A5SO";
inline constexpr std::string_view ResidualLead = "B2RS";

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

inline constexpr int FieldWidth = 16;
inline constexpr int NoteWidth = 60;
inline constexpr int CodeContinuationWidth = 100;

} // namespace rawbridge::dc
