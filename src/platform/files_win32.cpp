#include <windows.h>
// <windows.h> renames ReplaceFile to ReplaceFileA; ours is a function of its own.
#undef ReplaceFile

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/files.h"

namespace rawbridge::platform {

namespace {

thread_local DWORD LastError = 0;

bool Fail()
{
    LastError = ::GetLastError();
    return false;
}

std::FILE *StreamOf(HANDLE h, const std::string &removeOnFailure)
{
    int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_BINARY | _O_WRONLY);
    if (fd < 0) {
        ::CloseHandle(h);
        if (!removeOnFailure.empty())
            ::DeleteFileA(removeOnFailure.c_str());
        return nullptr;
    }
    std::FILE *f = ::_fdopen(fd, "wb");
    if (!f) {
        ::_close(fd);
        if (!removeOnFailure.empty())
            ::DeleteFileA(removeOnFailure.c_str());
    }
    return f;
}

// The name that a symbolic link or junction leads to; the name itself when
// the system cannot tell.
std::string FinalName(HANDLE h, const std::string &name)
{
    char buf[MAX_PATH * 4];
    DWORD n =
        ::GetFinalPathNameByHandleA(h, buf, sizeof buf, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0 || n >= sizeof buf)
        return name;
    std::string path(buf, n);
    if (path.rfind("\\\\?\\UNC\\", 0) == 0)
        return "\\\\" + path.substr(8);
    if (path.rfind("\\\\?\\", 0) == 0)
        return path.substr(4);
    return path;
}

FileIdentity IdentityOfInformation(const BY_HANDLE_FILE_INFORMATION &info)
{
    FileIdentity id;
    id.Known = true;
    id.Volume = info.dwVolumeSerialNumber;
    id.Index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return id;
}

FileIdentity IdentityOfHandle(HANDLE h)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (h == INVALID_HANDLE_VALUE || ::GetFileType(h) != FILE_TYPE_DISK ||
        !::GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return {};
    return IdentityOfInformation(info);
}

std::string Upper(std::string text)
{
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool StartsWith(const std::string &text, const char *lead)
{
    return text.rfind(lead, 0) == 0;
}

// The device names of disks and partitions, what POSIX calls block devices:
// \\.\C: (a volume; \\.\C:\... is a path), \\.\PhysicalDrive0, \\.\Harddisk0Partition1,
// \\.\HarddiskVolume2, \\.\CdRom0, \\?\Volume{...} without a path after it and
// \\?\GLOBALROOT\Device\Harddisk...
bool IsDiskDeviceName(const std::string &name)
{
    std::string upper = Upper(name);
    for (char &c : upper)
        if (c == '/')
            c = '\\';
    if (!StartsWith(upper, "\\\\.\\") && !StartsWith(upper, "\\\\?\\"))
        return false;
    std::string rest = upper.substr(4);
    if (rest.size() == 2 && rest[1] == ':' && rest[0] >= 'A' && rest[0] <= 'Z')
        return true;
    if (StartsWith(rest, "VOLUME{"))
        return rest.find('\\') == std::string::npos;
    return StartsWith(rest, "PHYSICALDRIVE") || StartsWith(rest, "HARDDISK") ||
           StartsWith(rest, "CDROM") || StartsWith(rest, "GLOBALROOT\\DEVICE\\HARDDISK") ||
           StartsWith(rest, "GLOBALROOT\\DEVICE\\CDROM");
}

} // namespace

FileIdentity IdentityOf(const std::string &path)
{
    if (path.empty())
        return {};
    HANDLE h =
        ::CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return {};
    FileIdentity id = IdentityOfHandle(h);
    ::CloseHandle(h);
    return id;
}

FileIdentity IdentityOfStream(std::FILE *stream)
{
    if (!stream)
        return {};
    return IdentityOfHandle(reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream))));
}

OutputName InspectOutputName(const std::string &name)
{
    OutputName out;
    out.Path = name;
    if (IsDiskDeviceName(name)) {
        out.Kind = OutputKind::BlockDevice;
        return out;
    }
    // \\.\ names are devices and pipes: opening one to look at it could
    // take the only instance of a pipe.
    if (name.rfind("\\\\.\\", 0) == 0) {
        out.Kind = OutputKind::Stream;
        return out;
    }
    HANDLE h =
        ::CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD e = ::GetLastError();
        if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) {
            out.Kind = OutputKind::Missing;
            return out;
        }
        // Held open by another program, say: the attributes still tell.
        DWORD a = ::GetFileAttributesA(name.c_str());
        if (a == INVALID_FILE_ATTRIBUTES) {
            LastError = e;
            out.Kind = OutputKind::Unreachable;
            out.Error = LastErrorText();
            return out;
        }
        out.Kind = (a & FILE_ATTRIBUTE_DIRECTORY) ? OutputKind::Folder : OutputKind::RegularFile;
        if (a & FILE_ATTRIBUTE_READONLY) {
            out.Writable = false;
            out.Error = "permission denied (the file is read-only)";
        }
        return out;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(h) != FILE_TYPE_DISK) {
        out.Kind = OutputKind::Stream;
    } else if (!::GetFileInformationByHandle(h, &info)) {
        out.Kind = OutputKind::RegularFile;
    } else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        out.Kind = OutputKind::Folder;
    } else {
        out.Kind = OutputKind::RegularFile;
        out.Identity = IdentityOfInformation(info);
        if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
            out.Writable = false;
            out.Error = "permission denied (the file is read-only)";
        }
        if (::GetFileAttributesA(name.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT)
            out.Path = FinalName(h, name);
    }
    ::CloseHandle(h);
    return out;
}

