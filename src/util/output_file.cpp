/*
 * Writes output so that an existing file keeps its content until its replacement is complete.
 * ReplacementFile is used in the order Create, Write, Finish, MoveIntoPlace: bytes go to a
 * temporary file in the target's folder, which takes the target's name only after it has been
 * flushed and closed. Streams are the exception and are written directly. Discard drops unfinished
 * work at any point, and the destructor calls it. OutputTextFile sits on top, gathering lines in
 * memory and passing them on in chunks through FBehind, which must be waited for before anything
 * is written to the file directly.
 */
#include "util/output_file.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "util/failure_reason.h"

namespace rawbridge {

namespace {

// The separator stays on, so a file name can be appended as it is: "out/a.txt" gives "out/",
// "C:a.txt" gives "C:", and a bare "a.txt" gives the empty text, which callers turn into "." where
// a folder is needed.
std::string FolderOf(const std::string &path)
{
    std::size_t cut = path.find_last_of("/\\:");
    if (cut == std::string::npos)
        return {};
    return path.substr(0, cut + 1);
}

// A folder as a person names it: without the separator that ends it.
std::string FolderShown(const std::string &folder)
{
    if (folder.empty())
        return ".";
    // The size test keeps the root "/" from being shown as nothing.
    if (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        return folder.substr(0, folder.size() - 1);
    return folder;
}

std::string Quoted(const std::string &name)
{
    return "'" + name + "'";
}

// Atomic, so that threads creating files at the same time draw different numbers; the process id
// in the name separates processes.
std::atomic<unsigned long> TempCounter{0};

// A fresh name for a temporary file in folder.
std::string TemporaryNameIn(const std::string &folder)
{
    return folder + "~rawbridge-" + std::to_string(platform::ProcessId()) + "-" +
           std::to_string(TempCounter.fetch_add(1)) + ".tmp";
}

std::string InputFileReason(const std::string &target)
{
    return Quoted(target) + " is the input file; not replaced";
}

// Compares file identities rather than spellings. An unknown identity matches nothing, so such a
// target counts as no input.
bool IsOneOf(const platform::FileIdentity &identity, const std::vector<std::string> &inputs)
{
    if (!identity.Known)
        return false;
    for (const std::string &input : inputs)
        if (platform::IdentityOf(input) == identity)
            return true;
    return false;
}

} // namespace

bool IsAnInputFile(const std::string &target, const std::vector<std::string> &inputs)
{
    if (inputs.empty() || !IsOneOf(platform::IdentityOf(target), inputs))
        return false;
    SetFailureReason(InputFileReason(target));
    return true;
}

ReplacementFile::~ReplacementFile()
{
    Discard();
}

bool ReplacementFile::Create(const std::string &target, const std::vector<std::string> &inputs)
{
    // Drops whatever an earlier Create left, so one object can serve several files in turn.
    Discard();
    // FName keeps the name as the caller gave it, for messages. FTarget may be changed below to
    // the inspected path, which decides the temporary file's folder and the final replacement.
    FName = FTarget = target;
    FStraight = false;
    if (target.empty()) {
        SetFailureReason("no output file name was given");
        return false;
    }
    platform::OutputName out = platform::InspectOutputName(target);
    // Before anything is made: with the input gone, a failure later could
    // not even give the job back.
    if (IsOneOf(out.Identity, inputs)) {
        SetFailureReason(InputFileReason(target));
        return false;
    }
    switch (out.Kind) {
    case platform::OutputKind::BlockDevice:
        // Written straight, a job would go over the first blocks of a disk.
        SetFailureReason("the output name " + Quoted(target) +
                         " is a block device (a disk or a partition); not written");
        return false;
    case platform::OutputKind::Folder:
        SetFailureReason("the output name " + Quoted(target) + " is a folder");
        return false;
    case platform::OutputKind::Unreachable:
        SetFailureReason("cannot create " + Quoted(target) + ": " + out.Error);
        return false;
    case platform::OutputKind::Stream:
        FFile = platform::OpenStreamForWriting(target);
        if (!FFile) {
            SetFailureReason("cannot open " + Quoted(target) + ": " + platform::LastErrorText());
            return false;
        }
        // With FStraight set, Finish skips the naming step and MoveIntoPlace has nothing to move.
        FStraight = true;
        return true;
    case platform::OutputKind::RegularFile:
        if (!out.Writable) {
            SetFailureReason("cannot replace " + Quoted(target) + ": " + out.Error);
            return false;
        }
        FTarget = out.Path;
        return CreateTemporary(true);
    case platform::OutputKind::Missing: break;
    }
    FTarget = out.Path;
    return CreateTemporary(false);
}

// Tries a nameless file first and falls back to a named one. Either way FFile is open on success;
// FTempName is filled only for the named kind, and that is how Discard knows whether there is a
// name to remove.
bool ReplacementFile::CreateTemporary(bool replacing)
{
    std::string folder = FolderOf(FTarget);
    // A file without a name cannot be left behind, not even by a kill.
    FFile = platform::CreateNamelessFile(folder.empty() ? "." : folder);
    if (FFile) {
        FNameless = true;
        if (replacing)
            platform::KeepPermissions(FFile, FTarget);
        return true;
    }
    // A few tries with fresh names: another process may hold one of them.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = TemporaryNameIn(folder);
        bool exists = false;
        FFile = platform::CreateTemporaryFile(name, exists);
        if (FFile) {
            FTempName = name;
            if (replacing)
                platform::KeepPermissions(FFile, FTarget);
            return true;
        }
        if (exists)
            continue;
        // Taken before IsDirectory runs, since that call may change the last error.
        std::string why = platform::LastErrorText();
        if (!platform::IsDirectory(folder.empty() ? "." : folder))
            SetFailureReason("the output folder " + Quoted(FolderShown(folder)) +
                             " does not exist");
        else
            SetFailureReason("cannot create " + Quoted(FName) + ": " + why);
        return false;
    }
    SetFailureReason("cannot create " + Quoted(FName) + ": no free temporary name in " +
                     Quoted(FolderShown(folder)));
    return false;
}

// Needs FFile still open, as the name is given through the handle. Once it succeeds, closing no
// longer disposes of the file, so FTempName is set for Discard to remove it by name.
bool ReplacementFile::NameTemporary()
{
    std::string folder = FolderOf(FTarget);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = TemporaryNameIn(folder);
        bool exists = false;
        if (platform::NameNamelessFile(FFile, name, exists)) {
            FTempName = name;
            FNameless = false;
            return true;
        }
        if (!exists) {
            SetFailureReason("cannot create " + Quoted(FName) + ": " + platform::LastErrorText());
            return false;
        }
    }
    SetFailureReason("cannot create " + Quoted(FName) + ": no free temporary name in " +
                     Quoted(FolderShown(folder)));
    return false;
}

