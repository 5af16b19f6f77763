// Output files that appear under their real name only when complete: the
// bytes go to a uniquely named temporary file in the target's folder, which
// is moved over the target on Commit and removed on every other path, so a
// failed conversion leaves an earlier file of that name as it was.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

#include "util/line_sink.h"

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

    // Creates the temporary file beside target; false when it cannot.
    bool Create(const std::string &target);
    bool IsOpen() const { return FFile != nullptr; }
    // Raises IoError when the bytes cannot be written.
    void Write(std::string_view bytes);
    // Flushes, closes and moves the file over the target; false on failure,
    // and the temporary file is gone either way.
    bool Commit() { return Finish() && MoveIntoPlace(); }
    // The two steps of Commit. Finish flushes and closes (false when the
    // bytes did not all reach the disk); MoveIntoPlace puts the closed file
    // over the target. Each removes the temporary file when it fails.
    bool Finish();
    bool MoveIntoPlace();
    // Closes and removes the temporary file.
    void Discard();

    const std::string &TemporaryName() const { return FTempName; }

private:
    std::FILE *FFile = nullptr;
    std::string FTarget, FTempName;
};

// Writes a whole file in one piece; false when it cannot be created,
// written or moved into place.
bool WriteWholeFile(const std::string &target, std::string_view bytes);

// The output text file of the DC and KEL conversions: lines end in CR LF.
class OutputTextFile : public LineSink {
public:
    // Creates the file; on failure shows "Error creating output file" and
    // returns false.
    bool OpenOutputFile(const std::string &name);
    // Raises IoError when the lines cannot be written. The lines are
    // gathered and written in chunks of about ChunkSize bytes.
    void WriteOutputLine(std::string_view line) override;
    // Flushes, closes and puts the file in place: 0 on success, else an
    // error code. A failing move into place also shows "Error creating
    // output file": the file could not be made under its name.
    int CloseOutputFile();

    static constexpr std::size_t ChunkSize = 64 * 1024;

private:
    ReplacementFile FFile;
    std::string FPending; // lines not yet handed to the file
};

inline constexpr const char *ErrorCreatingOutputFile = "Error creating output file";

} // namespace rawbridge
