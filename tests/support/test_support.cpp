/*
 * Gives the test suites scratch folders, whole-file input and output, corpus paths, devices to
 * write to and a way to check permissions as an ordinary user. Folder listings come back sorted,
 * as the order in which a folder is read is not fixed. A missing device or privilege is reported
 * as an empty path, a stored reason or a skipped test. A test that needs an ordinary user asks
 * RunsUnprivileged first; on false, RerunAsNobody starts this same executable for that one test
 * and judges it by exit status and output.
 */
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace rawbridge::test {

TempDir::TempDir()
{
    // Shared by the whole process, so two folders differ in name even if the random part repeats.
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    fs::path base = fs::temp_directory_path();
    for (;;) {
        fs::path p = base / ("rawbridge-test-" + std::to_string(rd()) + "-" +
                             std::to_string(counter.fetch_add(1)));
        // False means the folder is already there and another name is tried; other errors throw,
        // which also ends the loop.
        if (fs::create_directory(p)) {
            FPath = p;
            return;
        }
    }
}

TempDir::~TempDir()
{
    // With an error code a failed removal is dropped here; an exception leaving a destructor would
    // end the test program.
    std::error_code ec;
    fs::remove_all(FPath, ec);
}

std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    // An empty file sets the fail bit of s here, which does no harm: str() still gives "".
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string &path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Also catches a file that could not be opened, as its stream has been in a failed state since
    // then.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string CrLf(const std::vector<std::string> &lines)
{
    std::string text;
    for (const auto &l : lines)
        text += l + "\r\n";
    return text;
}

std::string ToCrLf(std::string_view text)
{
    std::string out;
    for (char c : text) {
        // Expects bare LF ends: "a\nb" becomes "a\r\nb", but a CR LF already in the text would
        // become CR CR LF.
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

std::string TestDataPath(std::string_view relative)
{
    return (fs::path(RAWBRIDGE_TEST_DIR) / relative).string();
}

std::vector<std::string> CorpusNikonFiles()
{
    std::vector<std::string> files;
    fs::path dir = fs::path(RAWBRIDGE_CORPUS_DIR) / "nikon";
    std::error_code ec;
    // With ec an absent folder gives false and no exception, so the caller gets an empty list.
    if (!fs::is_directory(dir, ec))
        return files;
    for (const auto &e : fs::directory_iterator(dir))
        if (e.is_regular_file())
            files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> FolderListing(const fs::path &folder)
{
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string WithoutClockStamps(std::string output)
{
    const std::string attribute = "TimeStamp=\"";
    // After an erase, at stands on the closing quote, so the search goes on behind the blanked
    // value and cannot find the same attribute again.
    for (std::size_t at = output.find(attribute); at != std::string::npos;
         at = output.find(attribute, at)) {
        at += attribute.size();
        std::size_t end = output.find('"', at);
        if (end == std::string::npos)
            break;
        output.erase(at, end - at);
    }
    // 00NM, the version, then the 16 characters of the date and time.
    const std::size_t date = 24, dateSize = 16;
    // Overwritten with as many blanks, not erased, so that the columns behind the date stay in
    // place. A header shorter than 40 characters is left as it is.
    if (output.rfind("00NM", 0) == 0 && output.size() >= date + dateSize)
        output.replace(date, dateSize, dateSize, ' ');
    return output;
}

std::string SystemDevice(const TempDir &folder, std::string_view name)
{
    std::string system = "/dev/" + std::string(name);
    if (::geteuid() != 0)
        return system;
    std::string own = folder.File(name);
    std::error_code ec;
    if (name == "stdout") {
        fs::create_symlink("/proc/self/fd/1", own, ec);
        return ec ? std::string() : own;
    }
    struct stat st {};
    // The system's node gives the device numbers for the copy; a name that is missing or no
    // character device ends in "".
    if (::stat(system.c_str(), &st) != 0 || !S_ISCHR(st.st_mode) ||
        ::mknod(own.c_str(), S_IFCHR | 0666, st.st_rdev) != 0)
        return {};
    // A folder on a file system mounted nodev holds the node but will not open it.
    std::FILE *probe = std::fopen(own.c_str(), "wb");
    // Only opening is tried: /dev/full allows that too and fails on the first write. The useless
    // node is removed again.
    if (!probe) {
        fs::remove(own, ec);
        return {};
    }
    std::fclose(probe);
    return own;
}

LoopDevice::LoopDevice(const std::string &image)
{
    if (::geteuid() != 0) {
        FWhy = "only root can make a loop device";
        return;
    }
    // Error messages join the output, so they end up in FWhy when losetup fails.
    std::string command = "losetup --find --show '" + image + "' 2>&1";
    std::FILE *tool = ::popen(command.c_str(), "r");
    if (!tool) {
        FWhy = "cannot run losetup";
        return;
    }
    std::string output;
    char buf[512];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, tool)) > 0)
        output.append(buf, n);
    int status = ::pclose(tool);
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    struct stat st {};
    // The exit status alone is not relied on: the output must also name an existing block device.
    // Otherwise FPath stays empty and the destructor detaches nothing.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || output.rfind("/dev/", 0) != 0 ||
        ::stat(output.c_str(), &st) != 0 || !S_ISBLK(st.st_mode)) {
        FWhy = "losetup made no loop device: " + output;
        return;
    }
    FPath = output;
}

LoopDevice::~LoopDevice()
{
    if (!FPath.empty()) {
        std::string command = "losetup -d '" + FPath + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            std::fprintf(stderr, "cannot detach %s\n", FPath.c_str());
    }
}

namespace {

const char *const UnprivilegedChild = "RAWBRIDGE_TEST_UNPRIVILEGED";

// The command prefix that runs a program as nobody; empty when none works.
std::string DropPrivilegesPrefix()
{
    // Each tool is tried with the harmless program "true", which shows both that it is installed
    // and that it may switch the user here.
    for (const char *prefix :
         {"setpriv --reuid=nobody --regid=nogroup --clear-groups --", "runuser -u nobody --"}) {
        std::string probe = std::string(prefix) + " true >/dev/null 2>&1";
        if (std::system(probe.c_str()) == 0)
            return prefix;
    }
    return {};
}

} // namespace

bool RunsUnprivileged()
{
    if (::geteuid() != 0)
        return true;
    // A child that is still root would run the test again and again.
    if (std::getenv(UnprivilegedChild))
        ADD_FAILURE() << "the child process still runs as root";
    return false;
}

void RerunAsNobody()
{
    std::string prefix = DropPrivilegesPrefix();
    // GTEST_SKIP and ASSERT_NE return from this function only, so the calling test goes on after
    // the call.
    if (prefix.empty())
        GTEST_SKIP() << "running as root, and neither setpriv nor runuser can run this test as "
                        "nobody: the permission check is not tested";
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Resolved in this process: inside the command, /proc/self would stand for another program.
    std::string exe = fs::read_symlink("/proc/self/exe").string();
    std::string command = std::string("env ") + UnprivilegedChild + "=1 " + prefix + " '" + exe +
                          "' --gtest_filter='" + test->test_suite_name() + "." + test->name() +
                          "' 2>&1";
    std::FILE *child = ::popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr) << command;
    std::string output;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, child)) > 0)
        output.append(buf, n);
    int status = ::pclose(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "as nobody: " << command << "\n"
                                                               << output;
    // A skipped test also exits with 0, so only the output shows that the child checked nothing.
    EXPECT_EQ(output.find("[  SKIPPED ]"), std::string::npos) << output;
}

std::map<std::string, std::string> FolderSnapshot(const fs::path &folder)
{
    std::map<std::string, std::string> files;
    for (const auto &e : fs::recursive_directory_iterator(folder)) {
        std::string name = fs::relative(e.path(), folder).string();
        // Links come first because is_regular_file follows them and would store the target's
        // bytes.
        if (e.is_symlink())
            files[name] = "-> " + fs::read_symlink(e.path()).string();
        else if (e.is_regular_file())
            files[name] = ReadFile(e.path().string());
        else
            files[name] = "";
    }
    return files;
}

} // namespace rawbridge::test
