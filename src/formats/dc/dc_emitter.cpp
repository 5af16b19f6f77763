#include "formats/dc/dc_emitter.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "formats/dc/dc_records.h"
#include "platform/clock.h"
#include "util/date_text.h"
#include "util/line_buffer.h"
#include "util/line_sink.h"
#include "util/number.h"
#include "util/recent_texts.h"
#include "util/text.h"

namespace rawbridge {

namespace {

std::string Blanks(int count)
{
    return std::string(static_cast<std::size_t>(count), ' ');
}

// Absent, or not writable (not finite), counts as no value.
bool Present(double value)
{
    return value != NullValue && std::isfinite(value);
}

// The header's unit digit: the first character of the code plus one.
char UnitDigit(int unit)
{
    return std::to_string(static_cast<long long>(unit) + 1)[0];
}

// The serial as the record holds it: a number keeps its own text, with
// leading zeros up to 10 characters; anything else is all zeros.
std::string SerialField(std::string_view serialNumber)
{
    std::string serial = TrimSpaces(serialNumber);
    if (!ParseInt32(serial))
        return std::string(dc::NoSerial);
    return TruncateMbcs(ZeroPad(serial, dc::SerialWidth), dc::FieldWidth);
}

class DcEmitter : public RecordEmitter {
public:
    DcEmitter(const WriterState &state, LineSink &lines) : FState(state), FLines(lines) {}

    void HeaderRecord(std::string_view dateTime, int angleUnit, int distanceUnit, int pressureUnit,
                      int temperatureUnit, bool northEastOrder, bool headerFlag) override
    {
        std::string stamp(dateTime);
        if (Trim(stamp).empty())
            stamp = TruncateMbcs(ShortDateTimeOf(platform::Now()), dc::FieldWidth);
        std::string line = std::string(dc::HeaderLead) + PadRight(stamp, dc::FieldWidth);
        line += UnitDigit(angleUnit);
        line += UnitDigit(distanceUnit);
        line += UnitDigit(pressureUnit);
        line += UnitDigit(temperatureUnit);
        line += northEastOrder ? dc::NorthFirst : dc::EastFirst;
        line += headerFlag ? '1' : '2';
        Write(line);
    }

    void JobRecord(std::string_view jobName, bool atmosCorrection, bool curvRefCorrection,
                   bool jobFlag3, std::string_view) override
    {
        std::string line = std::string(dc::JobLead) + PadRight(jobName, dc::FieldWidth) +
                           std::string(dc::JobFixedFlags);
        line += atmosCorrection ? '2' : '1';
        line += curvRefCorrection ? '2' : '1';
        line += dc::JobFixedColumn25;
        line += jobFlag3 ? '2' : '1';
        Write(line);
        WriteFixedJobLines();
    }

    void ScaleFactor(double scale) override { WriteScaleRecord(scale, 12); }

    void InstrumentRecord(std::string_view name, std::string_view serial,
                          std::string_view softwareVersion, double auxDistance, double, double,
                          double refractiveIndex, double carrierWavelength) override
    {
        Begin(dc::InstrumentLead);
        FLine.AddPadRight(name, dc::FieldWidth);
        FLine.Add(SerialField(serial));
        FLine.AddPadLeft(softwareVersion, dc::FieldWidth);
        FLine.Add(dc::InstrumentKind);
        AddNumber(auxDistance, 3);
        AddNumber(refractiveIndex, 3);
        AddNumber(carrierWavelength, 3);
        FLine.AddPadLeft(dc::InstrumentAngleConstant, dc::FieldWidth);
        FLine.AddPadLeft(dc::InstrumentAngleConstant, dc::FieldWidth);
        WriteLine();
    }

