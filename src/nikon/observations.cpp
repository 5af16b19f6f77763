// Stations, backsights and observations.
#include "nikon/nikon_reader.h"

namespace rawbridge {

void NikonReader::HandleStation(const std::string &) {}

void NikonReader::CompleteBacksight(const std::string &, const std::string &) {}

void NikonReader::ParseObservation(const std::string &, const std::string &) {}

void NikonReader::HandleObservation(const std::string &, const std::string &, const std::string &)
{
}

OffsetReading NikonReader::HandleOffsetObservation(const std::string &, const std::string &,
                                                   const std::string &, const std::string &,
                                                   const std::string &)
{
    return {};
}

} // namespace rawbridge
