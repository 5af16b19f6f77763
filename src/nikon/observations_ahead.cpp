#include "nikon/observations_ahead.h"

#include <limits>
#include <system_error>

#include "nikon/record_fields.h"
#include "util/number.h"
#include "util/text.h"

namespace rawbridge {

namespace {

// From this many lines on, the observation records are read ahead.
constexpr std::size_t AheadLines = 65536;
// The slots of the ring: a few hundred KiB, which the reading core holds.
constexpr std::size_t RingSlots = 4096;
// The loop wakes a waiting thread when it has moved on this many lines, and
// the thread looks where the loop is every this many lines.
constexpr std::size_t WakeEvery = 1024;
constexpr std::size_t LookEvery = 256;

} // namespace

bool IsFaceCode(std::string_view code)
{
    return code == "F1" || code == "F2";
}

ObservationFields ReadObservationFields(std::string_view fields, std::string_view code,
                                        const ObservationLayout &layout)
{
    RecordFields s(fields);
    const bool face = IsFaceCode(code);
    ObservationFields read{};
    read.PointName = TruncatedView(s.Next(), 16);
    if (code == "CP") {
        read.AltName = TruncatedView(s.Next(), 16);
        if (read.AltName.empty())
            read.AltName = read.PointName;
    }
    read.TargetHeight = NullValue;
    if (layout.IsV2File || !face)
        read.TargetHeight = s.NextNumber();
    read.SlopeDistance = s.NextNumber();
    read.HorizontalAngle = s.NextAngle(layout.AngleUnit, layout.AngleFactor);
    read.VerticalAngle = s.NextAngle(layout.AngleUnit, layout.AngleFactor);
    read.Time = s.Next();
    if (!face)
        read.Code = s.Next();
    return read;
}

bool IsObservationLine(std::string_view line)
{
    if (line.size() < 2)
        return false;
    const char a = line[0], b = line[1];
    return (a == 'S' && b == 'S') || (a == 'C' && b == 'P') || (a == 'F' && (b == '1' || b == '2'));
}

std::string_view FieldsOfLine(std::string_view line)
{
    return line.size() > 3 ? line.substr(3) : std::string_view();
}

ObservationsAhead::~ObservationsAhead()
{
    if (!FThread.joinable())
        return;
    // Past every line: the thread is done.
    FReached.store(std::numeric_limits<std::size_t>::max());
    FReached.notify_all();
    FThread.join();
}

void ObservationsAhead::Start(std::span<const std::string_view> lines, std::size_t first,
                              const ObservationLayout &layout)
{
    if (lines.size() < first + AheadLines)
        return;
    FLines = lines;
    FLayout = layout;
    FRing.resize(RingSlots);
    FReady.store(first);
    FReadyKnown = first;
    FReached.store(first);
    FReachedTold = first;
    try {
        FThread = std::thread(&ObservationsAhead::Run, this);
    } catch (const std::system_error &) {
        // No thread to be had: the loop reads every record itself.
        FRing.clear();
    }
}

const ObservationFields *ObservationsAhead::Take(std::size_t line)
{
    if (!FThread.joinable() || line >= FLines.size() || !IsObservationLine(FLines[line]))
        return nullptr;
    Reached(line);
    if (line >= FReadyKnown) {
        FReadyKnown = FReady.load(std::memory_order_acquire);
        if (line >= FReadyKnown)
            return nullptr;
    }
    return &FRing[line % RingSlots];
}

// Every line before line is done with: the thread may use their slots, and
// skips them when it is behind.
void ObservationsAhead::Reached(std::size_t line)
{
    FReached.store(line, std::memory_order_release);
    if (line - FReachedTold >= WakeEvery) {
        FReachedTold = line;
        FReached.notify_one();
    }
}

void ObservationsAhead::Run()
{
    std::size_t reached = FReached.load(std::memory_order_acquire);
    std::size_t line = reached;
    // The ring holds no free slot for line: the loop is still a ring's
    // length behind.
    auto full = [&] { return line >= reached && line - reached >= RingSlots; };
    while (line < FLines.size()) {
        if (line % LookEvery == 0 || full()) {
            reached = FReached.load(std::memory_order_acquire);
            while (full()) {
                FReached.wait(reached, std::memory_order_acquire);
                reached = FReached.load(std::memory_order_acquire);
            }
            if (line < reached) {
                // The loop is past these lines and read them itself (or it
                // is done).
                line = reached;
                continue;
            }
        }
        const std::string_view text = FLines[line];
        if (IsObservationLine(text))
            FRing[line % RingSlots] =
                ReadObservationFields(FieldsOfLine(text), text.substr(0, 2), FLayout);
        ++line;
        FReady.store(line, std::memory_order_release);
    }
}

} // namespace rawbridge
