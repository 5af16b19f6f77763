// Weak placeholders for the writer operations until the writer lands; the
// real definitions take precedence at link time.
#include "writer/write_raw_data.h"

// A weak definition gives way to an ordinary one of the same symbol without a duplicate-definition
// error, so each placeholder below has to carry the mark. A linker does not normally pull a member
// out of a static archive just to replace a weak definition, so the object with the real one must
// be linked in anyway.
#define RAWBRIDGE_PENDING __attribute__((weak))

namespace rawbridge {

// Parameter types are part of the linked symbol: a real definition replaces its placeholder only
// when the types match exactly.
RAWBRIDGE_PENDING void TWriteRawData::WriteHeaderRecord(std::string_view, int, int, int, int, bool,
                                                        bool)
{
}
RAWBRIDGE_PENDING void TWriteRawData::WriteJobRecord(std::string_view, bool, bool, bool,
                                                     std::string_view)
{
}
RAWBRIDGE_PENDING void TWriteRawData::WriteScaleFactor(double) {}
RAWBRIDGE_PENDING void TWriteRawData::WriteInstrumentRecord(std::string_view, std::string_view,
                                                            std::string_view, std::string_view,
                                                            std::string_view, double, double,
                                                            double, double, double)
{
}
// HandleStakeout calls this before the observation itself, whose parameters carry no target
// height.
RAWBRIDGE_PENDING void TWriteRawData::WriteTargetHeight(double) {}
RAWBRIDGE_PENDING void TWriteRawData::SetPrismConstants(double, double) {}
// The name is passed by non-const reference because the caller goes on with the result:
// StartResection hands the same string to WriteBacksightRecord next, so both records name one
// station.
RAWBRIDGE_PENDING void TWriteRawData::WriteStationRecord(std::string &stationName, std::string_view,
                                                         std::string_view, double, double, double,
                                                         double)
{
    // An empty name and one of blanks only both give npos: "" and "   " become "STN1", while " A"
    // stays as it is, leading blank included.
    if (stationName.find_first_not_of(' ') == std::string::npos)
        stationName = "STN1";
}
RAWBRIDGE_PENDING void TWriteRawData::WriteNote(std::string_view) {}
// HandleStakeout passes slope distance, vertical angle, then horizontal angle. All three are
// doubles, so swapped angles would still compile.
RAWBRIDGE_PENDING void TWriteRawData::WriteObservation(std::string_view, std::string_view,
                                                       std::string_view, double, double, double,
                                                       char, std::string_view)
{
}
// HandleStakeout uses this form only while deltas are pending, and WriteObservation otherwise. The
// second group holds the design point name, the north, east and elevation deltas with their signs
// already reversed, and the comment text.
RAWBRIDGE_PENDING void TWriteRawData::WriteStakeoutObservation(std::string_view, std::string_view,
                                                               std::string_view, double, double,
                                                               double, char, std::string_view,
                                                               std::string_view, double, double,
                                                               double, std::string_view)
{
}
RAWBRIDGE_PENDING void TWriteRawData::WriteOffsetObservation(std::string_view, std::string_view,
                                                             std::string_view, double, double,
                                                             double, char, std::string_view, double,
                                                             double, double, double, double, double)
{
}
RAWBRIDGE_PENDING void TWriteRawData::WritePointRecord(std::string_view, std::string_view,
                                                       std::string_view, double, double, double)
{
}
RAWBRIDGE_PENDING void TWriteRawData::WritePointRecordWithErrors(std::string_view, std::string_view,
                                                                 std::string_view, double, double,
                                                                 double, double, double, double)
{
}
RAWBRIDGE_PENDING void TWriteRawData::WriteBacksightRecord(std::string_view, std::string_view,
                                                           std::string_view, double, double)
{
}
RAWBRIDGE_PENDING void TWriteRawData::WriteAtmosphereRecord(double, double) {}
// HandleResiduals passes NullValue for the first three numbers and puts the horizontal, vertical
// and distance residuals in the last three.
RAWBRIDGE_PENDING void TWriteRawData::AddResectionResidual(std::string_view, double, double, double,
                                                           double, double, double)
{
}
RAWBRIDGE_PENDING void TWriteRawData::WriteResectionResiduals(bool) {}
RAWBRIDGE_PENDING void TWriteRawData::SetFieldLedgerTimeStamp(std::string_view) {}

} // namespace rawbridge
