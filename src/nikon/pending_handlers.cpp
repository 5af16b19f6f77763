// Placeholders for the coordinate, stakeout, atmosphere and resection
// handlers until they land.
#include "nikon/nikon_reader.h"

namespace rawbridge {

void NikonReader::HandleCoordinate(const std::string &, const std::string &, std::size_t) {}

// False leaves the three outputs untouched, so they may be read only after true.
bool NikonReader::FindStdDevOfCoords(std::size_t, double &, double &, double &) const
{
    return false;
}

void NikonReader::HandleStakeout(const std::string &, const std::string &) {}

void NikonReader::HandleStakeoutDeltas(const std::string &) {}

// The record loop writes the comment as a note unless this returns true.
bool NikonReader::HandleAtmosphereComment(const std::string &)
{
    return false;
}

// On false the loop leaves InResection, PendingResectionLine and ResidualCount as they were.
bool NikonReader::StartResection(std::string &, std::size_t &)
{
    return false;
}

// NullValue, not 0, marks an unknown height.
double NikonReader::FindStationHeight(std::size_t, const std::string &, const std::string &) const
{
    return NullValue;
}

void NikonReader::HandleResiduals(const std::string &, int, std::size_t) {}

bool NikonReader::FindPointCoordinates(const std::string &, double &, double &, double &) const
{
    return false;
}

} // namespace rawbridge
