#include "cli/staging.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "cli/common.h"
#include "cli/options.h"

namespace rawbridge::cli {

namespace {

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE *)>;

FileHandle Open(const std::string &name, const char *mode)
{
    return FileHandle(std::fopen(name.c_str(), mode), &std::fclose);
}

} // namespace

bool Staging::MakeTempFolder(const std::string &shownName)
{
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
                      const std::string &extension)
{
    FTarget = output;
    if (IsStdStream(input)) {
        if (!MakeTempFolder(ShownInput(input)))
            return false;
        FLibraryInput = (FTemp->Path() / "standard-input").string();
        FileHandle copy = Open(FLibraryInput, "wb");
        SetBinary(stdin);
        if (!copy || !CopyBytes(stdin, copy.get()) || std::fclose(copy.release()) != 0) {
            Fail(ShownInput(input), "cannot be read: " + std::string(std::strerror(errno)));
            return false;
        }
    } else {
        if (!CheckInput(input))
            return false;
        FLibraryInput = input;
    }

    FStaged = IsStdStream(output);
    if (!FStaged && !CheckOutput(output, force))
        return false;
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
        if (!CopyBytes(staged.get(), stdout)) {
            Fail(ShownOutput(FTarget), "write failed: " + std::string(std::strerror(errno)));
            return false;
        }
        return true;
    }
    FileHandle target = Open(FTarget, "wb");
    if (!target || !CopyBytes(staged.get(), target.get()) || std::fclose(target.release()) != 0) {
        Fail(FTarget, "write failed: " + std::string(std::strerror(errno)));
        return false;
    }
    return true;
}

} // namespace rawbridge::cli
