#include "util/output_file.h"

#include <atomic>

#include "platform/dialogs.h"
#include "platform/files.h"

namespace rawbridge {

namespace {

std::string FolderOf(const std::string &path)
{
    std::size_t cut = path.find_last_of("/\\:");
    if (cut == std::string::npos)
        return {};
    return path.substr(0, cut + 1);
}

std::atomic<unsigned long> TempCounter{0};

} // namespace

ReplacementFile::~ReplacementFile()
{
    Discard();
}

bool ReplacementFile::Create(const std::string &target)
{
    Discard();
    FTarget = target;
    if (target.empty())
        return false;
    std::string folder = FolderOf(target);
    // A few tries with fresh names: another process may hold one of them.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = folder + "~rawbridge-" + std::to_string(platform::ProcessId()) + "-" +
                           std::to_string(TempCounter.fetch_add(1)) + ".tmp";
        FFile = platform::CreateNewFile(name);
        if (FFile) {
            FTempName = name;
            return true;
        }
        if (!platform::IsDirectory(folder.empty() ? "." : folder))
            break;
    }
    return false;
}

void ReplacementFile::Write(std::string_view bytes)
{
    if (!FFile)
        throw IoError("output file is not open");
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), FFile) != bytes.size())
        throw IoError("cannot write " + FTarget);
}

bool ReplacementFile::Finish()
{
    if (!FFile)
        return false;
    bool ok = std::fflush(FFile) == 0;
    ok = std::ferror(FFile) == 0 && ok;
    ok = std::fclose(FFile) == 0 && ok;
    FFile = nullptr;
    if (!ok)
        Discard();
    return ok;
}

bool ReplacementFile::MoveIntoPlace()
{
    if (FFile || FTempName.empty())
        return false;
    bool ok = platform::ReplaceFile(FTempName, FTarget);
    if (!ok)
        platform::RemoveFile(FTempName);
    FTempName.clear();
    return ok;
}

void ReplacementFile::Discard()
{
    if (FFile) {
        std::fclose(FFile);
        FFile = nullptr;
    }
    if (!FTempName.empty()) {
        platform::RemoveFile(FTempName);
        FTempName.clear();
    }
}

bool WriteWholeFile(const std::string &target, std::string_view bytes)
{
    ReplacementFile file;
    if (!file.Create(target))
        return false;
    try {
        file.Write(bytes);
    } catch (const IoError &) {
        return false;
    }
    return file.Commit();
}

bool OutputTextFile::OpenOutputFile(const std::string &name)
{
    FPending.clear();
    if (FFile.Create(name))
        return true;
    platform::ShowErrorBox(ErrorCreatingOutputFile);
    return false;
}

void OutputTextFile::WriteOutputLine(std::string_view line)
{
    if (FPending.capacity() < ChunkSize)
        FPending.reserve(ChunkSize + 1024);
    FPending += line;
    FPending += "\r\n";
    if (FPending.size() >= ChunkSize) {
        FFile.Write(FPending);
        FPending.clear();
    }
}

int OutputTextFile::CloseOutputFile()
{
    if (!FFile.IsOpen())
        return 103; // file not open
    try {
        FFile.Write(FPending);
        FPending.clear();
    } catch (const IoError &) {
        FPending.clear();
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
