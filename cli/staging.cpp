/*
 * Stands between the names given on the command line and the names the library is handed. Prepare
 * must succeed first; it checks both names, copies standard input to a file if needed, and decides
 * whether the output is staged. The conversion then runs on LibraryInput and LibraryOutput, and
 * Deliver copies a staged output to its target. Both staged files lie in one temporary folder
 * owned by the object, so the object must outlive the conversion and the delivery.
 */
#include "cli/staging.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "cli/common.h"
#include "cli/options.h"
#include "cli/signals.h"
#include "platform/files.h"

namespace rawbridge::cli {

namespace {

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE *)>;

FileHandle Open(const std::string &name, const char *mode)
{
    return FileHandle(std::fopen(name.c_str(), mode), &std::fclose);
}

// An error number of 0 would give a text that reads like success, so it is shown as an
// input/output error.
std::string ErrorText(int error)
{
    return std::strerror(error ? error : EIO);
}

// Why a copy of the converted file to where it belongs failed.
std::string DeliveryFailure(const CopyResult &copied)
{
    if (copied.What == CopyResult::Interrupted)
        return "interrupted by " + SignalName(CaughtSignal()) + "; written in part";
    return "write failed: " + ErrorText(copied.Error);
}

} // namespace

bool Staging::MakeTempFolder(const std::string &shownName)
{
    // With standard input and the output both staged, the second call finds the folder already
    // made.
    if (FTemp)
        return true;
    FTemp = std::make_unique<TempFolder>();
    if (FTemp->Path().empty()) {
        Fail(shownName, "cannot make a temporary folder: " + std::string(std::strerror(errno)));
        return false;
    }
    return true;
}

bool Staging::Prepare(const std::string &input, const std::string &output, bool force,
                      const std::string &extension, const std::vector<InputFile> &inputs)
{
    FTarget = output;
    // The output first: refused, it should cost no copy of standard input.
    if (!IsStdStream(input) && !CheckInput(input))
        return false;
    if (!CheckOutput(output, force, inputs))
        return false;
    if (IsStdStream(input)) {
        if (!MakeTempFolder(ShownInput(input)))
            return false;
        FLibraryInput = (FTemp->Path() / "standard-input").string();
        FileHandle copy = Open(FLibraryInput, "wb");
        if (!copy) {
            Fail(ShownInput(input), "the staging copy in " + FTemp->Path().string() +
                                        " cannot be made: " + ErrorText(errno));
            return false;
        }
        SetBinary(stdin);
        CopyResult copied = CopyBytes(stdin, copy.get());
        // Closing can still report a failed write, so it is done by hand and checked; release
        // keeps the handle from closing the file a second time. A failure already in copied is
        // kept, as it came first. errno is cleared so that an older error is not reported for the
        // close.
        errno = 0;
        if (std::fclose(copy.release()) != 0 && copied)
            copied = {CopyResult::WriteFailed, errno};
        switch (copied.What) {
        case CopyResult::Copied: break;
        case CopyResult::Interrupted:
            Fail(ShownInput(input), InterruptedReason(CaughtSignal()));
            return false;
        case CopyResult::ReadFailed:
            Fail(ShownInput(input), "cannot be read: " + ErrorText(copied.Error));
            return false;
        case CopyResult::WriteFailed:
            Fail(ShownInput(input), "the staging copy in " + FTemp->Path().string() +
                                        " could not be written: " + ErrorText(copied.Error));
            return false;
        }
    } else {
        FLibraryInput = input;
    }

    // From here FLibraryOutput may differ from FTarget, which keeps the name the user gave for
    // Deliver and its messages.
    FStaged = IsStdStream(output) ||
              platform::InspectOutputName(output).Kind == platform::OutputKind::BlockDevice;
    if (FStaged) {
        if (!MakeTempFolder(ShownOutput(output)))
            return false;
        FLibraryOutput = (FTemp->Path() / ("output" + extension)).string();
    } else {
        FLibraryOutput = output;
    }
    return true;
}

bool Staging::Deliver()
{
    // Not staged: the library was given the target itself, so there is nothing to copy.
    if (!FStaged)
        return true;
    FileHandle staged = Open(FLibraryOutput, "rb");
    if (!staged) {
        Fail(ShownOutput(FTarget),
             "the converted file is gone: " + std::string(std::strerror(errno)));
        return false;
    }
    if (IsStdStream(FTarget)) {
        SetBinary(stdout);
        // stdout is not closed here, so the flush at the end of CopyBytes is what brings a late
        // write failure to light.
        CopyResult copied = CopyBytes(staged.get(), stdout);
        if (!copied) {
            Fail(ShownOutput(FTarget), DeliveryFailure(copied));
            return false;
        }
        return true;
    }
    // A block device, with --force: written from its first byte.
    FileHandle target = Open(FTarget, "r+b");
    // The mode r+b neither creates nor empties the target, so a device that has gone gives an
    // error here instead of a new plain file.
    if (!target) {
        Fail(FTarget, "cannot be opened: " + ErrorText(errno));
        return false;
    }
    CopyResult copied = CopyBytes(staged.get(), target.get());
    errno = 0;
    if (std::fclose(target.release()) != 0 && copied)
        copied = {CopyResult::WriteFailed, errno};
    if (!copied) {
        Fail(FTarget, DeliveryFailure(copied));
        return false;
    }
    return true;
}

} // namespace rawbridge::cli
