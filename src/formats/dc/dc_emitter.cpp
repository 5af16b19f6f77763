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

// The header's unit digit: the unit's code plus one.
template <typename Unit> char UnitDigit(Unit unit)
{
    return static_cast<char>('1' + CodeOf(unit));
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
    explicit DcEmitter(LineSink &lines) : FLines(lines) {}

    void HeaderRecord(const HeaderValues &h) override
    {
        std::string stamp(h.DateTime);
        if (Trim(stamp).empty())
            stamp = TruncateMbcs(ShortDateTimeOf(platform::Now()), dc::FieldWidth);
        std::string line = std::string(dc::HeaderLead) + PadRight(stamp, dc::FieldWidth);
        line += UnitDigit(h.Units.Angle);
        line += UnitDigit(h.Units.Distance);
        line += UnitDigit(h.Units.Pressure);
        line += UnitDigit(h.Units.Temperature);
        line += h.NorthEastOrder ? dc::NorthFirst : dc::EastFirst;
        line += h.HeaderFlag ? '1' : '2';
        Write(line);
        FNorthEastOrder = h.NorthEastOrder;
    }

    void JobRecord(const JobValues &job) override
    {
        std::string line = std::string(dc::JobLead) + PadRight(job.JobName, dc::FieldWidth) +
                           std::string(dc::JobFixedFlags);
        line += job.AtmosCorrection ? '2' : '1';
        line += job.CurvRefCorrection ? '2' : '1';
        line += dc::JobFixedColumn25;
        line += job.JobFlag3 ? '2' : '1';
        Write(line);
        WriteFixedJobLines();
    }

    void ScaleFactor(const ScaleValues &s) override { WriteScaleRecord(s.Scale, 12); }

    void InstrumentRecord(const InstrumentValues &i) override
    {
        Begin(dc::InstrumentLead);
        FLine.AddPadRight(i.Name, dc::FieldWidth);
        FLine.Add(SerialField(i.Serial));
        FLine.AddPadLeft(i.SoftwareVersion, dc::FieldWidth);
        FLine.Add(dc::InstrumentKind);
        AddNumber(i.AuxDistance, 3);
        AddNumber(i.RefractiveIndex, 3);
        AddNumber(i.CarrierWavelength, 3);
        FLine.AddPadLeft(dc::InstrumentAngleConstant, dc::FieldWidth);
        FLine.AddPadLeft(dc::InstrumentAngleConstant, dc::FieldWidth);
        WriteLine();
    }

    // The same height and prism values make the same line.
    void TargetRecord(const TargetValues &t) override
    {
        const RecentTexts<3>::Key key{t.Height, t.PrismConstant, t.PrismOffset};
        if (const std::string *line = FTargetLines.Find(key)) {
            FLines.WriteOutputLine(*line);
            return;
        }
        Begin(dc::TargetLead);
        AddNumber(t.Height, 3);
        AddFixed(t.PrismConstant, 1);
        AddFixed(t.PrismOffset, 3);
        FTargetLines.Keep(key, FLine.View());
        WriteLine();
    }

    // A DC file states a new prism constant at once, with the height in
    // force (blank when no height was written yet).
    void PrismConstants(const PrismValues &p) override
    {
        if (p.ConstantChanged)
            TargetRecord(p.Target);
    }

    void AtmosphereRecord(const AtmosphereValues &a) override
    {
        Begin(dc::AtmosphereLead);
        AddNumber(a.Pressure, 2);
        AddNumber(a.Temperature, 1);
        FLine.Add(dc::RefractionCoefficient);
        AddBlanks(dc::FieldWidth);
        WriteLine();
    }

    void Note(const NoteValues &note) override
    {
        Begin(dc::NoteLead);
        FLine.AddPadRight(note.Text, dc::NoteWidth);
        WriteLine();
    }

    void StationRecord(const StationValues &s) override
    {
        if (Present(s.East) && Present(s.North)) {
            WriteCoordinate(s.Name, s.Code, s.Derivation, s.East, s.North, s.Elevation);
            WriteCodeContinuation(s.Code);
        }
        Begin(dc::StationType);
        FLine.Add(s.Derivation);
        AddName(s.Name);
        AddNumber(s.InstrumentHeight, 3);
        FLine.AddPadLeft(dc::StationScale, dc::FieldWidth);
        FLine.Add(dc::StationTail);
        WriteLine();
        // Repeated after the station record too: it follows the record whose
        // code it completes.
        WriteCodeContinuation(s.Code);
    }

    // The standard errors of a resected point have no DC field.
    void PointRecord(const PointValues &point) override
    {
        WriteCoordinate(point.Name, point.Code, point.Derivation, point.East, point.North,
                        point.Elevation);
        WriteCodeContinuation(point.Code);
    }

    void BacksightRecord(const BacksightValues &b) override
    {
        Begin(dc::BacksightType);
        FLine.Add(b.Derivation);
        AddName(b.StationName);
        AddName(b.BacksightName);
        AddNumber(b.Azimuth, 5);
        AddNumber(b.HorizontalCircle, 5);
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

    void StakeoutObservation(const StakeoutValues &stakeout) override
    {
        Observation(stakeout.Observation);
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
    void OffsetObservation(const OffsetObservationValues &offset) override
    {
        Observation(offset.Observation);
    }

    void StationResiduals(const ResidualsValues &residuals) override
    {
        for (const ResectionResidual &r : residuals.Residuals)
            WriteResidual(r);
    }

private:
    void WriteResidual(const ResectionResidual &r)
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
        double first = FNorthEastOrder ? north : east;
        double second = FNorthEastOrder ? east : north;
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

    LineSink &FLines;
    bool FNorthEastOrder = false; // the header's coordinate order
    LineBuffer FLine;
    RecentTexts<3> FTargetLines;
};

} // namespace

std::unique_ptr<RecordEmitter> MakeDcEmitter(LineSink &lines, const EmitterSettings &)
{
    return std::make_unique<DcEmitter>(lines);
}

} // namespace rawbridge
