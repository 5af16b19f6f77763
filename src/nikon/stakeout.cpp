// Stakeout observations (SO) and the "SO DELTAS" comment that the instrument
// writes before the SO record it belongs to.
#include <string>

#include "nikon/comment_items.h"
#include "nikon/nikon_reader.h"
#include "nikon/record_fields.h"
#include "nikon/values.h"
#include "util/number.h"
#include "util/text.h"
#include "writer/write_raw_data.h"

namespace rawbridge {

namespace {

// The instrument writes its deltas the other way round from the ones the
// output records carry.
double Reversed(double delta)
{
    return delta == NullValue ? delta : -delta;
}

} // namespace

void NikonReader::HandleStakeout(std::string_view fields, const std::string &station)
{
    RecordFields rest(fields);
    Obs.PointName = TruncatedView(rest.Next(), 16);
    // The design name goes into the code whole; only names are cut to 16.
    std::string_view design = rest.Next();
    Obs.TargetHeight = rest.NextNumber();
    Obs.SlopeDistance = rest.NextNumber();
    // The stakeout circle reading is never turned by the backsight azimuth.
    Obs.HorizontalAngle = rest.NextAngle(AngleUnit, AngleFactor);
    Obs.VerticalAngle = rest.NextAngle(AngleUnit, AngleFactor);
    SetObservationTime(rest.Next());
    std::string_view code = rest.Next();
    if (code.empty()) {
        Obs.Code = design;
    } else {
        FCode.assign(design);
        FCode += ':';
        FCode += code;
        Obs.Code = FCode;
    }

    FWriter.WriteTargetHeight(Obs.TargetHeight);
    const std::string &stamp = Stamp();
    char face = FaceFromVerticalAngle(AngleUnit, ZenithZero, Obs.VerticalAngle);
    if (StakeoutDeltasPending) {
        FWriter.WriteStakeoutObservation(station, Obs.PointName, Obs.Code, Obs.SlopeDistance,
                                         Obs.VerticalAngle, Obs.HorizontalAngle, face, stamp,
                                         Deltas.PointName, Deltas.DeltaNorth, Deltas.DeltaEast,
                                         Deltas.DeltaElevation, Deltas.Text);
        StakeoutDeltasPending = false;
    } else {
        FWriter.WriteObservation(station, Obs.PointName, Obs.Code, Obs.SlopeDistance,
                                 Obs.VerticalAngle, Obs.HorizontalAngle, face, stamp);
    }
}

void NikonReader::HandleStakeoutDeltas(std::string_view text)
{
    Deltas = StakeOutDeltasRecord();
    Deltas.Text = text;
    // The label is found without regard to case; the design name keeps the
    // case it was typed in. Blanks after any label are passed over.
    const std::size_t point = FindUpper(text, "PT:");
    if (point != std::string_view::npos)
        Deltas.PointName = TruncatedView(ItemAt(text, point + 3), 16);
    // The delta labels are matched exactly as the instrument writes them.
    Deltas.DeltaNorth = Reversed(NumberOrNull(ItemAfterLabel(text, text, "N:")));
    Deltas.DeltaEast = Reversed(NumberOrNull(ItemAfterLabel(text, text, "E:")));
    Deltas.DeltaElevation = Reversed(NumberOrNull(ItemAfterLabel(text, text, "Z:")));
    // The deltas wait for the next SO record, however far away it is.
    StakeoutDeltasPending = true;
}

} // namespace rawbridge
