// Interrupted runs leave nothing: SIGINT, SIGTERM and SIGHUP at several
// moments of a conversion of a million lines end the command with 128 + N,
// with no temporary file and no staging folder left and the earlier output
// as it was; SIGKILL leaves no temporary file either (Linux: the temporary
// output has no name until it is moved into place).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/environment.h"
#include "support/test_support.h"

using rawbridge::test::FolderListing;
using rawbridge::test::ReadFile;
using rawbridge::test::RegistryFiles;
using rawbridge::test::TempDir;
using rawbridge::test::WriteFile;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const char *const Earlier = "earlier output\r\n";

// The command started in a child process; standard input from a file,
// standard output and error into files, TMPDIR set.
class Command {
public:
    Command(const std::vector<std::string> &args, const std::string &stdinFile,
            const std::string &errFile, const std::string &tmpdir)
    {
        std::vector<std::string> argv = {RAWBRIDGE_CLI_PATH};
        argv.insert(argv.end(), args.begin(), args.end());
        FPid = ::fork();
        if (FPid == 0) {
            int in = ::open(stdinFile.c_str(), O_RDONLY);
            int out = ::open("/dev/null", O_WRONLY);
            int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (in < 0 || out < 0 || err < 0)
                ::_exit(126);
            ::dup2(in, 0);
            ::dup2(out, 1);
            ::dup2(err, 2);
            ::setenv("TMPDIR", tmpdir.c_str(), 1);
            std::vector<char *> cargv;
            for (std::string &a : argv)
                cargv.push_back(a.data());
            cargv.push_back(nullptr);
            ::execv(cargv[0], cargv.data());
            ::_exit(127);
        }
    }
    ~Command()
    {
        if (FPid > 0 && !FWaited) {
            ::kill(FPid, SIGKILL);
            Wait();
        }
    }
    void Signal(int signal) { ::kill(FPid, signal); }
    pid_t Pid() const { return FPid; }
    // The exit status; 256 + N when signal N killed the process (the
    // command is to exit with 128 + N itself, after removing its files).
    int Wait()
    {
        int status = 0;
        while (::waitpid(FPid, &status, 0) < 0 && errno == EINTR) {
        }
        FWaited = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 256 + WTERMSIG(status);
    }

private:
    pid_t FPid = -1;
    bool FWaited = false;
};

// The generated job and the size of its FieldLedger output, made once.
struct LargeJob {
    TempDir Dir;
    std::string Path;
    std::uintmax_t OutputSize = 0; // of an uninterrupted conversion
};

const LargeJob &Job()
{
    static std::unique_ptr<LargeJob> job = [] {
        auto j = std::make_unique<LargeJob>();
        j->Path = j->Dir.File("million.raw");
        std::string command = std::string(RAWBRIDGE_GENERATE_RAW_PATH) + " '" + j->Path +
                              "' 1000000 typical >/dev/null";
        if (std::system(command.c_str()) != 0)
            ADD_FAILURE() << "cannot generate the job: " << command;
        Command run({"fieldledger", j->Path, "-o", j->Dir.File("measure.xml")}, "/dev/null",
                    j->Dir.File("measure.err"), j->Dir.Path().string());
        EXPECT_EQ(run.Wait(), 0) << ReadFile(j->Dir.File("measure.err"));
        std::error_code ec;
        j->OutputSize = fs::file_size(j->Dir.File("measure.xml"), ec);
        fs::remove(j->Dir.File("measure.xml"), ec);
        return j;
    }();
    return *job;
}

// The files a process holds open: the name each descriptor leads to (a file
// without a name, O_TMPFILE, shows as "FOLDER/#INODE (deleted)") and its size.
struct OpenFile {
    std::string Target;
    std::uintmax_t Size = 0;
};

std::vector<OpenFile> OpenFiles(pid_t pid)
{
    std::vector<OpenFile> files;
    std::error_code ec;
    const fs::path fds = "/proc/" + std::to_string(pid) + "/fd";
    for (fs::directory_iterator it(fds, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e;
        fs::path target = fs::read_symlink(it->path(), e);
        if (e)
            continue;
        struct stat st {};
        if (::stat(it->path().c_str(), &st) != 0)
            continue;
        files.push_back({target.string(), static_cast<std::uintmax_t>(st.st_size)});
    }
    return files;
}

// The child processes of pid.
std::vector<pid_t> ChildrenOf(pid_t pid)
{
    std::vector<pid_t> children;
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::string stat;
        try {
            stat = ReadFile(it->path().string() + "/stat");
        } catch (const std::exception &) {
            continue;
        }
        // pid (comm) state ppid ...: the command may hold blanks.
        std::size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        int parent = 0;
        char state = 0;
        if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &parent) == 2 && parent == pid)
            children.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return children;
}

