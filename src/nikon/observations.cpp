// Stations, backsights and observations, offset observations included.
#include "nikon/nikon_reader.h"
#include "nikon/offset_comments.h"
#include "nikon/record_fields.h"
#include "nikon/values.h"
#include "util/text.h"
#include "writer/write_raw_data.h"

namespace rawbridge {

namespace {

// Both sides of the name test in CompleteBacksight pass through this cut: a 20-byte target left
// whole would not equal the 16 bytes that HandleStation stored for it.
RAWBRIDGE_FIELD_INLINE std::string_view NameField(RecordFields &fields)
{
    return TruncatedView(fields.Next(), 16);
}

} // namespace

// Fills the one Station object that is reused for every station record, then writes it. The fields
// are taken strictly in order, so each read moves the next one along, and a blank alternative name
// takes the plain name.
void NikonReader::HandleStation(std::string_view fields)
{
    RecordFields s(fields);
    Station.StationName = NameField(s);
    Station.StationAltName = NameField(s);
    if (Station.StationAltName.empty())
        Station.StationAltName = Station.StationName;
    Station.BacksightName = NameField(s);
    Station.BacksightAltName = NameField(s);
    if (Station.BacksightAltName.empty())
        Station.BacksightAltName = Station.BacksightName;
    Station.InstrumentHeight = s.NextNumber();
    Station.BacksightAzimuth = Angle(s.NextNumber());
    // The field holds a circle reading only in a V2 file. Otherwise the circle stays null and no
    // backsight record is written here; CompleteBacksight works the circle out and writes that
    // record.
    double circle = s.NextNumber();
    Station.BacksightCircle = IsV2File ? Angle(circle) : NullValue;

    std::string derivation = "TP";
    if (InResection) {
        // The station keeps the coordinates the resection gave it.
        derivation = "RS";
    } else {
        // Without this reset the station would be written with the coordinates of the station
        // before it.
        Station.East = NullValue;
        Station.North = NullValue;
        Station.Elevation = NullValue;
    }

    CurrentStation = Station.StationAltName;
    // This comes before the backsight record because the writer settles the name in
    // CurrentStation, which the later records of the station use.
    FWriter.WriteStationRecord(CurrentStation, "", derivation, Station.InstrumentHeight,
                               Station.East, Station.North, Station.Elevation);
    if (IsV2File)
        FWriter.WriteBacksightRecord(CurrentStation, Station.BacksightAltName, derivation,
                                     Station.BacksightCircle, Station.BacksightAzimuth);
}

// Settles the backsight circle from the line that follows the station, writes the backsight
// record, then passes the line on as an observation or a note. An empty rest gives the backsight
// record alone.
void NikonReader::CompleteBacksight(std::string_view code, std::string_view rest)
{
    double circle = NullValue;
    if (CircleIsAzimuth) {
        circle = Station.BacksightAzimuth;
    } else {
        RecordFields s(rest);
        const std::string_view target = NameField(s);
        // A station that named no backsight takes the point sighted here, so the comparison below
        // then holds.
        if (Station.BacksightName.empty())
            Station.BacksightName = target;
        if (Station.BacksightAltName.empty())
            Station.BacksightAltName = target;
        if (target == Station.BacksightName) {
            // Skips the slope distance, which stands between the name and the horizontal angle in
            // a face record without a target height.
            s.Next();
            double reading = s.NextNumber();
            if (reading != NullValue) {
                circle = Angle(reading);
                // A face two reading is half a circle off: in degrees 190 becomes 10, while 10
                // gives -170 and is brought back to 190.
                if (code == "F2") {
                    const double full = FullCircle(AngleUnit);
                    circle -= full / 2;
                    if (circle < 0)
                        circle += full;
                }
            }
        }
    }
    // The circle is still null when the line names another point or has no reading; it then counts
    // as 0, unless the circle is the azimuth.
    if (circle != NullValue)
        Station.BacksightCircle = circle;
    else
        Station.BacksightCircle = CircleIsAzimuth ? Station.BacksightAzimuth : 0.0;

    // The station name as the writer settled it ("STN1" for a blank one), as
    // on every other record of this station.
    FWriter.WriteBacksightRecord(CurrentStation, Station.BacksightAltName, "TP",
                                 Station.BacksightCircle, Station.BacksightAzimuth);

    if (rest.empty())
        return;
    if (CircleIsAzimuth) {
        FWriter.WriteNote(std::string(code) + "," + std::string(rest));
        return;
    }
    // Whatever point the line named, it is the observation of the backsight.
    const std::size_t comma = rest.find(',');
    // With the backsight "A7", the text "12,35.2,0.0" becomes "A7,35.2,0.0"; a text without a
    // comma leaves the name alone.
    std::string observation = Station.BacksightAltName;
    if (comma != std::string::npos)
        observation += rest.substr(comma);
    HandleObservation(observation, CurrentStation, code);
    SettleTime(); // its time is a view of observation
}

// Fills Obs, whose texts remain views of fields, for the two handlers below.
void NikonReader::ParseObservation(std::string_view fields, std::string_view code)
{
    // The record's own line is read ahead; another text (a backsight's) is
    // read here.
    const bool ownLine =
        FLine < FLines.size() && fields.data() == FieldsOfLine(FLines[FLine]).data();
    const ObservationFields *ahead = ownLine ? FAhead.Take(FLine) : nullptr;
    const ObservationFields read =
        ahead ? *ahead : ReadObservationFields(fields, code, {AngleUnit, AngleFactor, IsV2File});
    Obs.PointName = read.PointName;
    Obs.AltName = read.AltName;
    Obs.TargetHeight = read.TargetHeight;
    Obs.SlopeDistance = read.SlopeDistance;
    Obs.HorizontalAngle = read.HorizontalAngle;
    Obs.VerticalAngle = read.VerticalAngle;
    SetObservationTime(read.Time);
    Obs.Code = read.Code;

    // The azimuth comes from the station record, so it cannot be added when the fields are read
    // ahead. The sum may pass the full circle, as 350 + 20 = 370 degrees does, hence the
    // normalizing.
    if (IsFaceCode(code) && CircleIsAzimuth && Obs.HorizontalAngle != NullValue &&
        Station.BacksightAzimuth != NullValue)
        Obs.HorizontalAngle =
            NormalizeAngle(Obs.HorizontalAngle + Station.BacksightAzimuth, AngleUnit);
}

void NikonReader::HandleObservation(std::string_view fields, const std::string &station,
                                    std::string_view code)
{
    ParseObservation(fields, code);
    // Must follow ParseObservation, which sets the time the stamp is made from. The reference is
    // to a buffer that the next Stamp call reuses.
    const std::string &stamp = Stamp();
    FWriter.WriteTargetHeight(Obs.TargetHeight);
    // A CP record goes out under its second name, which is the point name when that field is
    // blank.
    const std::string_view name = code == "CP" ? Obs.AltName : Obs.PointName;
    const char face = FaceFromVerticalAngle(AngleUnit, ZenithZero, Obs.VerticalAngle);
    FWriter.WriteObservation(station, name, Obs.Code, Obs.SlopeDistance, Obs.VerticalAngle,
                             Obs.HorizontalAngle, face, stamp);
}

// Works as HandleObservation does, but joins the record with its two comment lines. The offsets
// are returned in either case, and Written tells the caller whether the writer already has them.
OffsetReading NikonReader::HandleOffsetObservation(std::string_view fields,
                                                   std::string_view measureLine,
                                                   std::string_view offsetLine,
                                                   const std::string &station,
                                                   std::string_view code)
{
    ParseObservation(fields, code);
    const std::string &stamp = Stamp();
    FWriter.WriteTargetHeight(Obs.TargetHeight);
    const char face = FaceFromVerticalAngle(AngleUnit, ZenithZero, Obs.VerticalAngle);

    const OffsetMeasurement measure = ParseOffsetMeasurement(measureLine);
    // The signs are already applied: "LEFT=1.2 OUT=0.5 DOWN=0.3" gives Right -1.2, Out 0.5 and Up
    // -0.3.
    const Offsets offsets = ParseOffsets(offsetLine);
    OffsetReading reading;
    reading.Right = offsets.Right;
    reading.Out = offsets.Out;
    reading.Up = offsets.Up;

    const std::string_view name = code == "CP" ? Obs.AltName : Obs.PointName;
    // The measurement counts only if it names this very point; otherwise the record is written as
    // a plain observation. Its angles are still raw and go through Angle here, while those in Obs
    // were converted when read.
    if (measure.Name == name) {
        FWriter.WriteOffsetObservation(
            station, name, Obs.Code, Obs.SlopeDistance, Obs.VerticalAngle, Obs.HorizontalAngle,
            face, stamp, measure.SlopeDistance, Angle(measure.VerticalAngle),
            Angle(measure.HorizontalAngle), reading.Right, reading.Out, reading.Up);
        reading.Written = true;
    } else {
        FWriter.WriteObservation(station, name, Obs.Code, Obs.SlopeDistance, Obs.VerticalAngle,
                                 Obs.HorizontalAngle, face, stamp);
    }
    return reading;
}

} // namespace rawbridge
