// Resection blocks: the start comment writes the resected station and its
// backsight at once (looking ahead to the RE record for the names and to the
// next ST record for the instrument height); residual comments become
// residual entries of the writer.
#include <cmath>
#include <string>

#include "nikon/comment_items.h"
#include "nikon/nikon_reader.h"
#include "nikon/values.h"
#include "util/number.h"
#include "util/text.h"
#include "writer/write_raw_data.h"

namespace rawbridge {

namespace {

// Field `index` (from 1) of a record line; a missing field reads as empty.
std::string_view FieldOf(std::string_view line, int index)
{
    std::string_view rest = SafeSub(line, 3);
    std::string_view field;
    for (int i = 1; i <= index; ++i)
        field = NextField(rest, ',');
    return field;
}

} // namespace

bool NikonReader::StartResection(std::string &currentStation, std::size_t &next)
{
    // The RE record ahead closes the block; another start before it means
    // this one has no station (the loop starts the resection again when it
    // reaches that comment).
    const LineIndex::ResectionBlock block = FIndex.ResectionAhead(next);
    if (block.Record == LineIndex::None)
        return false;
    const std::size_t i = block.Record;
    // The first observed point is the backsight; its circle reading is the
    // third field in older files, the fourth in version 2.00.
    std::string bsName;
    double bsCircle = NullValue;
    if (const std::size_t face = block.FirstObservation; face != LineIndex::None) {
        bsName = TruncateMbcs(FieldOf(FLines[face], 1), 16);
        bsCircle = Angle(NumberOrNull(FieldOf(FLines[face], IsV2File ? 4 : 3)));
    }

    std::string name1 = TruncateMbcs(FieldOf(FLines[i], 1), 16);
    std::string name2 = TruncateMbcs(FieldOf(FLines[i], 2), 16);
    if (name2.empty())
        name2 = name1;

    Station = StationRecord();
    Station.StationName = name1;
    Station.StationAltName = name2;
    Station.BacksightName = bsName;
    Station.BacksightAltName = bsName;
    Station.BacksightCircle = bsCircle;
    currentStation = name2;
    Station.InstrumentHeight = FindStationHeight(i, name1, name2);

    // The coordinates are still unknown here: the RE record gives them when
    // the loop reaches it.
    FWriter.WriteStationRecord(currentStation, "", "RS", Station.InstrumentHeight, Station.East,
                               Station.North, Station.Elevation);
    FWriter.WriteBacksightRecord(currentStation, Station.BacksightName, "RS",
                                 Station.BacksightCircle, Station.BacksightAzimuth);
    return true;
}

double NikonReader::FindStationHeight(std::size_t from, const std::string & /*name1*/,
                                      const std::string &name2) const
{
    // Only the first ST record after the RE record can be the resected
    // station set up again; it gives the height when it names that station.
    const std::size_t i = FIndex.StationAfter(from);
    if (i == LineIndex::None)
        return NullValue;
    std::string_view rest = SafeSub(FLines[i], 3);
    std::string s1 = TruncateMbcs(NextField(rest, ','), 16);
    std::string s2 = TruncateMbcs(NextField(rest, ','), 16);
    if (s2.empty())
        s2 = s1;
    if (UpperStr(Trim(s2)) != UpperStr(Trim(name2)))
        return NullValue;
    NextField(rest, ',');
    NextField(rest, ',');
    return NumberOrNull(NextField(rest, ','));
}

void NikonReader::HandleResiduals(std::string_view text, int n, std::size_t commentIndex)
{
    if (ContainsUpper(text, "DHA=") && ContainsUpper(text, "DVD=") && ContainsUpper(text, "DHD=")) {
        // Point form: "P1: DHA=0.0012 DVD=0.004 DHD=-0.003". Each label is
        // looked for after the one before it.
        std::size_t colon = text.find(':');
        std::string name =
            TruncateMbcs(TrimSpaces(colon == std::string::npos ? "" : text.substr(0, colon)), 16);
        double values[3] = {NullValue, NullValue, NullValue};
        const char *const labels[3] = {"DHA=", "DVD=", "DHD="};
        std::size_t from = 0;
        for (int k = 0; k < 3; ++k) {
            const std::size_t at = FindUpper(text.substr(from), labels[k]);
            if (at == std::string::npos)
                continue;
            from += at + 4;
            values[k] = NumberOrNull(ItemAt(text, from));
        }
        double dHA = values[0], dVD = values[1], dHD = values[2];

        // The vertical and slope residuals come as distances; they are
        // turned into an angle and a slope distance over the horizontal
        // distance from the station to the point. That distance is only
        // worked out along with a readable vertical residual.
        double north = NullValue, east = NullValue, elevation = NullValue;
        double hd = NullValue;
        if (dVD != NullValue && FindPointCoordinates(name, north, east, elevation) &&
            Station.North != NullValue && Station.East != NullValue)
            hd = std::sqrt((north - Station.North) * (north - Station.North) +
                           (east - Station.East) * (east - Station.East));
        double resVA = NullValue, resSD = NullValue;
        if (hd != NullValue && hd > 0)
            resVA = std::atan(dVD / hd) * HalfCircle(AngleUnit) / Pi;
        if (dHD != NullValue && elevation != NullValue && Station.Elevation != NullValue &&
            hd != NullValue && hd > 0)
            resSD = std::fabs(dHD / std::cos(std::atan((elevation - Station.Elevation) / hd)));
        FWriter.AddResectionResidual(name, NullValue, NullValue, NullValue, dHA, resVA, resSD);
        return;
    }

    // Labelled form: "HA=0.0005 VA=-0.0010 SD=0.002" for the n-th
    // observation of the resection.
    double values[3] = {NullValue, NullValue, NullValue};
    const char *const labels[3] = {"HA=", "VA=", "SD="};
    for (int k = 0; k < 3; ++k) {
        if (!ContainsUpper(text, labels[k]))
            return;
        values[k] = NumberOrNull(Trim(ItemAfterLabel(text, text, labels[k])));
    }

    // The n-th face observation after the nearest start comment above, when
    // it comes before this comment.
    const std::size_t i = FIndex.ResidualObservation(commentIndex, n);
    if (i == LineIndex::None)
        return;
    std::string name = TruncateMbcs(FieldOf(FLines[i], 1), 16);
    // The residuals go on as the instrument wrote them, without conversion.
    FWriter.AddResectionResidual(name, NullValue, NullValue, NullValue, values[0], values[1],
                                 values[2]);
}

bool NikonReader::FindPointCoordinates(const std::string &name, double &north, double &east,
                                       double &elevation) const
{
    const std::size_t i = FIndex.FirstCoordinateRecord(TruncatedView(name, 16));
    if (i == LineIndex::None)
        return false;
    // Read as the coordinate record itself is read.
    const std::string_view line = FLines[i];
    double first = NumberOrNull(FieldOf(line, 3));
    double second = NumberOrNull(FieldOf(line, 4));
    north = CoordOrderENZ ? second : first;
    east = CoordOrderENZ ? first : second;
    if (north == NullValue || east == NullValue)
        return false;
    elevation = NumberOrNull(FieldOf(line, 5));
    return true;
}

} // namespace rawbridge