// Waits, looking every 0.2 ms, until test says that the moment has
// come; false when the process ended first or a minute passed.
template <typename Test> bool WaitUntil(pid_t pid, Test test)
{
    auto until = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < until) {
        if (test())
            return true;
        // Ended? Asked without reaping it: the test waits for it later.
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == pid)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

// The moments of a conversion: while the input is read in (the command
// has it open, no output yet), early in the conversion (the temporary
// output holds a few MiB) and past its middle (half the output written).
enum class Moment { Loading, Early, PastTheMiddle };
const Moment Moments[] = {Moment::Loading, Moment::Early, Moment::PastTheMiddle};

const char *NameOf(Moment moment)
{
    switch (moment) {
    case Moment::Loading: return "while the input is loaded";
    case Moment::Early: return "early in the conversion";
    default: return "past the middle of the conversion";
    }
}

// The temporary output in folder that pid writes: its size, or -1.
long long TemporaryOutputSize(pid_t pid, const std::string &folder)
{
    for (const OpenFile &f : OpenFiles(pid))
        if (f.Target.rfind(folder + "/", 0) == 0 &&
            (f.Target.find("/#") != std::string::npos ||
             f.Target.find("/~rawbridge-") != std::string::npos))
            return static_cast<long long>(f.Size);
    return -1;
}

bool HasOpen(pid_t pid, const std::string &path)
{
    for (const OpenFile &f : OpenFiles(pid))
        if (f.Target == path)
            return true;
    return false;
}

// Waits for the moment of the conversion that pid runs into folder.
bool WaitForMoment(pid_t pid, Moment moment, const std::string &input, const std::string &folder)
{
    const long long early = 4 << 20, middle = static_cast<long long>(Job().OutputSize / 2);
    switch (moment) {
    case Moment::Loading:
        // Or, should the reading in be done between two looks, the very
        // start of the output.
        return WaitUntil(pid, [&] {
            if (HasOpen(pid, input))
                return true;
            long long size = TemporaryOutputSize(pid, folder);
            return size >= 0 && size < early;
        });
    case Moment::Early:
        return WaitUntil(pid, [&] { return TemporaryOutputSize(pid, folder) >= early; });
    default: return WaitUntil(pid, [&] { return TemporaryOutputSize(pid, folder) >= middle; });
    }
}

struct Signal {
    int Number;
    const char *Name;
};
const Signal Caught[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};

class Interrupted : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GT(Job().OutputSize, 0u);
        fs::create_directory(Dir.Path() / "out");
        fs::create_directory(Dir.Path() / "tmp");
        WriteFile(Output(), Earlier);
    }
    std::string OutFolder() const { return Dir.File("out"); }
    std::string Output() const { return Dir.File("out/job.xml"); }
    // Nothing but the earlier output in its folder, and an empty TMPDIR.
    void ExpectNothingLeft(const std::string &why)
    {
        EXPECT_EQ(FolderListing(Dir.Path() / "out"), std::vector<std::string>{"job.xml"}) << why;
        ExpectEarlier(Output(), why);
        EXPECT_TRUE(fs::is_empty(Dir.Path() / "tmp")) << why;
    }
    // Compared by size first: a replaced file is a gigabyte long.
    static void ExpectEarlier(const std::string &path, const std::string &why)
    {
        std::error_code ec;
        auto size = fs::file_size(path, ec);
        ASSERT_EQ(size, std::string_view(Earlier).size()) << path << " was replaced; " << why;
        EXPECT_EQ(ReadFile(path), Earlier) << why;
    }

    RegistryFiles Registry;
    TempDir Dir;
};

} // namespace

TEST_F(Interrupted, EachSignalAtEachMomentEndsWith128PlusN)
{
    for (const Signal &signal : Caught) {
        for (Moment moment : Moments) {
            std::string why = std::string(signal.Name) + " " + NameOf(moment);
            SCOPED_TRACE(why);
            Command run({"fieldledger", Job().Path, "-o", Output(), "--force"}, "/dev/null",
                        Dir.File("err"), Dir.File("tmp"));
            ASSERT_TRUE(WaitForMoment(run.Pid(), moment, Job().Path, OutFolder()))
                << "the conversion ended before the moment came";
            run.Signal(signal.Number);
            EXPECT_EQ(run.Wait(), 128 + signal.Number);
            EXPECT_EQ(ReadFile(Dir.File("err")), "rawbridge: " + Job().Path + ": interrupted by " +
                                                     signal.Name + "; not converted\n");
            ExpectNothingLeft(why);
        }
    }
}