// Reports a cancellation by return value and failure reason, where Write throws instead. Without a
// watch nothing can be cancelled.
bool ReplacementFile::Interrupted()
{
    if (!FWatch || !FWatch->CancelRequested())
        return false;
    SetFailureReason(ConversionCancelled().what());
    return true;
}

void ReplacementFile::WriteFailed(int errorNumber)
{
    SetFailureReason("write failed on " + Quoted(FName) + ": " +
                     platform::ErrorNumberText(errorNumber));
}

void ReplacementFile::Write(std::string_view bytes)
{
    if (!FFile)
        throw IoError("output file is not open");
    if (FWatch && FWatch->CancelRequested())
        throw ConversionCancelled();
    // An empty write skips fwrite but has still passed the cancellation check. The bytes are
    // counted further down only once all of them were accepted.
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), FFile) != bytes.size()) {
        WriteFailed(errno);
        throw IoError("cannot write " + FName);
    }
    if (FWatch)
        FWatch->OutputBytes.fetch_add(bytes.size(), std::memory_order_relaxed);
}

bool ReplacementFile::Finish()
{
    if (!FFile)
        return false;
    // Cleared so that an old error number is not reported for this flush.
    errno = 0;
    bool ok = std::fflush(FFile) == 0;
    // The stream's error flag also catches a failure of an earlier write, even when this flush
    // succeeds.
    ok = std::ferror(FFile) == 0 && ok;
    // Saved here because the naming calls below may overwrite errno.
    int error = errno;
    // What stays of the temporary file once it is closed: a nameless one
    // gets its name now, a marked one loses its mark. Neither is done for a
    // conversion that is failing anyway.
    bool kept = true;
    if (ok && !FStraight) {
        if (Interrupted())
            kept = false;
        else if (FNameless)
            kept = NameTemporary();
        else if (!platform::KeepTemporaryFile(FFile)) {
            SetFailureReason("cannot create " + Quoted(FName) + ": " + platform::LastErrorText());
            kept = false;
        }
    }
    errno = 0;
    // fclose stands first in the condition so that it runs even after a failure. Its error number
    // is used only if the flush left none.
    ok = std::fclose(FFile) == 0 && ok;
    if (!error)
        error = errno;
    // Cleared before Discard can run, which would otherwise close the same handle twice.
    FFile = nullptr;
    FNameless = false;
    if (!ok)
        WriteFailed(error ? error : EIO);
    if (!ok || !kept) {
        Discard();
        return false;
    }
    return true;
}

