#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <type_traits>

#include "platform/files.h"

namespace rawbridge::platform {

namespace {

std::string FolderOf(const std::string &path)
{
    std::size_t cut = path.rfind('/');
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// Names under /proc (reached through /dev/stdout, /dev/fd/N ...) stand for
// open files of this process: writing there means writing to that stream,
// never replacing the file behind it.
bool IsInProc(const std::string &path)
{
    std::string folder = FolderOf(path);
    char resolved[PATH_MAX];
    if (!::realpath(folder.empty() ? "." : folder.c_str(), resolved))
        return false;
    return std::strncmp(resolved, "/proc/", 6) == 0 || std::strcmp(resolved, "/proc") == 0;
}

// Follows a chain of symbolic links to its last name, which need not exist.
// procStream tells whether a name on the way lies under /proc.
std::string LastNameOfLinks(const std::string &name, bool &procStream)
{
    std::string path = name;
    procStream = IsInProc(path);
    for (int hop = 0; hop < 40; ++hop) {
        char buf[PATH_MAX];
        ssize_t n = ::readlink(path.c_str(), buf, sizeof buf - 1);
        if (n < 0)
            break;
        std::string link(buf, static_cast<std::size_t>(n));
        path = link.front() == '/' ? link : FolderOf(path) + link;
        procStream = procStream || IsInProc(path);
    }
    return path;
}

FileIdentity IdentityOfStat(const struct stat &st)
{
    FileIdentity id;
    id.Known = true;
    id.Volume = static_cast<std::uint64_t>(st.st_dev);
    id.Index = static_cast<std::uint64_t>(st.st_ino);
    return id;
}

} // namespace

FileIdentity IdentityOf(const std::string &path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return {};
    return IdentityOfStat(st);
}

FileIdentity IdentityOfStream(std::FILE *stream)
{
    struct stat st {};
    if (!stream || ::fstat(::fileno(stream), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return IdentityOfStat(st);
}

OutputName InspectOutputName(const std::string &name)
{
    OutputName out;
    out.Path = name;
    bool procStream = false;
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            // Nothing there yet, or a link to a name that does not exist:
            // the new file goes where the links end.
            out.Kind = OutputKind::Missing;
            out.Path = LastNameOfLinks(name, procStream);
        } else {
            out.Kind = OutputKind::Unreachable;
            out.Error = ErrorNumberText(errno);
        }
        return out;
    }
    if (S_ISDIR(st.st_mode)) {
        out.Kind = OutputKind::Folder;
        return out;
    }
    if (S_ISBLK(st.st_mode)) {
        out.Kind = OutputKind::BlockDevice;
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        out.Kind = OutputKind::Stream;
        return out;
    }
    out.Identity = IdentityOfStat(st);
    std::string last = LastNameOfLinks(name, procStream);
    if (procStream) {
        out.Kind = OutputKind::Stream;
        return out;
    }
    out.Kind = OutputKind::RegularFile;
    out.Path = last;
    if (::access(last.c_str(), W_OK) != 0) {
        out.Writable = false;
        out.Error = errno == EACCES ? "permission denied" : ErrorNumberText(errno);
    }
    return out;
}

std::FILE *OpenForReading(const std::string &path)
{
    return std::fopen(path.c_str(), "rb");
}

long long ReadFileAt(std::FILE *file, char *to, std::size_t length, unsigned long long offset)
{
    const int fd = ::fileno(file);
    for (;;) {
        ssize_t n = ::pread(fd, to, length, static_cast<off_t>(offset));
        if (n >= 0)
            return n;
        if (errno != EINTR)
            return -1;
    }
}

namespace {

// The size of a large page, and the size from which a buffer is laid out for
// them. Large pages buy the read of a 1,000,000-line job 15 ms against 33 ms
// on plain pages (BM_LoadLines of build/bench/convert_bench).
constexpr std::size_t LargePage = std::size_t(2) << 20;

// Lets the system back the whole large pages inside [data, data + size),
// memory of this process not touched yet, with large pages; nothing where it
// has none.
void AdviseLargePages(void *data, std::size_t size)
{
#ifdef MADV_HUGEPAGE
    const std::uintptr_t from = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (from + LargePage - 1) & ~std::uintptr_t(LargePage - 1);
    const std::uintptr_t last = (from + size) & ~std::uintptr_t(LargePage - 1);
    if (data && last > first)
        ::madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

} // namespace

ReadBuffer::ReadBuffer(std::size_t size) : FSize(size)
{
    if (size == 0)
        return;
    void *data = nullptr;
    if (size >= LargePage) {
        if (::posix_memalign(&data, LargePage, size) != 0)
            throw std::bad_alloc();
        AdviseLargePages(data, size);
    } else if (!(data = std::malloc(size))) {
        throw std::bad_alloc();
    }
    FData = static_cast<char *>(data);
}

ReadBuffer::~ReadBuffer()
{
    std::free(FData);
}

std::FILE *CreateNewFile(const std::string &path, bool &exists)
{
    exists = false;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        exists = errno == EEXIST;
        return nullptr;
    }
    std::FILE *f = ::fdopen(fd, "wb");
    if (!f) {
        int e = errno;
        ::close(fd);
        ::unlink(path.c_str());
        errno = e;
    }
    return f;
}

namespace {

std::atomic<bool> NamelessFiles{true};

// A nameless file is named through /proc/self/fd (linkat with
// AT_EMPTY_PATH needs a privilege that few processes hold): without /proc
// it could not be named once written, so none is made.
bool CanNameNamelessFiles()
{
    static const bool can = ::access("/proc/self/fd", X_OK) == 0;
    return can;
}

} // namespace

void UseNamelessFiles(bool use)
{
    NamelessFiles = use;
}

std::FILE *CreateNamelessFile(const std::string &folder)
{
#ifdef O_TMPFILE
    if (!NamelessFiles || !CanNameNamelessFiles())
        return nullptr;
    // Refused where the kernel or the file system has no O_TMPFILE
    // (EOPNOTSUPP, EISDIR, EINVAL), and for any other reason: the named
    // file then tries, and names the reason if it fails too.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    std::FILE *f = ::fdopen(fd, "wb");
    if (!f)
        ::close(fd);
    return f;
#else
    (void)folder;
    return nullptr;
#endif
}

bool NameNamelessFile(std::FILE *file, const std::string &path, bool &exists)
{
    exists = false;
    if (!file)
        return false;
    const std::string self = "/proc/self/fd/" + std::to_string(::fileno(file));
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    exists = errno == EEXIST;
    return false;
}

std::FILE *CreateTemporaryFile(const std::string &path, bool &exists)
{
    // A killed process leaves this one behind: only where no nameless file
    // can be made.
    return CreateNewFile(path, exists);
}

bool KeepTemporaryFile(std::FILE *)
{
    return true;
}

std::FILE *OpenStreamForWriting(const std::string &path)
{
    // A regular file behind /dev/stdout is the caller's redirection: add to
    // it, as the shell's own descriptor would.
    struct stat st {};
    int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC;
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        flags |= O_APPEND;
    int fd = ::open(path.c_str(), flags);
    if (fd < 0)
        return nullptr;
    std::FILE *f = ::fdopen(fd, "wb");
    if (!f) {
        int e = errno;
        ::close(fd);
        errno = e;
    }
    return f;
}

void KeepPermissions(std::FILE *file, const std::string &original)
{
    struct stat st {};
    if (!file || ::stat(original.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    int fd = ::fileno(file);
    // Set-user and set-group bits only go with the owner that they were for.
    mode_t mode = st.st_mode & 07777;
    if (::fchown(fd, st.st_uid, st.st_gid) != 0)
        mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
    // A failure leaves the mode that the umask gave: sound, if not the same.
    ::fchmod(fd, mode);
}

bool ReplaceFile(const std::string &from, const std::string &to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool RemoveFile(const std::string &path)
{
    return ::unlink(path.c_str()) == 0;
}

bool IsDirectory(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string LastErrorText()
{
    return ErrorNumberText(errno);
}

std::string ErrorNumberText(int code)
{
    char buf[256] = {0};
    // The GNU strerror_r returns its text; the POSIX one fills buf.
    auto r = ::strerror_r(code, buf, sizeof buf);
    if constexpr (std::is_same_v<decltype(r), char *>)
        return r ? std::string(r) : std::string(buf);
    else
        return buf[0] ? std::string(buf) : "error " + std::to_string(code);
}

unsigned long ProcessId()
{
    return static_cast<unsigned long>(::getpid());
}

} // namespace rawbridge::platform