std::FILE *OpenForReading(const std::string &path)
{
    return std::fopen(path.c_str(), "rb");
}

long long ReadFileAt(std::FILE *file, char *to, std::size_t length, unsigned long long offset)
{
    HANDLE h = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(file)));
    if (h == INVALID_HANDLE_VALUE) {
        LastError = ERROR_INVALID_HANDLE;
        return -1;
    }
    // One read takes at most a DWORD's worth; the caller reads on.
    const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(length, DWORD(1) << 30));
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    if (::ReadFile(h, to, ask, &got, &at))
        return got;
    if (::GetLastError() == ERROR_HANDLE_EOF)
        return 0;
    Fail();
    return -1;
}

// Large pages need a privilege that programs seldom hold: a plain block.
ReadBuffer::ReadBuffer(std::size_t size) : FSize(size)
{
    if (size != 0 && !(FData = static_cast<char *>(std::malloc(size))))
        throw std::bad_alloc();
}

ReadBuffer::~ReadBuffer()
{
    std::free(FData);
}

std::FILE *CreateNewFile(const std::string &path, bool &exists)
{
    exists = false;
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        Fail();
        exists = LastError == ERROR_FILE_EXISTS || LastError == ERROR_ALREADY_EXISTS;
        return nullptr;
    }
    return StreamOf(h, path);
}

std::FILE *CreateNamelessFile(const std::string &)
{
    // Win32 has no file without a name: the named temporary file below is
    // deleted by the system instead.
    return nullptr;
}

bool NameNamelessFile(std::FILE *, const std::string &, bool &exists)
{
    exists = false;
    LastError = ERROR_NOT_SUPPORTED;
    return false;
}

void UseNamelessFiles(bool) {}

namespace {

bool SetDeleteWhenClosed(HANDLE h, bool remove)
{
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = remove ? TRUE : FALSE;
    return ::SetFileInformationByHandle(h, FileDispositionInfo, &disposition, sizeof disposition) !=
           0;
}

} // namespace

std::FILE *CreateTemporaryFile(const std::string &path, bool &exists)
{
    exists = false;
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        Fail();
        exists = LastError == ERROR_FILE_EXISTS || LastError == ERROR_ALREADY_EXISTS;
        return nullptr;
    }
    // Marked for deletion while it is open: however the process ends (a
    // crash, TerminateProcess, the task manager) the system closes the
    // handle and the file goes. KeepTemporaryFile takes the mark back once
    // the conversion succeeded. A system that cannot mark it gets the
    // temporary file as it was before, removed on every path but a kill.
    SetDeleteWhenClosed(h, true);
    return StreamOf(h, path);
}

bool KeepTemporaryFile(std::FILE *file)
{
    HANDLE h =
        file ? reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(file))) : INVALID_HANDLE_VALUE;
    if (h == INVALID_HANDLE_VALUE) {
        LastError = ERROR_INVALID_HANDLE;
        return false;
    }
    if (SetDeleteWhenClosed(h, false))
        return true;
    Fail();
    // A file that was never marked (the system refused the mark when it
    // was made) stays when closed anyway.
    FILE_STANDARD_INFO standard{};
    return ::GetFileInformationByHandleEx(h, FileStandardInfo, &standard, sizeof standard) &&
           !standard.DeletePending;
}

std::FILE *OpenStreamForWriting(const std::string &path)
{
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        Fail();
        return nullptr;
    }
    return StreamOf(h, std::string());
}

void KeepPermissions(std::FILE *, const std::string &)
{
    // ReplaceFile below keeps the replaced file's attributes and security.
}

bool ReplaceFile(const std::string &from, const std::string &to)
{
    // The system's replace keeps what belongs to the file (attributes,
    // access rights, creation time); a plain move where it cannot.
    if (::GetFileAttributesA(to.c_str()) != INVALID_FILE_ATTRIBUTES &&
        ::ReplaceFileA(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                       nullptr))
        return true;
    if (::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    return Fail();
}

bool RemoveFile(const std::string &path)
{
    return ::DeleteFileA(path.c_str()) != 0 || Fail();
}

bool IsDirectory(const std::string &path)
{
    DWORD a = ::GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::string LastErrorText()
{
    char buf[512] = {0};
    DWORD n = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                               LastError, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), buf,
                               sizeof buf, nullptr);
    std::string text(buf, n);
    while (!text.empty() &&
           (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    return text.empty() ? "error " + std::to_string(LastError) : text;
}

std::string ErrorNumberText(int code)
{
    char buf[256] = {0};
    if (::strerror_s(buf, sizeof buf, code) != 0 || !buf[0])
        return "error " + std::to_string(code);
    return buf;
}

unsigned long ProcessId()
{
    return ::GetCurrentProcessId();
}

} // namespace rawbridge::platform
