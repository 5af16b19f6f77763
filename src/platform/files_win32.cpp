#include <windows.h>
// <windows.h> renames ReplaceFile to ReplaceFileA; ours is a function of its own.
#undef ReplaceFile

#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "platform/files.h"

namespace rawbridge::platform {

std::FILE *OpenForReading(const std::string &path)
{
    return std::fopen(path.c_str(), "rb");
}

std::FILE *CreateNewFile(const std::string &path)
{
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return nullptr;
    int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_BINARY | _O_WRONLY);
    if (fd < 0) {
        ::CloseHandle(h);
        ::DeleteFileA(path.c_str());
        return nullptr;
    }
    std::FILE *f = ::_fdopen(fd, "wb");
    if (!f) {
        ::_close(fd);
        ::DeleteFileA(path.c_str());
    }
    return f;
}

bool ReplaceFile(const std::string &from, const std::string &to)
{
    return ::MoveFileExA(from.c_str(), to.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool RemoveFile(const std::string &path)
{
    return ::DeleteFileA(path.c_str()) != 0;
}

bool IsDirectory(const std::string &path)
{
    DWORD a = ::GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

unsigned long ProcessId()
{
    return ::GetCurrentProcessId();
}

} // namespace rawbridge::platform