// Standard input is first copied into a staging folder in TMPDIR: the
// folder goes too, whether the signal comes while it is copied or while the
// copy is converted.
TEST_F(Interrupted, StandardInputLeavesNoStagingFolder)
{
    for (bool copying : {true, false}) {
        std::string why = copying ? "while standard input is copied" : "while the copy converts";
        SCOPED_TRACE(why);
        Command run({"fieldledger", "-", "-o", Output(), "--force"}, Job().Path, Dir.File("err"),
                    Dir.File("tmp"));
        const std::string tmp = Dir.File("tmp");
        ASSERT_TRUE(copying ? WaitUntil(run.Pid(),
                                        [&] {
                                            for (const OpenFile &f : OpenFiles(run.Pid()))
                                                if (f.Target.rfind(tmp + "/", 0) == 0)
                                                    return true;
                                            return false;
                                        })
                            : WaitForMoment(run.Pid(), Moment::Early, "", OutFolder()))
            << "the conversion ended before the moment came";
        run.Signal(SIGINT);
        EXPECT_EQ(run.Wait(), 130) << ReadFile(Dir.File("err"));
        EXPECT_EQ(ReadFile(Dir.File("err")),
                  "rawbridge: standard input: interrupted by SIGINT; not converted\n");
        ExpectNothingLeft(why);
    }
}

// A signal sent to the command alone reaches the conversions of its child
// processes: none of them is left running or leaves a file.
TEST_F(Interrupted, ABatchOnSeveralProcessesEndsAsOne)
{
    fs::create_directory(Dir.Path() / "jobs");
    for (const char *name : {"a.raw", "b.raw", "c.raw", "d.raw"})
        fs::create_symlink(Job().Path, Dir.Path() / "jobs" / name);
    for (const char *name : {"a.xml", "b.xml", "c.xml", "d.xml"})
        WriteFile(Dir.File(std::string("out/") + name), Earlier);
    fs::remove(Output());
    Command run({"fieldledger", Dir.File("jobs"), "-d", Dir.File("out"), "-j", "3", "--force"},
                "/dev/null", Dir.File("err"), Dir.File("tmp"));
    // Three children, each a few MiB into its output.
    ASSERT_TRUE(WaitUntil(run.Pid(), [&] {
        std::vector<pid_t> children = ChildrenOf(run.Pid());
        int writing = 0;
        for (pid_t child : children)
            writing += TemporaryOutputSize(child, OutFolder()) >= (4 << 20);
        return writing == 3;
    })) << "the batch ended before its three conversions were under way";
    run.Signal(SIGTERM);
    EXPECT_EQ(run.Wait(), 143);
    std::string err = ReadFile(Dir.File("err"));
    EXPECT_NE(err.find("0 converted, 0 failed, 4 not converted (interrupted)\n"), std::string::npos)
        << err;
    // The command waited for its children: none is left to write its file.
    EXPECT_EQ(FolderListing(Dir.Path() / "out"),
              (std::vector<std::string>{"a.xml", "b.xml", "c.xml", "d.xml"}));
    for (const char *name : {"a.xml", "b.xml", "c.xml", "d.xml"})
        ExpectEarlier(Dir.File(std::string("out/") + name), name);
    EXPECT_TRUE(fs::is_empty(Dir.Path() / "tmp"));
}

// Nothing can run after SIGKILL: the temporary output has no name, so the
// system frees it with the process.
TEST_F(Interrupted, SigkillLeavesNoTemporaryFile)
{
    for (Moment moment : {Moment::Early, Moment::PastTheMiddle}) {
        SCOPED_TRACE(NameOf(moment));
        Command run({"fieldledger", Job().Path, "-o", Output(), "--force"}, "/dev/null",
                    Dir.File("err"), Dir.File("tmp"));
        ASSERT_TRUE(WaitForMoment(run.Pid(), moment, Job().Path, OutFolder()))
            << "the conversion ended before the moment came";
        // The temporary output has no name: nothing in the folder shows it.
        EXPECT_EQ(FolderListing(Dir.Path() / "out"), std::vector<std::string>{"job.xml"});
        run.Signal(SIGKILL);
        EXPECT_EQ(run.Wait(), 256 + SIGKILL);
        EXPECT_EQ(FolderListing(Dir.Path() / "out"), std::vector<std::string>{"job.xml"});
        ExpectEarlier(Output(), NameOf(moment));
    }
}
