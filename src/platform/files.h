// Files by ANSI name: reading whole files, and the pieces of writing an
// output file that never destroys what it replaces: what the output name is,
// which file a name stands for (its identity), a temporary file that the
// system removes when the process ends before the file is kept, keeping the
// permissions of the file it replaces, the replace-move, and writing
// straight to a device or stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

namespace rawbridge::platform {

// Which file a name stands for, whatever name reaches it (a symbolic link,
// a hard link, "..", another spelling): device and inode on POSIX, volume
// serial number and file index on Win32.
struct FileIdentity {
    bool Known = false; // false: no such file, or the system cannot tell
    std::uint64_t Volume = 0, Index = 0;
    bool operator==(const FileIdentity &other) const
    {
        return Known && other.Known && Volume == other.Volume && Index == other.Index;
    }
};

// The identity of the file a name leads to (symbolic links followed).
FileIdentity IdentityOf(const std::string &path);
// The identity of the regular file behind an open stream (standard input
// redirected from a file, say); unknown for a terminal, pipe or device.
FileIdentity IdentityOfStream(std::FILE *stream);

// What an output name is, once symbolic links are followed.
enum class OutputKind {
    Missing,     // nothing of that name yet (nor, perhaps, its folder)
    RegularFile, // replaced through a temporary file beside it
    Folder,      // cannot be an output file
    Stream,      // a character device, FIFO or socket, or a stream of this
                 // process such as /dev/stdout: written straight, never replaced
    BlockDevice, // a disk or a partition (\\.\PhysicalDrive0, \\.\C: on
                 // Windows): never written by the library
    Unreachable, // cannot be examined: see Error
};

struct OutputName {
    OutputKind Kind = OutputKind::Missing;
    // Where a replaced or new file goes: the last name of a chain of
    // symbolic links (the name itself when it is none).
    std::string Path;
    // RegularFile: whether the caller may write the file.
    bool Writable = true;
    // Why the name cannot be examined, or (for a file the caller may not
    // write) why not; in plain words.
    std::string Error;
    // The regular file the name leads to (a RegularFile, or a Stream such as
    // /dev/stdout redirected to a file); unknown otherwise.
    FileIdentity Identity;
};

OutputName InspectOutputName(const std::string &name);

// Opens an existing file for binary reading; nullptr when it cannot.
std::FILE *OpenForReading(const std::string &path);
// Reads up to length bytes of a file opened by OpenForReading, from offset
// on; reads of different parts may run on several threads at once. The
// position of the stream is left undefined: read the rest through this
// function too. The number of bytes read (0 at the end of the file), or -1
// when the read fails, LastErrorText then telling why on the calling thread.
long long ReadFileAt(std::FILE *file, char *to, std::size_t length, unsigned long long offset);

// Room that is filled once, as the bytes of a file read whole and the views
// of its lines are: not cleared first (each byte is written once, by the
// read or the split), and a large one laid out so that the system may back
// it with large pages, which take far fewer page faults to fill.
// Moving it keeps the bytes in place. Raises std::bad_alloc.
class ReadBuffer {
public:
    ReadBuffer() = default;
    explicit ReadBuffer(std::size_t size);
    ~ReadBuffer();
    ReadBuffer(ReadBuffer &&other) noexcept
        : FData(std::exchange(other.FData, nullptr)), FSize(std::exchange(other.FSize, 0))
    {
    }
    ReadBuffer &operator=(ReadBuffer &&other) noexcept
    {
        ReadBuffer old(std::move(*this));
        FData = std::exchange(other.FData, nullptr);
        FSize = std::exchange(other.FSize, 0);
        return *this;
    }
    ReadBuffer(const ReadBuffer &) = delete;
    ReadBuffer &operator=(const ReadBuffer &) = delete;

    char *Data() const { return FData; }
    std::size_t Size() const { return FSize; }
    // Gives up the bytes past size (the file was shorter than its size said).
    void Shrink(std::size_t size)
    {
        if (size < FSize)
            FSize = size;
    }

private:
    char *FData = nullptr;
    std::size_t FSize = 0;
};
// Creates a file that does not exist yet, for binary writing; nullptr when
// it cannot, with exists telling whether the name was taken.
std::FILE *CreateNewFile(const std::string &path, bool &exists);

// The temporary file of an output, which must not outlive a process that
// ends before the file is kept, however it ends (a kill too).
//
// CreateNamelessFile makes a file without a name in folder (Linux:
// O_TMPFILE), which the system frees when it is closed unnamed; nullptr
// where the system or the file system offers none, and then the caller
// takes a named temporary file. NameNamelessFile gives it a name that must
// not exist yet, once its bytes are written and before it is closed; false
// when it cannot, exists telling whether the name was taken.
std::FILE *CreateNamelessFile(const std::string &folder);
bool NameNamelessFile(std::FILE *file, const std::string &path, bool &exists);
// A named temporary file, made as CreateNewFile makes a file; on Win32 the
// system deletes it when the process ends before KeepTemporaryFile (it is
// marked for deletion while open). Elsewhere a plain new file.
std::FILE *CreateTemporaryFile(const std::string &path, bool &exists);
// Before the temporary file is closed: it stays when closed. False when the
// system cannot unmark it (closing it would delete it).
bool KeepTemporaryFile(std::FILE *file);
// Tests select the named temporary file where the nameless one would be
// taken, to see the fallback work; true by default.
void UseNamelessFiles(bool use);
// Opens a device or stream for writing without creating or truncating it.
std::FILE *OpenStreamForWriting(const std::string &path);
// Gives file the permission bits of the regular file original, and its owner
// where the process may set it; nothing where the system keeps them on the
// replace-move itself.
void KeepPermissions(std::FILE *file, const std::string &original);
// Moves from over to, replacing an existing file.
bool ReplaceFile(const std::string &from, const std::string &to);
bool RemoveFile(const std::string &path);
bool IsDirectory(const std::string &path);
// The system's text for the error of the last failed call of this layer on
// this thread ("No such file or directory").
std::string LastErrorText();
// The system's text for a C library error number (errno).
std::string ErrorNumberText(int code);
// A number that differs between processes, for unique temporary names.
unsigned long ProcessId();

} // namespace rawbridge::platform
