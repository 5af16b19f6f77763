/*
 * Prints the command's messages and progress line, checks inputs and outputs before a conversion,
 * and finds the reason when a library call fails. The parts share file-level state without a lock:
 * the text of the last error box, and whether a progress line is on and how wide it is.
 * InstallDialogs has to run before error boxes can be captured; ClearLastErrorBox then goes before
 * each library call and LibraryReason after a failed one.
 */
#include "cli/common.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "cli/options.h"
#include "platform/files.h"

namespace fs = std::filesystem;

namespace rawbridge::cli {

namespace {

// Holds the latest box only: a second box replaces the first, and the text stays until
// ClearLastErrorBox.
std::string LastErrorBoxText;
bool ProgressActive = false;
// Length of the last progress text without its padding; 0 when none has been shown since the last
// clearing.
std::size_t ProgressWidth = 0;

void RAWBRIDGE_CALL CaptureErrorBox(const char *text, void *)
{
    LastErrorBoxText = text ? text : "";
}

int RAWBRIDGE_CALL CancelSaveDialog(const RawbridgeSaveRequest *, char *, unsigned, void *)
{
    return 0;
}

} // namespace

void Fail(const std::string &file, const std::string &reason)
{
    // Without this the message would be appended to the progress text on the same terminal line.
    ClearProgressLine();
    std::fprintf(stderr, "rawbridge: %s: %s\n", file.c_str(), reason.c_str());
    std::fflush(stderr);
}

std::string ShownInput(const std::string &name)
{
    return IsStdStream(name) ? "standard input" : name;
}

std::string ShownOutput(const std::string &name)
{
    return IsStdStream(name) ? "standard output" : name;
}

void SetProgressLine(bool active)
{
    ProgressActive = active;
}

void ShowProgress(const std::string &text)
{
    if (!ProgressActive)
        return;
    // Blanks over what is left of a longer line: no terminal codes needed.
    std::string line = text;
    // After a text of 40 characters, one of 25 gets 15 blanks, which wipe the old tail. The width
    // kept is then 25, since the rest is already blank.
    if (line.size() < ProgressWidth)
        line.append(ProgressWidth - line.size(), ' ');
    std::fprintf(stderr, "\r%s", line.c_str());
    std::fflush(stderr);
    ProgressWidth = text.size();
}

void ClearProgressLine()
{
    if (!ProgressActive)
        return;
    // A child process does not know how long the parent's line is.
    std::size_t width = ProgressWidth ? ProgressWidth : 79;
    // The second carriage return puts the cursor back at the start, so the next message begins
    // there and not after the blanks.
    std::fprintf(stderr, "\r%s\r", std::string(width, ' ').c_str());
    ProgressWidth = 0;
}

bool CheckInput(const std::string &input)
{
    std::error_code ec;
    // With an error code the call does not throw; a path that cannot be examined gives false and
    // is reported as missing too.
    if (!fs::exists(input, ec)) {
        Fail(input, "no such file");
        return false;
    }
    if (fs::is_directory(input, ec)) {
        Fail(input, "is a folder, not a file");
        return false;
    }
    // Opening the file is the actual test of read permission, and errno supplies the reason.
    std::FILE *f = std::fopen(input.c_str(), "rb");
    if (!f) {
        Fail(input, std::string("cannot be read: ") + std::strerror(errno));
        return false;
    }
    std::fclose(f);
    return true;
}

std::vector<InputFile> InputFiles(const std::vector<std::string> &names)
{
    std::vector<InputFile> inputs;
    for (const std::string &name : names)
        inputs.push_back({name, IsStdStream(name) ? platform::IdentityOfStream(stdin)
                                                  : platform::IdentityOf(name)});
    return inputs;
}

namespace {

// The input that identity is, or null.
const InputFile *InputThatIs(const platform::FileIdentity &identity,
                             const std::vector<InputFile> &inputs)
{
    // The first match wins, so a file given twice is reported under its earlier name.
    for (const InputFile &input : inputs)
        if (identity == input.Identity)
            return &input;
    return nullptr;
}

void RefuseInputAsOutput(const std::string &shown, const InputFile &input)
{
    std::string reason = "is the input file; not replaced";
    std::string inputShown = ShownInput(input.Name);
    // A link, or another spelling of the name: say which input it is.
    if (inputShown != shown)
        reason += " (the same file as " + inputShown + ")";
    Fail(shown, reason);
}

} // namespace

bool CheckOutput(const std::string &output, bool force, const std::vector<InputFile> &inputs)
{
    if (IsStdStream(output)) {
        // Standard output redirected to an input (>> job.raw).
        if (const InputFile *input = InputThatIs(platform::IdentityOfStream(stdout), inputs)) {
            RefuseInputAsOutput(ShownOutput(output), *input);
            return false;
        }
        return true;
    }
    // Before anything else, and whatever --force says: the input would be
    // lost, and with it the job.
    const platform::OutputName name = platform::InspectOutputName(output);
    if (const InputFile *input = InputThatIs(name.Identity, inputs)) {
        RefuseInputAsOutput(output, *input);
        return false;
    }
    if (name.Kind == platform::OutputKind::BlockDevice) {
        // Returns before the folder and existence checks, so force alone decides for a block
        // device.
        if (force)
            return true;
        Fail(output, "is a block device (a disk or a partition); not written (--force writes it)");
        return false;
    }
    fs::path parent = fs::path(output).parent_path();
    std::error_code ec;
    // A bare name such as job.dc has an empty parent and means the current folder, which needs no
    // check.
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
        Fail(output, "the output folder " + parent.string() + " does not exist");
        return false;
    }
    // Comes before the check of existing names, so a folder is refused with force as well.
    if (fs::is_directory(output, ec)) {
        Fail(output, "is a folder; name an output file, or use -d");
        return false;
    }
    // Any name taken counts, a symbolic link (even a dangling one) too.
    bool stream = name.Kind == platform::OutputKind::Stream;
    if (!stream && !force && fs::exists(fs::symlink_status(output, ec))) {
        Fail(output, "already exists; not replaced (--force replaces it)");
        return false;
    }
    return true;
}

std::string LibraryReason(const std::string &fallback)
{
    // The library's own text comes first because the captured box is reported only as a failure to
    // write the output, which would mislead for other causes.
    const char *reason = RawbridgeLastError();
    if (reason && *reason)
        return reason;
    if (!LastErrorBoxText.empty())
        return "cannot write the output file (" + LastErrorBoxText + ")";
    return fallback;
}

void InstallDialogs(RawbridgePointNameDialogFn pointNameDialog, void *context)
{
    RawbridgeSetDialogs(&CaptureErrorBox, &CancelSaveDialog, pointNameDialog, context);
}

void ClearLastErrorBox()
{
    // A box left from an earlier file would otherwise be given as the reason for a later failure
    // that showed none.
    LastErrorBoxText.clear();
}

} // namespace rawbridge::cli
