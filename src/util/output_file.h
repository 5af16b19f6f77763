// Output files that never destroy what they replace. A file appears under its
// real name only when complete: the bytes go to a temporary file in the
// target's folder, which is moved over the target on Commit and removed on
// every other path, so a failed conversion leaves an earlier file of that
// name as it was. The temporary file does not outlive a process that is
// killed either: on Linux it has no name until the conversion succeeded
// (O_TMPFILE, named just before the move), on Windows the system deletes it
// when the process ends before the move; elsewhere, and where the file
// system has no nameless files, it is a named file removed on every path
// but a kill. A symbolic link is followed and the file it leads to is
// replaced (the link stays); the replaced file keeps its permissions. A
// character device, FIFO or stream (/dev/stdout) is written straight; a
// block device (a disk) is never written, nor is an input of the
// conversion, whatever name reaches it, nor a file that the caller may not
// write. Every failure sets its reason (SetFailureReason).
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "util/conversion_watch.h"
#include "util/line_sink.h"
#include "util/write_behind.h"

namespace rawbridge {

struct IoError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ReplacementFile {
public:
    ReplacementFile() = default;
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile &) = delete;
    ReplacementFile &operator=(const ReplacementFile &) = delete;

    // Creates the temporary file beside target (or opens a device or
    // stream); false when it cannot, or when target is a folder, a block
    // device, a file that the caller may not write or one of inputs (the
    // files the conversion reads): nothing is made then.
    bool Create(const std::string &target, const std::vector<std::string> &inputs = {});
    bool IsOpen() const { return FFile != nullptr; }
    // Raises IoError when the bytes cannot be written.
    void Write(std::string_view bytes);
    // Flushes, closes and moves the file over the target; false on failure,
    // and the temporary file is gone either way. A device or stream has
    // nothing to move: its bytes are where they belong once Finish succeeds.
    bool Commit() { return Finish() && MoveIntoPlace(); }
    // The two steps of Commit. Finish flushes and closes (false when the
    // bytes did not all reach the disk); MoveIntoPlace puts the closed file
    // over the target. Each removes the temporary file when it fails.
    bool Finish();
    bool MoveIntoPlace();
    // Closes and removes the temporary file.
    void Discard();

    // Empty for a device or stream, which is written straight, and for a
    // nameless temporary file until Finish names it.
    const std::string &TemporaryName() const { return FTempName; }
    // Whether the temporary file has no name (until Finish).
    bool IsNameless() const { return FNameless; }

private:
    bool CreateTemporary(bool replacing);
    bool NameTemporary();
    void WriteFailed(int errorNumber);
    bool Interrupted();

    std::FILE *FFile = nullptr;
    std::string FName, FTarget, FTempName;
    bool FStraight = false;
    bool FNameless = false;
    // The watch of the thread that made the file: the bytes may be written
    // on another one.
    ConversionWatch *FWatch = CurrentConversionWatch();
};

// Writes a whole file in one piece; false when it cannot be created,
// written or moved into place, or target is one of inputs.
bool WriteWholeFile(const std::string &target, std::string_view bytes,
                    const std::vector<std::string> &inputs = {});

// True, with the failure reason "'target' is the input file; not replaced",
// when target leads to the same file as one of inputs (a symbolic or hard
// link, "..", the same name): compared by the files' identity, not by name.
bool IsAnInputFile(const std::string &target, const std::vector<std::string> &inputs);

// The output text file of the DC and KEL conversions: lines end in CR LF.
// A conversion writes it line by line on the emitter's thread while the
// objects beside it (the writer's state, on the reading thread's stack) are
// written for every record: it takes cache lines of its own, or each write
// would hand a shared line from core to core.
class alignas(64) OutputTextFile : public LineSink {
public:
    // Creates the file; on failure shows "Error creating output file" and
    // returns false. The inputs of the conversion are never its output.
    bool OpenOutputFile(const std::string &name, const std::vector<std::string> &inputs = {});
    // Raises IoError when the lines cannot be written. The lines are
    // gathered and written in chunks of about ChunkSize bytes.
    void WriteOutputLine(std::string_view line) override;
    // Flushes, closes and puts the file in place: 0 on success, else an
    // error code. A failing move into place also shows "Error creating
    // output file": the file could not be made under its name.
    int CloseOutputFile();

    // Each write costs the system a share of its own besides the copy: with
    // 1 MiB instead of 64 KiB a FieldLedger conversion of a million typical
    // lines (1.27 GB) spends 0.6 instead of 1.0 s in the system, a DC one
    // 0.18 instead of 0.24 s (whole process, medians of 7 and 11 runs).
    static constexpr std::size_t ChunkSize = 1024 * 1024;

private:
    // Hands the pending lines to the file's own thread.
    void HandPending();
    // The line and its end after the pending lines, which have room for it.
    void Append(std::string_view line);
    // The first line, and the line after a full chunk: the room is made.
    void WriteOutputLineWithoutRoom(std::string_view line);

    ReplacementFile FFile;
    std::string FPending;         // room for the lines not yet handed to the file
    std::size_t FPendingSize = 0; // the bytes of FPending they fill
    // Each full chunk is written on a thread of its own while the next one
    // fills: the system's copy of the bytes no longer holds up the thread
    // that makes the lines. A million typical lines (scripts/bench.sh's job)
    // to DC took 233 instead of 266 ms, to FieldLedger (1.3 GB) 1.11 instead
    // of 1.97 s (medians of 15 and 5 runs). Last: it stops before the file.
    WriteBehind FBehind{[this](std::string_view bytes) { FFile.Write(bytes); }};
};

inline constexpr const char *ErrorCreatingOutputFile = "Error creating output file";

} // namespace rawbridge
