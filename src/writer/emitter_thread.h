// The format's emitter on a thread of its own. The writer hands it each
// record as it comes, as it would hand it to the emitter; the record's value
// is copied, with its texts, into the batch being filled, and full batches go
// in order to the thread, which hands each value to the format's emitter.
// So the output text is made and written while the job is still being read.
//
// A failure there (an exception, with the reason it noted) is raised again on
// the writer's thread at the next hand-over or at FinishOutput, which waits
// for the last line. Where no thread can be had, the batches are handed to
// the emitter on the writer's thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "writer/emitter.h"

namespace rawbridge {

class EmitterThread final : public RecordEmitter {
public:
    EmitterThread();
    ~EmitterThread() override;
    EmitterThread(const EmitterThread &) = delete;
    EmitterThread &operator=(const EmitterThread &) = delete;

    // Starts the thread for the format's emitter.
    void Start(std::unique_ptr<RecordEmitter> emitter);

    void HeaderRecord(const HeaderValues &v) override;
    void JobRecord(const JobValues &v) override;
    void ScaleFactor(const ScaleValues &v) override;
    void InstrumentRecord(const InstrumentValues &v) override;
    void TargetRecord(const TargetValues &v) override;
    void PrismConstants(const PrismValues &v) override;
    void StationRecord(const StationValues &v) override;
    void Note(const NoteValues &v) override;
    void Observation(const ObservationValues &v) override;
    void StakeoutObservation(const StakeoutValues &v) override;
    void OffsetObservation(const OffsetObservationValues &v) override;
    void PointRecord(const PointValues &v) override;
    void BacksightRecord(const BacksightValues &v) override;
    void AtmosphereRecord(const AtmosphereValues &v) override;
    void StationResiduals(const ResidualsValues &v) override;
    void JobTimeStamp(const TimeStampValues &v) override;
    // Hands over the last records and waits until the thread has written
    // them all; raises what failed there.
    void FinishOutput() override;

private:
    struct Finish {};
    // The kinds of record a batch holds; a record's kind is its place here.
    using Kinds = std::tuple<HeaderValues, JobValues, ScaleValues, InstrumentValues, TargetValues,
                             PrismValues, StationValues, NoteValues, ObservationValues,
                             StakeoutValues, OffsetObservationValues, PointValues, BacksightValues,
                             AtmosphereValues, ResidualsValues, TimeStampValues, Finish>;
    struct Batch {
        // The records one after the other, each its kind and then its value
        // in the room that value needs: a target record takes 32 bytes, not
        // the 176 of the largest kind. Each starts at a multiple of 8. The
        // reading thread writes each batch again after the emitter's thread
        // read it, and every line of it that the other core holds costs it a
        // wait: in a slot of the largest kind per record, a KEL conversion of
        // a million typical lines took 329 instead of 255 ms, a DC one 332
        // instead of 281 (medians of 15 and 11 runs, scripts/bench.sh's job).
        std::unique_ptr<std::byte[]> Records;
        std::size_t RecordsUsed = 0;
        // The texts of the records: Text never grows past the room it was
        // given, so the views into it hold; a text too long for it has a
        // string of its own in Long. Residuals keep their own copy.
        std::string Text;
        std::size_t TextUsed = 0;
        std::deque<std::string> Long;
        std::deque<std::vector<ResectionResidual>> Residuals;
        void Clear();
    };

    template <typename Value> void Push(const Value &value);
    template <typename Value> Value *Place(const Value &value);
    // Hands the filling batch over and takes an empty one.
    void Send();
    void RaiseFailure();
    void Run();
    void Replay(const Batch &batch);

    // What the writer's thread uses for every record, and what both threads
    // share at a hand-over, on cache lines of their own: a line that both
    // threads write is handed from core to core at every write.
    static constexpr std::size_t CacheLine = 64;
    Batch *FFilling = nullptr;
    std::vector<std::unique_ptr<Batch>> FBatches;

    alignas(CacheLine) std::unique_ptr<RecordEmitter> FEmitter;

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
