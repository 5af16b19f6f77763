// An emitter that runs the format's emitter on a thread of its own, so that
// turning records into text and writing it overlaps the reading of the job.
//
// Every record is copied, its texts and numbers, into a batch of bytes, and
// so is the writer's state whenever it changed since the last record; full
// batches go to the thread, which hands the records in order to the format's
// emitter with the state of their time in force. The emitter therefore sees
// exactly the calls, in exactly the order and state, that it would have seen
// on the caller's thread, and writes the same bytes.
//
// Only the format's emitter and its sink run on the thread: nothing there
// shows a dialog. A failure there (an exception, with the failure reason it
// noted) stops the thread's work and is raised again on the caller's thread
// at the next hand-over, at the latest by FinishOutput. Destroying the object
// without FinishOutput (a failed conversion) drops what was not written yet
// and joins the thread. When no thread can be started, each batch is handed
// over on the caller's thread instead.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "writer/emitter.h"

namespace rawbridge {

class EmitterThread final : public RecordEmitter {
public:
    // live is the writer's own state, copied with the records.
    explicit EmitterThread(const WriterState &live);
    ~EmitterThread() override;
    EmitterThread(const EmitterThread &) = delete;
    EmitterThread &operator=(const EmitterThread &) = delete;

    // The state the format's emitter must read: while it handles a record,
    // the writer's state as it was when that record came.
    const WriterState &ReplayState() const { return FReplayState; }
    // Starts the thread for the format's emitter (made to read ReplayState).
    void Start(std::unique_ptr<RecordEmitter> emitter);

    void HeaderRecord(std::string_view dateTime, int angleUnit, int distanceUnit, int pressureUnit,
                      int temperatureUnit, bool northEastOrder, bool headerFlag) override;
    void JobRecord(std::string_view jobName, bool atmosCorrection, bool curvRefCorrection,
                   bool jobFlag3, std::string_view timeStamp) override;
    void ScaleFactor(double scale) override;
    void InstrumentRecord(std::string_view name, std::string_view serial,
                          std::string_view softwareVersion, double auxDistance, double prismOffset,
                          double prismConstant, double refractiveIndex,
                          double carrierWavelength) override;
    void TargetRecord(double height) override;
    void StationRecord(std::string_view stationName, std::string_view code,
                       std::string_view derivation, double instrumentHeight, double east,
                       double north, double elevation) override;
    void Note(std::string_view text) override;
    void Observation(const ObservationValues &obs) override;
    void StakeoutObservation(const ObservationValues &obs, const StakeoutValues &stakeout) override;
    void OffsetObservation(const ObservationValues &obs, const OffsetValues &offset) override;
    void PointRecord(const PointValues &point) override;
    void PointRecordWithErrors(const PointValues &point, double eastStdError, double northStdError,
                               double elevationStdError) override;
    void BacksightRecord(std::string_view stationName, std::string_view backsightName,
                         std::string_view derivation, double horizontalCircle,
                         double azimuth) override;
    void AtmosphereRecord(double pressure, double temperature) override;
    void BeginStationResiduals() override;
    void Residual(const ResectionResidual &residual) override;
    void EndStationResiduals() override;
    void SetFieldLedgerTimeStamp(std::string_view text) override;
    // Hands over the last records and waits until the thread has written
    // them all; raises what failed there.
    void FinishOutput() override;

private:
    enum class Kind : unsigned char;
    class Reader;
    struct Batch {
        std::string Bytes; // room, of which the first Used bytes hold records
        std::size_t Used = 0;
    };

    // One record: its kind, then the fields that fields(to) names, each with
    // to(value), in the order that ReplayRecord reads them back.
    template <typename Fields> void Record(Kind kind, const Fields &fields);
    // Room for a record of count bytes after its kind, in the filling
    // batch, behind the writer's state when that changed.
    char *Begin(Kind kind, std::size_t count);
    // Hands the filling batch over and takes an empty one.
    void Send();
    void RaiseFailure();
    void Run();
    void Replay(const Batch &batch);
    void ReplayRecord(Reader &in);

    // What the writer's thread uses for every record, what the emitter's
    // thread uses, and what both share at a hand-over, each on cache lines
    // of its own: a line that both threads write is handed from core to
    // core at every write.
    static constexpr std::size_t CacheLine = 64;
    const WriterState &FLive;
    WriterState FSentState; // the state as the last record carried it
    Batch *FFilling = nullptr;
    std::vector<std::unique_ptr<Batch>> FBatches;

    alignas(CacheLine) WriterState FReplayState;
    std::unique_ptr<RecordEmitter> FEmitter;

    alignas(CacheLine) std::mutex FMutex;
    std::condition_variable FWork, FFreed;
    std::deque<Batch *> FReady, FFree;
    std::size_t FSent = 0, FDone = 0;
    bool FStopping = false;
    std::exception_ptr FFailure;
    std::string FFailureReason;
    std::thread FThread;
};

} // namespace rawbridge
