#include "writer/emitter_thread.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <system_error>
#include <type_traits>
#include <utility>

#include "platform/fpu.h"
#include "util/failure_reason.h"

namespace rawbridge {

namespace {

// A batch goes over once its records or its texts fill their room; four
// batches are all there is, so the records in flight stay within a few MiB.
constexpr std::size_t BatchRecordBytes = 1024 * 1024;
constexpr std::size_t BatchTextBytes = 256 * 1024;
constexpr std::size_t BatchCount = 4;

// The room of a record of a kind in a batch: its kind, then its value,
// rounded up to whole 8-byte words.
constexpr std::size_t RecordStep = 8;
template <typename Value> constexpr std::size_t RecordRoom()
{
    static_assert(std::is_trivially_copyable_v<Value> && std::is_trivially_destructible_v<Value>,
                  "a record is its bytes: it needs no copy or clean-up of its own");
    static_assert(alignof(Value) <= RecordStep);
    return RecordStep + (sizeof(Value) + RecordStep - 1) / RecordStep * RecordStep;
}

// The place of Value among the kinds.
template <typename Value, typename... Kinds>
constexpr std::uint64_t KindOf(const std::tuple<Kinds...> *)
{
    constexpr bool same[] = {std::is_same_v<Value, Kinds>...};
    std::uint64_t i = 0;
    while (!same[i])
        ++i;
    return i;
}

// Hands one value to the emitter method of its kind.
struct Dispatch {
    RecordEmitter &To;
    void operator()(const HeaderValues &v) { To.HeaderRecord(v); }
    void operator()(const JobValues &v) { To.JobRecord(v); }
    void operator()(const ScaleValues &v) { To.ScaleFactor(v); }
    void operator()(const InstrumentValues &v) { To.InstrumentRecord(v); }
    void operator()(const TargetValues &v) { To.TargetRecord(v); }
    void operator()(const PrismValues &v) { To.PrismConstants(v); }
    void operator()(const StationValues &v) { To.StationRecord(v); }
    void operator()(const NoteValues &v) { To.Note(v); }
    void operator()(const ObservationValues &v) { To.Observation(v); }
    void operator()(const StakeoutValues &v) { To.StakeoutObservation(v); }
    void operator()(const OffsetObservationValues &v) { To.OffsetObservation(v); }
    void operator()(const PointValues &v) { To.PointRecord(v); }
    void operator()(const BacksightValues &v) { To.BacksightRecord(v); }
    void operator()(const AtmosphereValues &v) { To.AtmosphereRecord(v); }
    void operator()(const ResidualsValues &v) { To.StationResiduals(v); }
    void operator()(const TimeStampValues &v) { To.JobTimeStamp(v); }
    template <typename Finish> void operator()(const Finish &) { To.FinishOutput(); }
};

// Hands the value at value to its emitter method; the room its record took.
template <typename Value> std::size_t ReplayValue(Dispatch &to, const std::byte *value)
{
    to(*std::launder(reinterpret_cast<const Value *>(value)));
    return RecordRoom<Value>();
}

// ReplayValue of each kind, in the order of the kinds.
using Replayer = std::size_t (*)(Dispatch &, const std::byte *);
template <typename... Kinds>
constexpr std::array<Replayer, sizeof...(Kinds)> ReplayersOf(const std::tuple<Kinds...> *)
{
    return {&ReplayValue<Kinds>...};
}

} // namespace

void EmitterThread::Batch::Clear()
{
    RecordsUsed = 0;
    TextUsed = 0;
    Long.clear();
    Residuals.clear();
}

EmitterThread::EmitterThread()
{
    for (std::size_t i = 0; i < BatchCount; ++i) {
        FBatches.push_back(std::make_unique<Batch>());
        FBatches.back()->Records = std::make_unique_for_overwrite<std::byte[]>(BatchRecordBytes);
        FBatches.back()->Text.resize(BatchTextBytes);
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

// A copy of value in the filling batch, after its kind; a full batch is sent
// first.
template <typename Value> Value *EmitterThread::Place(const Value &value)
{
    constexpr std::size_t room = RecordRoom<Value>();
    if (FFilling->RecordsUsed + room > BatchRecordBytes) [[unlikely]]
        Send();
    std::byte *const at = FFilling->Records.get() + FFilling->RecordsUsed;
    constexpr std::uint64_t kind = KindOf<Value>(static_cast<const Kinds *>(nullptr));
    std::memcpy(at, &kind, sizeof kind);
    FFilling->RecordsUsed += room;
    return ::new (at + RecordStep) Value(value);
}

// The value goes into the batch as it is, and then its texts: the views of
// the copy then show the batch's own copies. Made in place, the value is
// copied once.
template <typename Value> void EmitterThread::Push(const Value &value)
{
    Value *copy = Place(value);
    std::size_t bytes = 0;
    std::apply([&](const auto &...text) { ((bytes += text.size()), ...); }, copy->Texts());
    if (FFilling->TextUsed + bytes > FFilling->Text.size()) [[unlikely]] {
        // The texts go with the next batch.
        FFilling->RecordsUsed -= RecordRoom<Value>();
        Send();
        copy = Place(value);
    }
    Batch &batch = *FFilling;
    std::apply(
        [&](auto &...text) {
            (
                [&](std::string_view &view) {
                    if (bytes > batch.Text.size()) [[unlikely]] {
                        view = batch.Long.emplace_back(view);
                        return;
                    }
                    char *to = batch.Text.data() + batch.TextUsed;
                    if (!view.empty())
                        std::memcpy(to, view.data(), view.size());
                    batch.TextUsed += view.size();
                    view = std::string_view(to, view.size());
                }(text),
                ...);
        },
        copy->Texts());
}

void EmitterThread::HeaderRecord(const HeaderValues &v)
{
    Push(v);
}
void EmitterThread::JobRecord(const JobValues &v)
{
    Push(v);
}
void EmitterThread::ScaleFactor(const ScaleValues &v)
{
    Push(v);
}
void EmitterThread::InstrumentRecord(const InstrumentValues &v)
{
    Push(v);
}
void EmitterThread::TargetRecord(const TargetValues &v)
{
    Push(v);
}
void EmitterThread::PrismConstants(const PrismValues &v)
{
    Push(v);
}
void EmitterThread::StationRecord(const StationValues &v)
{
    Push(v);
}
void EmitterThread::Note(const NoteValues &v)
{
    Push(v);
}
void EmitterThread::Observation(const ObservationValues &v)
{
    Push(v);
}
void EmitterThread::StakeoutObservation(const StakeoutValues &v)
{
    Push(v);
}
void EmitterThread::OffsetObservation(const OffsetObservationValues &v)
{
    Push(v);
}
void EmitterThread::PointRecord(const PointValues &v)
{
    Push(v);
}
void EmitterThread::BacksightRecord(const BacksightValues &v)
{
    Push(v);
}
void EmitterThread::AtmosphereRecord(const AtmosphereValues &v)
{
    Push(v);
}
void EmitterThread::JobTimeStamp(const TimeStampValues &v)
{
    Push(v);
}

// The residuals are few: the batch keeps a copy of the list.
void EmitterThread::StationResiduals(const ResidualsValues &v)
{
    ResidualsValues *copy = Place(v);
    copy->Residuals = FFilling->Residuals.emplace_back(v.Residuals.begin(), v.Residuals.end());
}

void EmitterThread::Send()
{
    if (!FThread.joinable()) {
        struct Emptied {
            Batch &Done;
            ~Emptied() { Done.Clear(); }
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
        batch->Clear();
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
    static constexpr auto replayers = ReplayersOf(static_cast<const Kinds *>(nullptr));
    Dispatch to{*FEmitter};
    for (std::size_t at = 0; at < batch.RecordsUsed;) {
        std::uint64_t kind;
        std::memcpy(&kind, batch.Records.get() + at, sizeof kind);
        at += replayers[kind](to, batch.Records.get() + at + RecordStep);
    }
}

void EmitterThread::FinishOutput()
{
    Place(Finish{});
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