    // The same height and prism values make the same line.
    void TargetRecord(double height) override
    {
        const RecentTexts<3>::Key key{height, FState.PrismConstant, FState.PrismOffset};
        if (const std::string *line = FTargetLines.Find(key)) {
            FLines.WriteOutputLine(*line);
            return;
        }
        Begin(dc::TargetLead);
        AddNumber(height, 3);
        AddFixed(FState.PrismConstant, 1);
        AddFixed(FState.PrismOffset, 3);
        FTargetLines.Keep(key, FLine.View());
        WriteLine();
    }

    void AtmosphereRecord(double pressure, double temperature) override
    {
        Begin(dc::AtmosphereLead);
        AddNumber(pressure, 2);
        AddNumber(temperature, 1);
        FLine.Add(dc::RefractionCoefficient);
        AddBlanks(dc::FieldWidth);
        WriteLine();
    }

    void Note(std::string_view text) override
    {
        Begin(dc::NoteLead);
        FLine.AddPadRight(text, dc::NoteWidth);
        WriteLine();
    }

    void StationRecord(std::string_view stationName, std::string_view code,
                       std::string_view derivation, double instrumentHeight, double east,
                       double north, double elevation) override
    {
        if (Present(east) && Present(north)) {
            WriteCoordinate(stationName, code, derivation, east, north, elevation);
            WriteCodeContinuation(code);
        }
        Begin(dc::StationType);
        FLine.Add(derivation);
        AddName(stationName);
        AddNumber(instrumentHeight, 3);
        FLine.AddPadLeft(dc::StationScale, dc::FieldWidth);
        FLine.Add(dc::StationTail);
        WriteLine();
        // Repeated after the station record too: it follows the record whose
        // code it completes.
        WriteCodeContinuation(code);
    }

    void PointRecord(const PointValues &point) override
    {
        WriteCoordinate(point.Name, point.Code, point.Derivation, point.East, point.North,
                        point.Elevation);
        WriteCodeContinuation(point.Code);
    }

    void PointRecordWithErrors(const PointValues &point, double, double, double) override
    {
        PointRecord(point);
    }

    void BacksightRecord(std::string_view stationName, std::string_view backsightName,
                         std::string_view derivation, double horizontalCircle,
                         double azimuth) override
    {
        Begin(dc::BacksightType);
        FLine.Add(derivation);
        AddName(stationName);
        AddName(backsightName);
        AddNumber(azimuth, 5);
        AddNumber(horizontalCircle, 5);
        AddBlanks(dc::FieldWidth);
        WriteLine();
    }

    void Observation(const ObservationValues &obs) override
    {
        // A distance under a hundredth of a millimetre is no measurement.
        double distance = obs.SlopeDistance < 0.00001 ? NullValue : obs.SlopeDistance;
        Begin(dc::ObservationLead);
        FLine.Add(obs.Face);
        AddName(obs.StationName);
        AddName(obs.PointName);
        AddNumber(distance, 3);
        AddNumber(obs.VerticalAngle, 5);
        AddNumber(obs.HorizontalAngle, 5);
        AddCode(obs.Code);
        FLine.Add(dc::ObservationTail);
        AddBlanks(dc::ObservationTailBlanks);
        WriteLine();
        WriteCodeContinuation(obs.Code);
    }

    void StakeoutObservation(const ObservationValues &obs, const StakeoutValues &stakeout) override
    {
        Observation(obs);
        Begin(dc::StakeoutDesignLead);
        AddName(stakeout.DesignName);
        FLine.Add(dc::StakeoutDesignTail);
        WriteLine();
        Begin(dc::StakeoutDeltasLead);
        AddNumber(stakeout.DeltaNorth, 3);
        AddNumber(stakeout.DeltaEast, 3);
        AddNumber(stakeout.DeltaElevation, 3);
        WriteLine();
    }

    // The offsets have no DC record: the observation alone is written.
    void OffsetObservation(const ObservationValues &obs, const OffsetValues &) override
    {
        Observation(obs);
    }

