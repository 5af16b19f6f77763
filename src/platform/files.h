// Files by ANSI name: reading whole files, and the pieces of writing an
// output file that never destroys what it replaces: what the output name is,
// exclusive creation of a temporary file, keeping the permissions of the file
// it replaces, the replace-move, and writing straight to a device or stream.
#pragma once

#include <cstdio>
#include <string>

namespace rawbridge::platform {

// What an output name is, once symbolic links are followed.
enum class OutputKind {
    Missing,     // nothing of that name yet (nor, perhaps, its folder)
    RegularFile, // replaced through a temporary file beside it
    Folder,      // cannot be an output file
    Stream,      // a device, FIFO or socket, or a stream of this process such as
                 // /dev/stdout: written straight, never replaced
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
};

OutputName InspectOutputName(const std::string &name);

// Opens an existing file for binary reading; nullptr when it cannot.
std::FILE *OpenForReading(const std::string &path);
// Creates a file that does not exist yet, for binary writing; nullptr when
// it cannot, with exists telling whether the name was taken.
std::FILE *CreateNewFile(const std::string &path, bool &exists);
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
