#include "cli/common.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace rawbridge::cli {

namespace {

std::string LastErrorBoxText;

void RAWBRIDGE_CALL CaptureErrorBox(const char *text, void *)
{
    LastErrorBoxText = text ? text : "";
}

int RAWBRIDGE_CALL CancelSaveDialog(const RawbridgeSaveRequest *, char *, unsigned, void *)
{
    return 0;
}

} // namespace

void Fail(const std::string &file, const std::string &reason)
{
    std::fprintf(stderr, "rawbridge: %s: %s\n", file.c_str(), reason.c_str());
}

bool CheckInput(const std::string &input)
{
    std::error_code ec;
    if (!fs::exists(input, ec)) {
        Fail(input, "no such file");
        return false;
    }
    if (fs::is_directory(input, ec)) {
        Fail(input, "is a folder, not a file");
        return false;
    }
    std::FILE *f = std::fopen(input.c_str(), "rb");
    if (!f) {
        Fail(input, std::string("cannot be read: ") + std::strerror(errno));
        return false;
    }
    std::fclose(f);
    return true;
}

bool CheckOutputFolder(const std::string &output)
{
    fs::path parent = fs::path(output).parent_path();
    std::error_code ec;
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
        Fail(output, "the output folder " + parent.string() + " does not exist");
        return false;
    }
    if (fs::is_directory(output, ec)) {
        Fail(output, "is a folder; name an output file, or use -d");
        return false;
    }
    return true;
}

void InstallDialogs(RawbridgePointNameDialogFn pointNameDialog, void *context)
{
    RawbridgeSetDialogs(&CaptureErrorBox, &CancelSaveDialog, pointNameDialog, context);
}

const std::string &LastErrorBox()
{
    return LastErrorBoxText;
}

void ClearLastErrorBox()
{
    LastErrorBoxText.clear();
}

} // namespace rawbridge::cli