    void Residual(const ResectionResidual &r) override
    {
        Begin(dc::ResidualLead);
        AddName(r.PointName);
        FLine.Add(std::to_string(r.ResidualKind));
        AddNumber(r.DeltaNorth, 10);
        AddNumber(r.DeltaEast, 10);
        AddNumber(r.DeltaElevation, 10);
        AddNumber(r.HorizontalCircleResidual, 10);
        AddNumber(r.VerticalCircleResidual, 10);
        AddNumber(r.SlopeDistanceResidual, 10);
        WriteLine();
    }

private:
    void Write(const std::string &line) { FLines.WriteOutputLine(line); }

    // The records written most are built in one line buffer that every
    // record reuses.
    void Begin(std::string_view lead) { FLine.Assign(lead); }
    void WriteLine() { FLines.WriteOutputLine(FLine.View()); }
    void AddBlanks(int count) { FLine.AddBlanks(static_cast<std::size_t>(count)); }
    void AddName(std::string_view name) { FLine.AddPadLeft(name, dc::FieldWidth); }
    void AddCode(std::string_view code) { FLine.AddPadRight(code, dc::FieldWidth); }
    // The number text (plain ASCII) cut or filled to its field; a value that
    // cannot be written leaves the field blank.
    void AddFixed(double value, int decimals)
    {
        const std::size_t at = FLine.Size();
        FLine.AddFixed(value, decimals);
        FLine.CutOrFill(at, dc::FieldWidth);
    }
    // A number field: left-justified, cut to 16; blank when absent.
    void AddNumber(double value, int decimals)
    {
        if (value == NullValue)
            AddBlanks(dc::FieldWidth);
        else
            AddFixed(value, decimals);
    }

    void WriteScaleRecord(double scale, int decimals)
    {
        Begin(dc::ScaleLead);
        AddBlanks(dc::ScaleLeadBlanks);
        AddFixed(scale, decimals);
        AddBlanks(dc::ScaleTailBlanks);
        WriteLine();
    }

    void WriteFixedJobLines()
    {
        Write(std::string(dc::FixedLine1));
        Write(std::string(dc::FixedLine2Lead) + Blanks(dc::FixedLine2Blanks));
        Write(std::string(dc::FixedLine3Lead) + Blanks(dc::FixedLine3Blanks));
        WriteScaleRecord(1.0, 10);
        Write(std::string(dc::FixedLine5Lead) + Blanks(dc::FixedLine5Blanks));
        Write(std::string(dc::FixedLine6Lead) + Blanks(dc::FixedLine6Blanks));
        Write(std::string(dc::FixedLine7Lead) + Blanks(dc::FixedLine7Blanks));
    }

    // The two horizontal coordinates in the job's order, north first when the
    // header said so.
    void WriteCoordinate(std::string_view name, std::string_view code, std::string_view derivation,
                         double east, double north, double elevation)
    {
        double first = FState.NorthEastOrder ? north : east;
        double second = FState.NorthEastOrder ? east : north;
        Begin(dc::CoordinateType);
        FLine.Add(derivation);
        AddName(name);
        AddNumber(first, 3);
        AddNumber(second, 3);
        AddNumber(elevation, 3);
        AddCode(code);
        FLine.Add(dc::CoordinateTail);
        WriteLine();
    }

    // A code longer than its 16-character field follows in full.
    void WriteCodeContinuation(std::string_view code)
    {
        if (code.size() > static_cast<std::size_t>(dc::FieldWidth)) {
            Begin(dc::CodeContinuationLead);
            FLine.AddPadRight(code, dc::CodeContinuationWidth);
            WriteLine();
        }
    }

    const WriterState &FState;
    LineSink &FLines;
    LineBuffer FLine;
    RecentTexts<3> FTargetLines;
};

} // namespace

std::unique_ptr<RecordEmitter> MakeDcEmitter(const WriterState &state, LineSink &lines)
{
    return std::make_unique<DcEmitter>(state, lines);
}

} // namespace rawbridge
