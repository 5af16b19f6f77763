#include "writer/emitter_thread.h"

#include <cstring>
#include <system_error>
#include <type_traits>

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

// A field that travels as its bytes; a text travels as its length and bytes.
template <typename T>
concept Plain = std::is_trivially_copyable_v<T>;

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
    // A record's field read back into its place (the field lists below).
    template <Plain T> void operator()(T &value) { value = Get<T>(); }
    void operator()(std::string_view &text) { text = Text(); }
    void operator()(std::string &text) { text = Text(); }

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

namespace {

static_assert(sizeof(WriterState) == 3 * sizeof(double) + 8, "WriterState has padding");

// Whether the writer's state changed since it last went with a record. Byte
// for byte: a change that compares equal (-0 for 0) only sends the state
// once more.
bool Changed(const WriterState &now, const WriterState &sent)
{
    return std::memcmp(&now, &sent, sizeof now) != 0;
}

// The bytes a record's fields take, counted as Put writes them.
struct Measure {
    std::size_t Bytes = 0;
    template <Plain T> void operator()(const T &) { Bytes += sizeof(T); }
    void operator()(std::string_view text)
    {
        Bytes += (text.size() < LongText ? 1 : 1 + sizeof(std::size_t)) + text.size();
    }
};

// Writes a record's fields into room already measured for them.
struct Put {
    char *At;
    template <Plain T> void operator()(const T &value)
    {
        std::memcpy(At, &value, sizeof value);
        At += sizeof value;
    }
    void operator()(std::string_view text)
    {
        const std::size_t size = text.size();
        if (size < LongText) {
            *At++ = static_cast<char>(size);
        } else {
            *At++ = static_cast<char>(LongText);
            (*this)(size);
        }
        if (size)
            std::memcpy(At, text.data(), size);
        At += size;
    }
};

// The fields of the records that pass a record of values, in the order they
// travel: the same list puts them (Measure, Put) and reads them back (Reader).
template <typename To, typename Obs> void ObservationFields(To &to, Obs &obs)
{
    to(obs.StationName);
    to(obs.PointName);
    to(obs.Code);
    to(obs.TimeStamp);
    to(obs.SlopeDistance);
    to(obs.VerticalAngle);
    to(obs.HorizontalAngle);
    to(obs.Face);
}

template <typename To, typename Point> void PointFields(To &to, Point &point)
{
    to(point.Name);
    to(point.Code);
    to(point.Derivation);
    to(point.East);
    to(point.North);
    to(point.Elevation);
}

template <typename To, typename Stakeout> void StakeoutFields(To &to, Stakeout &stakeout)
{
    to(stakeout.DesignName);
    to(stakeout.DeltaNorth);
    to(stakeout.DeltaEast);
    to(stakeout.DeltaElevation);
    to(stakeout.Text);
}

template <typename To, typename Offset> void OffsetFields(To &to, Offset &offset)
{
    to(offset.SlopeDistance);
    to(offset.VerticalAngle);
    to(offset.HorizontalAngle);
    to(offset.Right);
    to(offset.Out);
    to(offset.Up);
}

template <typename To, typename Residual> void ResidualFields(To &to, Residual &residual)
{
    to(residual.PointName);
    to(residual.ResidualKind);
    to(residual.DeltaNorth);
    to(residual.DeltaEast);
    to(residual.DeltaElevation);
    to(residual.HorizontalCircleResidual);
    to(residual.VerticalCircleResidual);
    to(residual.SlopeDistanceResidual);
}

} // namespace

char *EmitterThread::Begin(Kind kind, std::size_t count)
{
    const bool changed = Changed(FLive, FSentState);
    const std::size_t need = 1 + count + (changed ? 1 + sizeof(WriterState) : 0);
    Batch &batch = *FFilling;
    if (batch.Used + need > batch.Bytes.size()) [[unlikely]]
        batch.Bytes.resize(2 * (batch.Used + need));
    char *at = batch.Bytes.data() + batch.Used;
    batch.Used += need;
    if (changed) [[unlikely]] {
        std::memcpy(&FSentState, &FLive, sizeof FSentState);
        *at++ = static_cast<char>(Kind::State);
        std::memcpy(at, &FSentState, sizeof FSentState);
        at += sizeof FSentState;
    }
    *at = static_cast<char>(kind);
    return at + 1;
}

