#include "writer/emitter_thread.h"

#include <cstring>
#include <system_error>

#include "platform/fpu.h"
#include "util/failure_reason.h"

namespace rawbridge {

namespace {

// A batch goes over once it holds this many bytes; four batches are all
// there is, so the records in flight stay within about a MiB.
constexpr std::size_t BatchBytes = 256 * 1024;
constexpr std::size_t BatchCount = 4;
// A text's length takes one byte up to this, else the marker and 8 bytes.
constexpr unsigned char LongText = 0xFF;

} // namespace

enum class EmitterThread::Kind : unsigned char {
    State, // the writer's state changed: the new one follows
    Header,
    Job,
    Scale,
    Instrument,
    Target,
    Station,
    Note,
    Observation,
    Stakeout,
    Offset,
    Point,
    PointWithErrors,
    Backsight,
    Atmosphere,
    BeginResiduals,
    Residual,
    EndResiduals,
    TimeStamp,
    Finish,
};

// Reads the fields of a batch back in the order they were put.
class EmitterThread::Reader {
public:
    explicit Reader(std::string_view bytes) : FAt(bytes.data()), FEnd(bytes.data() + bytes.size())
    {
    }
    bool AtEnd() const { return FAt == FEnd; }
    template <typename T> T Get()
    {
        T value;
        std::memcpy(&value, FAt, sizeof value);
        FAt += sizeof value;
        return value;
    }
    double Number() { return Get<double>(); }
    std::string_view Text()
    {
        std::size_t size = Get<unsigned char>();
        if (size == LongText)
            size = Get<std::size_t>();
        std::string_view text(FAt, size);
        FAt += size;
        return text;
    }
    ObservationValues Observation()
    {
        ObservationValues obs{};
        obs.StationName = Text();
        obs.PointName = Text();
        obs.Code = Text();
        obs.TimeStamp = Text();
        obs.SlopeDistance = Number();
        obs.VerticalAngle = Number();
        obs.HorizontalAngle = Number();
        obs.Face = Get<char>();
        return obs;
    }
    PointValues Point()
    {
        PointValues point{};
        point.Name = Text();
        point.Code = Text();
        point.Derivation = Text();
        point.East = Number();
        point.North = Number();
        point.Elevation = Number();
        return point;
    }

private:
    const char *FAt, *FEnd;
};

EmitterThread::EmitterThread(const WriterState &live)
    : FLive(live), FSentState(live), FReplayState(live)
{
    for (std::size_t i = 0; i < BatchCount; ++i) {
        FBatches.push_back(std::make_unique<Batch>());
        FBatches.back()->Bytes.resize(BatchBytes + 4096);
        FFree.push_back(FBatches.back().get());
    }
    FFilling = FFree.front();
    FFree.pop_front();
}

EmitterThread::~EmitterThread()
{
    if (!FThread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(FMutex);
        FStopping = true;
    }
    FWork.notify_one();
    FThread.join();
}

void EmitterThread::Start(std::unique_ptr<RecordEmitter> emitter)
{
    FEmitter = std::move(emitter);
    try {
        FThread = std::thread(&EmitterThread::Run, this);
    } catch (const std::system_error &) {
        // No thread to be had: every batch is handed over on this thread.
    }
}

char *EmitterThread::Room(std::size_t count)
{
    Batch &batch = *FFilling;
    if (batch.Used + count > batch.Bytes.size()) [[unlikely]]
        batch.Bytes.resize(2 * (batch.Used + count));
    char *at = batch.Bytes.data() + batch.Used;
    batch.Used += count;
    return at;
}

void EmitterThread::Begin(Kind kind)
{
    if (!(FLive == FSentState)) [[unlikely]] {
        FSentState = FLive;
        char *at = Room(1 + sizeof FSentState);
        at[0] = static_cast<char>(Kind::State);
        std::memcpy(at + 1, &FSentState, sizeof FSentState);
    }
    *Room(1) = static_cast<char>(kind);
}

void EmitterThread::Put(double value)
{
    std::memcpy(Room(sizeof value), &value, sizeof value);
}

void EmitterThread::Put(int value)
{
    std::memcpy(Room(sizeof value), &value, sizeof value);
}

void EmitterThread::Put(bool value)
{
    *Room(1) = value ? 1 : 0;
}

void EmitterThread::Put(char value)
{
    *Room(1) = value;
}

void EmitterThread::Put(std::string_view text)
{
    const std::size_t size = text.size();
    if (size < LongText) {
        char *at = Room(1 + size);
        at[0] = static_cast<char>(size);
        if (size)
            std::memcpy(at + 1, text.data(), size);
        return;
    }
    char *at = Room(1 + sizeof size + size);
    at[0] = static_cast<char>(LongText);
    std::memcpy(at + 1, &size, sizeof size);
    std::memcpy(at + 1 + sizeof size, text.data(), size);
}

void EmitterThread::Put(const ObservationValues &obs)
{
    Put(obs.StationName);
    Put(obs.PointName);
    Put(obs.Code);
    Put(obs.TimeStamp);
    Put(obs.SlopeDistance);
    Put(obs.VerticalAngle);
    Put(obs.HorizontalAngle);
    Put(obs.Face);
}

void EmitterThread::Put(const PointValues &point)
{
    Put(point.Name);
    Put(point.Code);
    Put(point.Derivation);
    Put(point.East);
    Put(point.North);
    Put(point.Elevation);
}

void EmitterThread::End()
{
    if (FFilling->Used >= BatchBytes)
        Send();
}

void EmitterThread::Send()
{
    if (!FThread.joinable()) {
        struct Emptied {
            Batch &Done;
            ~Emptied() { Done.Used = 0; }
        } emptied{*FFilling};
        Replay(*FFilling);
        return;
    }
    std::unique_lock<std::mutex> lock(FMutex);
    FReady.push_back(FFilling);
    ++FSent;
    FFilling = nullptr;
    FWork.notify_one();
    FFreed.wait(lock, [this] { return !FFree.empty(); });
    FFilling = FFree.front();
    FFree.pop_front();
    if (FFailure) {
        lock.unlock();
        RaiseFailure();
    }
}

void EmitterThread::RaiseFailure()
{
    std::exception_ptr failure;
    {
        std::lock_guard<std::mutex> lock(FMutex);
        failure = FFailure;
        if (!FFailureReason.empty())
            SetFailureReason(FFailureReason);
    }
    std::rethrow_exception(failure);
}

void EmitterThread::Run()
{
    // A thread starts in the system's floating-point state, not the one
    // the conversion computes in.
    platform::EnterComputingState();
    std::unique_lock<std::mutex> lock(FMutex);
    for (;;) {
        FWork.wait(lock, [this] { return FStopping || !FReady.empty(); });
        if (FStopping)
            return;
        Batch *batch = FReady.front();
        FReady.pop_front();
        const bool failed = FFailure != nullptr;
        lock.unlock();
        std::exception_ptr failure;
        std::string reason;
        if (!failed) {
            try {
                Replay(*batch);
            } catch (...) {
                failure = std::current_exception();
                reason = FailureReason();
            }
        }
        batch->Used = 0;
        lock.lock();
        if (failure) {
            FFailure = failure;
            FFailureReason = reason;
        }
        FFree.push_back(batch);
        ++FDone;
        FFreed.notify_one();
    }
}

void EmitterThread::Replay(const Batch &batch)
{
    Reader in(std::string_view(batch.Bytes.data(), batch.Used));
    while (!in.AtEnd())
        ReplayRecord(in);
}

void EmitterThread::ReplayRecord(Reader &in)
{
    RecordEmitter &to = *FEmitter;
    switch (in.Get<Kind>()) {
    case Kind::State: FReplayState = in.Get<WriterState>(); break;
    case Kind::Header: {
        std::string_view dateTime = in.Text();
        int angle = in.Get<int>(), distance = in.Get<int>(), pressure = in.Get<int>(),
            temperature = in.Get<int>();
        bool northEast = in.Get<bool>(), flag = in.Get<bool>();
        to.HeaderRecord(dateTime, angle, distance, pressure, temperature, northEast, flag);
        break;
    }
    case Kind::Job: {
        std::string_view name = in.Text();
        bool atmos = in.Get<bool>(), curvRef = in.Get<bool>(), flag = in.Get<bool>();
        to.JobRecord(name, atmos, curvRef, flag, in.Text());
        break;
    }
    case Kind::Scale: to.ScaleFactor(in.Number()); break;
    case Kind::Instrument: {
        std::string_view name = in.Text(), serial = in.Text(), version = in.Text();
        double aux = in.Number(), offset = in.Number(), constant = in.Number(), index = in.Number(),
               wavelength = in.Number();
        to.InstrumentRecord(name, serial, version, aux, offset, constant, index, wavelength);
        break;
    }
    case Kind::Target: to.TargetRecord(in.Number()); break;
    case Kind::Station: {
        std::string_view name = in.Text(), code = in.Text(), derivation = in.Text();
        double height = in.Number(), east = in.Number(), north = in.Number(),
               elevation = in.Number();
        to.StationRecord(name, code, derivation, height, east, north, elevation);
        break;
    }
    case Kind::Note: to.Note(in.Text()); break;
    case Kind::Observation: to.Observation(in.Observation()); break;
    case Kind::Stakeout: {
        ObservationValues obs = in.Observation();
        StakeoutValues stakeout{};
        stakeout.DesignName = in.Text();
        stakeout.DeltaNorth = in.Number();
        stakeout.DeltaEast = in.Number();
        stakeout.DeltaElevation = in.Number();
        stakeout.Text = in.Text();
        to.StakeoutObservation(obs, stakeout);
        break;
    }
    case Kind::Offset: {
        ObservationValues obs = in.Observation();
        OffsetValues offset{};
        offset.SlopeDistance = in.Number();
        offset.VerticalAngle = in.Number();
        offset.HorizontalAngle = in.Number();
        offset.Right = in.Number();
        offset.Out = in.Number();
        offset.Up = in.Number();
        to.OffsetObservation(obs, offset);
        break;
    }
    case Kind::Point: to.PointRecord(in.Point()); break;
    case Kind::PointWithErrors: {
        PointValues point = in.Point();
        double east = in.Number(), north = in.Number(), elevation = in.Number();
        to.PointRecordWithErrors(point, east, north, elevation);
        break;
    }
    case Kind::Backsight: {
        std::string_view station = in.Text(), backsight = in.Text(), derivation = in.Text();
        double circle = in.Number(), azimuth = in.Number();
        to.BacksightRecord(station, backsight, derivation, circle, azimuth);
        break;
    }
    case Kind::Atmosphere: {
        double pressure = in.Number(), temperature = in.Number();
        to.AtmosphereRecord(pressure, temperature);
        break;
    }
    case Kind::BeginResiduals: to.BeginStationResiduals(); break;
    case Kind::Residual: {
        ResectionResidual residual;
        residual.PointName = in.Text();
        residual.ResidualKind = in.Get<int>();
        residual.DeltaNorth = in.Number();
        residual.DeltaEast = in.Number();
        residual.DeltaElevation = in.Number();
        residual.HorizontalCircleResidual = in.Number();
        residual.VerticalCircleResidual = in.Number();
        residual.SlopeDistanceResidual = in.Number();
        to.Residual(residual);
        break;
    }
    case Kind::EndResiduals: to.EndStationResiduals(); break;
    case Kind::TimeStamp: to.SetFieldLedgerTimeStamp(in.Text()); break;
    case Kind::Finish: to.FinishOutput(); break;
    }
}

void EmitterThread::HeaderRecord(std::string_view dateTime, int angleUnit, int distanceUnit,
                                 int pressureUnit, int temperatureUnit, bool northEastOrder,
                                 bool headerFlag)
{
    Begin(Kind::Header);
    Put(dateTime);
    Put(angleUnit);
    Put(distanceUnit);
    Put(pressureUnit);
    Put(temperatureUnit);
    Put(northEastOrder);
    Put(headerFlag);
    End();
}

void EmitterThread::JobRecord(std::string_view jobName, bool atmosCorrection,
                              bool curvRefCorrection, bool jobFlag3, std::string_view timeStamp)
{
    Begin(Kind::Job);
    Put(jobName);
    Put(atmosCorrection);
    Put(curvRefCorrection);
    Put(jobFlag3);
    Put(timeStamp);
    End();
}

void EmitterThread::ScaleFactor(double scale)
{
    Begin(Kind::Scale);
    Put(scale);
    End();
}

void EmitterThread::InstrumentRecord(std::string_view name, std::string_view serial,
                                     std::string_view softwareVersion, double auxDistance,
                                     double prismOffset, double prismConstant,
                                     double refractiveIndex, double carrierWavelength)
{
    Begin(Kind::Instrument);
    Put(name);
    Put(serial);
    Put(softwareVersion);
    Put(auxDistance);
    Put(prismOffset);
    Put(prismConstant);
    Put(refractiveIndex);
    Put(carrierWavelength);
    End();
}

void EmitterThread::TargetRecord(double height)
{
    Begin(Kind::Target);
    Put(height);
    End();
}

void EmitterThread::StationRecord(std::string_view stationName, std::string_view code,
                                  std::string_view derivation, double instrumentHeight, double east,
                                  double north, double elevation)
{
    Begin(Kind::Station);
    Put(stationName);
    Put(code);
    Put(derivation);
    Put(instrumentHeight);
    Put(east);
    Put(north);
    Put(elevation);
    End();
}

void EmitterThread::Note(std::string_view text)
{
    Begin(Kind::Note);
    Put(text);
    End();
}

void EmitterThread::Observation(const ObservationValues &obs)
{
    Begin(Kind::Observation);
    Put(obs);
    End();
}

void EmitterThread::StakeoutObservation(const ObservationValues &obs,
                                        const StakeoutValues &stakeout)
{
    Begin(Kind::Stakeout);
    Put(obs);
    Put(stakeout.DesignName);
    Put(stakeout.DeltaNorth);
    Put(stakeout.DeltaEast);
    Put(stakeout.DeltaElevation);
    Put(stakeout.Text);
    End();
}

void EmitterThread::OffsetObservation(const ObservationValues &obs, const OffsetValues &offset)
{
    Begin(Kind::Offset);
    Put(obs);
    Put(offset.SlopeDistance);
    Put(offset.VerticalAngle);
    Put(offset.HorizontalAngle);
    Put(offset.Right);
    Put(offset.Out);
    Put(offset.Up);
    End();
}

void EmitterThread::PointRecord(const PointValues &point)
{
    Begin(Kind::Point);
    Put(point);
    End();
}

void EmitterThread::PointRecordWithErrors(const PointValues &point, double eastStdError,
                                          double northStdError, double elevationStdError)
{
    Begin(Kind::PointWithErrors);
    Put(point);
    Put(eastStdError);
    Put(northStdError);
    Put(elevationStdError);
    End();
}

void EmitterThread::BacksightRecord(std::string_view stationName, std::string_view backsightName,
                                    std::string_view derivation, double horizontalCircle,
                                    double azimuth)
{
    Begin(Kind::Backsight);
    Put(stationName);
    Put(backsightName);
    Put(derivation);
    Put(horizontalCircle);
    Put(azimuth);
    End();
}

void EmitterThread::AtmosphereRecord(double pressure, double temperature)
{
    Begin(Kind::Atmosphere);
    Put(pressure);
    Put(temperature);
    End();
}

void EmitterThread::BeginStationResiduals()
{
    Begin(Kind::BeginResiduals);
    End();
}

void EmitterThread::Residual(const ResectionResidual &residual)
{
    Begin(Kind::Residual);
    Put(std::string_view(residual.PointName));
    Put(residual.ResidualKind);
    Put(residual.DeltaNorth);
    Put(residual.DeltaEast);
    Put(residual.DeltaElevation);
    Put(residual.HorizontalCircleResidual);
    Put(residual.VerticalCircleResidual);
    Put(residual.SlopeDistanceResidual);
    End();
}

void EmitterThread::EndStationResiduals()
{
    Begin(Kind::EndResiduals);
    End();
}

void EmitterThread::SetFieldLedgerTimeStamp(std::string_view text)
{
    Begin(Kind::TimeStamp);
    Put(text);
    End();
}

void EmitterThread::FinishOutput()
{
    Begin(Kind::Finish);
    Send();
    if (!FThread.joinable())
        return;
    std::unique_lock<std::mutex> lock(FMutex);
    FFreed.wait(lock, [this] { return FDone == FSent; });
    if (FFailure) {
        lock.unlock();
        RaiseFailure();
    }
}

} // namespace rawbridge