bool ReplacementFile::MoveIntoPlace()
{
    // Finish must have closed the file first.
    if (FFile)
        return false;
    if (FStraight) {
        FStraight = false;
        return true;
    }
    if (FTempName.empty())
        return false;
    // The last moment at which an interrupted run can leave the earlier
    // file as it was.
    if (Interrupted()) {
        platform::RemoveFile(FTempName);
        FTempName.clear();
        return false;
    }
    bool ok = platform::ReplaceFile(FTempName, FTarget);
    if (!ok) {
        // The reason is recorded before RemoveFile, which may change the last error.
        SetFailureReason("cannot replace " + Quoted(FTarget) + ": " + platform::LastErrorText());
        platform::RemoveFile(FTempName);
    }
    // Forgotten on success too, so that a later Discard does not try to remove a name that has
    // been moved away.
    FTempName.clear();
    return ok;
}

void ReplacementFile::Discard()
{
    if (FFile) {
        // A nameless file, or one marked for deletion, goes with its handle.
        std::fclose(FFile);
        FFile = nullptr;
    }
    FStraight = false;
    FNameless = false;
    if (!FTempName.empty()) {
        platform::RemoveFile(FTempName);
        FTempName.clear();
    }
}

bool WriteWholeFile(const std::string &target, std::string_view bytes,
                    const std::vector<std::string> &inputs)
{
    ReplacementFile file;
    if (!file.Create(target, inputs))
        return false;
    try {
        file.Write(bytes);
    } catch (const IoError &) {
        // Write has already recorded the reason here; a cancellation sets none, so the next
        // handler does. On both paths the destructor of file discards the temporary.
        return false;
    } catch (const ConversionCancelled &e) {
        SetFailureReason(e.what());
        return false;
    }
    return file.Commit();
}

bool OutputTextFile::OpenOutputFile(const std::string &name, const std::vector<std::string> &inputs)
{
    FPendingSize = 0;
    if (FFile.Create(name, inputs))
        return true;
    platform::ShowErrorBox(ErrorCreatingOutputFile);
    return false;
}

void OutputTextFile::HandPending()
{
    // The count is reset before the call, so bytes already handed over are not pending any more
    // even if Hand throws.
    const std::size_t size = FPendingSize;
    FPendingSize = 0;
    FBehind.Hand(FPending, size);
}

void OutputTextFile::WriteOutputLine(std::string_view line)
{
    // The two extra bytes are the CR and LF: a line of 10 bytes needs 12, and with 100 pending it
    // just fits a room of 112.
    const std::size_t need = line.size() + 2;
    if (FPendingSize + need > FPending.size()) [[unlikely]] {
        WriteOutputLineWithoutRoom(line);
        return;
    }
    Append(line);
}

// Also taken by the first line, when FPending is still empty and gets its room here. Pending text
// is handed on before the new line is placed, which keeps the lines in order.
void OutputTextFile::WriteOutputLineWithoutRoom(std::string_view line)
{
    if (FPending.size() < 2 * ChunkSize)
        FPending.resize(2 * ChunkSize);
    if (FPendingSize > 0)
        HandPending();
    if (line.size() + 2 > FPending.size()) {
        // Longer than the room: straight to the file, after what came first.
        FBehind.Wait();
        FFile.Write(line);
        FFile.Write("\r\n");
        return;
    }
    Append(line);
}

// The caller must have made sure of room for the line and its two end bytes. "ab" at position 0
// fills bytes 0 to 3 and leaves FPendingSize at 4. On reaching ChunkSize the text is handed on at
// once, so less than a chunk stays pending.
void OutputTextFile::Append(std::string_view line)
{
    const std::size_t need = line.size() + 2;
    char *at = FPending.data() + FPendingSize;
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!line.empty())
        std::memcpy(at, line.data(), line.size());
    at[line.size()] = '\r';
    at[line.size() + 1] = '\n';
    FPendingSize += need;
    if (FPendingSize >= ChunkSize)
        HandPending();
}

int OutputTextFile::CloseOutputFile()
{
    if (!FFile.IsOpen())
        return 103; // file not open
    try {
        // Chunks handed over earlier must be in the file before the remainder is written after
        // them.
        FBehind.Wait();
        FFile.Write(std::string_view(FPending.data(), FPendingSize));
        FPendingSize = 0;
    } catch (const IoError &) {
        FFile.Discard();
        return 101; // disk write error
    }
    if (!FFile.Finish())
        return 101; // disk write error
    if (FFile.MoveIntoPlace())
        return 0;
    platform::ShowErrorBox(ErrorCreatingOutputFile);
    return 5; // access denied
}

} // namespace rawbridge