template <typename Fields> void EmitterThread::Record(Kind kind, const Fields &fields)
{
    Measure measure;
    fields(measure);
    Put put{Begin(kind, measure.Bytes)};
    fields(put);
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
    case Kind::Observation: {
        ObservationValues obs{};
        ObservationFields(in, obs);
        to.Observation(obs);
        break;
    }
    case Kind::Stakeout: {
        ObservationValues obs{};
        StakeoutValues stakeout{};
        ObservationFields(in, obs);
        StakeoutFields(in, stakeout);
        to.StakeoutObservation(obs, stakeout);
        break;
    }
    case Kind::Offset: {
        ObservationValues obs{};
        OffsetValues offset{};
        ObservationFields(in, obs);
        OffsetFields(in, offset);
        to.OffsetObservation(obs, offset);
        break;
    }
    case Kind::Point: {
        PointValues point{};
        PointFields(in, point);
        to.PointRecord(point);
        break;
    }
    case Kind::PointWithErrors: {
        PointValues point{};
        PointFields(in, point);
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
        ResidualFields(in, residual);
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
    Record(Kind::Header, [&](auto &to) {
        to(dateTime);
        to(angleUnit);
        to(distanceUnit);
        to(pressureUnit);
        to(temperatureUnit);
        to(northEastOrder);
        to(headerFlag);
    });
}

void EmitterThread::JobRecord(std::string_view jobName, bool atmosCorrection,
                              bool curvRefCorrection, bool jobFlag3, std::string_view timeStamp)
{
    Record(Kind::Job, [&](auto &to) {
        to(jobName);
        to(atmosCorrection);
        to(curvRefCorrection);
        to(jobFlag3);
        to(timeStamp);
    });
}

void EmitterThread::ScaleFactor(double scale)
{
    Record(Kind::Scale, [&](auto &to) { to(scale); });
}

void EmitterThread::InstrumentRecord(std::string_view name, std::string_view serial,
                                     std::string_view softwareVersion, double auxDistance,
                                     double prismOffset, double prismConstant,
                                     double refractiveIndex, double carrierWavelength)
{
    Record(Kind::Instrument, [&](auto &to) {
        to(name);
        to(serial);
        to(softwareVersion);
        to(auxDistance);
        to(prismOffset);
        to(prismConstant);
        to(refractiveIndex);
        to(carrierWavelength);
    });
}

void EmitterThread::TargetRecord(double height)
{
    Record(Kind::Target, [&](auto &to) { to(height); });
}

void EmitterThread::StationRecord(std::string_view stationName, std::string_view code,
                                  std::string_view derivation, double instrumentHeight, double east,
                                  double north, double elevation)
{
    Record(Kind::Station, [&](auto &to) {
        to(stationName);
        to(code);
        to(derivation);
        to(instrumentHeight);
        to(east);
        to(north);
        to(elevation);
    });
}

void EmitterThread::Note(std::string_view text)
{
    Record(Kind::Note, [&](auto &to) { to(text); });
}

void EmitterThread::Observation(const ObservationValues &obs)
{
    Record(Kind::Observation, [&](auto &to) { ObservationFields(to, obs); });
}

void EmitterThread::StakeoutObservation(const ObservationValues &obs,
                                        const StakeoutValues &stakeout)
{
    Record(Kind::Stakeout, [&](auto &to) {
        ObservationFields(to, obs);
        StakeoutFields(to, stakeout);
    });
}

void EmitterThread::OffsetObservation(const ObservationValues &obs, const OffsetValues &offset)
{
    Record(Kind::Offset, [&](auto &to) {
        ObservationFields(to, obs);
        OffsetFields(to, offset);
    });
}

void EmitterThread::PointRecord(const PointValues &point)
{
    Record(Kind::Point, [&](auto &to) { PointFields(to, point); });
}

void EmitterThread::PointRecordWithErrors(const PointValues &point, double eastStdError,
                                          double northStdError, double elevationStdError)
{
    Record(Kind::PointWithErrors, [&](auto &to) {
        PointFields(to, point);
        to(eastStdError);
        to(northStdError);
        to(elevationStdError);
    });
}

void EmitterThread::BacksightRecord(std::string_view stationName, std::string_view backsightName,
                                    std::string_view derivation, double horizontalCircle,
                                    double azimuth)
{
    Record(Kind::Backsight, [&](auto &to) {
        to(stationName);
        to(backsightName);
        to(derivation);
        to(horizontalCircle);
        to(azimuth);
    });
}

void EmitterThread::AtmosphereRecord(double pressure, double temperature)
{
    Record(Kind::Atmosphere, [&](auto &to) {
        to(pressure);
        to(temperature);
    });
}

void EmitterThread::BeginStationResiduals()
{
    Record(Kind::BeginResiduals, [](auto &) {});
}

void EmitterThread::Residual(const ResectionResidual &residual)
{
    Record(Kind::Residual, [&](auto &to) { ResidualFields(to, residual); });
}

void EmitterThread::EndStationResiduals()
{
    Record(Kind::EndResiduals, [](auto &) {});
}

void EmitterThread::SetFieldLedgerTimeStamp(std::string_view text)
{
    Record(Kind::TimeStamp, [&](auto &to) { to(text); });
}

void EmitterThread::FinishOutput()
{
    Begin(Kind::Finish, 0);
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
