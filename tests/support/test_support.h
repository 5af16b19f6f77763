// Helpers shared by the test suites: temporary folders, whole files, and the
// corpus of real field files (absent in a clone without ../shared).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rawbridge::test {

// A fresh folder, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::filesystem::path &Path() const { return FPath; }
    std::string File(std::string_view name) const { return (FPath / name).string(); }

private:
    std::filesystem::path FPath;
};

std::string ReadFile(const std::string &path);
void WriteFile(const std::string &path, std::string_view bytes);
// Lines joined with CR LF after each, as the writers end them.
std::string CrLf(const std::vector<std::string> &lines);
// Text with LF line ends turned into CR LF.
std::string ToCrLf(std::string_view text);
// Files of the tests/ folder.
std::string TestDataPath(std::string_view relative);
// The Nikon raw files of the corpus; empty when the corpus is absent.
std::vector<std::string> CorpusNikonFiles();
// The names in a folder, sorted.
std::vector<std::string> FolderListing(const std::filesystem::path &folder);
// Every name below a folder, with the bytes of regular files and the target
// of symbolic links: a folder compared before and after shows what changed.
std::map<std::string, std::string> FolderSnapshot(const std::filesystem::path &folder);

// An output with what the clock wrote blanked, for comparing two conversions
// of the same input: a job that states no time of its own is stamped with
// the time of the conversion, which may tick between two calls. Blanks the
// value of every TimeStamp attribute of a FieldLedger file and the date of a
// DC file's header record.
std::string WithoutClockStamps(std::string output);

// A device of the system to write to in a test: /dev/null, /dev/full or
// /dev/stdout by name. Root could replace the system's own node if the output
// file went wrong, so root gets the same device made in folder (a node of the
// same numbers; for stdout a link to /proc/self/fd/1); "" when it cannot.
std::string SystemDevice(const TempDir &folder, std::string_view name);

// A loop device over the file image: a block device that a test may write
// without risking a disk. Only root can make one; Path() is "" when it could
// not be made, and Why() says why. Detached when the object goes.
class LoopDevice {
public:
    explicit LoopDevice(const std::string &image);
    ~LoopDevice();
    LoopDevice(const LoopDevice &) = delete;
    LoopDevice &operator=(const LoopDevice &) = delete;
    const std::string &Path() const { return FPath; }
    const std::string &Why() const { return FWhy; }

private:
    std::string FPath, FWhy;
};

// Root passes every permission check, so a test of what a user may not do
// runs as the user nobody: root runs the current test again in a child
// process through setpriv or runuser. RunsUnprivileged tells the test to do
// its checks here; otherwise it calls RerunAsNobody, which fails the test
// when the child fails and skips it, saying why, when no tool can drop the
// privileges.
bool RunsUnprivileged();
void RerunAsNobody();

} // namespace rawbridge::test
