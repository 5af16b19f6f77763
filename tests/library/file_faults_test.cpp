// File-system faults, through every conversion: each fails with its result
// code, the error box where the output file cannot be made, and a reason
// that names the fault, and leaves the folder as it was: no partial file, no
// temporary file, an earlier output unchanged.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "library/conversions.h"
#include "support/environment.h"
#include "support/test_support.h"

using namespace rawbridge::test;

namespace fs = std::filesystem;

namespace {

std::string InputFixture(const Conversion &c)
{
    return TestDataPath(c.FromDc ? "nikon/data/coordinates_nez.dc"
                                 : "nikon/data/coordinates_nez.raw");
}

// What the conversion writes when nothing goes wrong.
std::string Reference(const Conversion &c)
{
    // A folder of its own, so the reference never appears in the snapshots of the folder under
    // test.
    TempDir dir;
    std::string out = dir.File("reference.out");
    EXPECT_EQ(c.Run(InputFixture(c).c_str(), out.c_str()), c.Success) << c.Name;
    return fs::exists(out) ? ReadFile(out) : std::string();
}

// Every file of a folder with its bytes, folders and other names as "".
std::map<std::string, std::string> Snapshot(const fs::path &folder)
{
    std::map<std::string, std::string> files;
    // Names are taken relative to the folder, and the map keeps them sorted, so two snapshots are
    // equal exactly when names and bytes agree. A link is not read through: is_regular_file
    // follows links, hence the second test.
    for (const auto &e : fs::recursive_directory_iterator(folder))
        files[fs::relative(e.path(), folder).string()] =
            e.is_regular_file() && !e.is_symlink() ? ReadFile(e.path().string()) : "";
    return files;
}

// Where the fault strikes, which decides what is expected: CannotCreate may show the error box,
// Writing cannot happen when the output is empty, and Input fails without a box.
enum class Failing { CannotCreate, Writing, Input };

struct Fault {
    const char *Name;
    Failing Kind;
    // An empty text is found in any reason, so such a fault only asks that some reason is given.
    const char *Reason; // a part of RawbridgeLastError
    // Sets the input and output names, and what the folder holds before.
    std::function<void(const TempDir &, const Conversion &, std::string &, std::string &)> Prepare;
    bool HalfWayLimit = false; // run with RLIMIT_FSIZE at half the output's size
};

void CopyInput(const TempDir &dir, const Conversion &c, std::string &in)
{
    in = dir.File("input");
    // A copy, because a fault may remove the input.
    fs::copy_file(InputFixture(c), in);
}

void EarlierOutput(const TempDir &dir, std::string &out)
{
    out = dir.File("job.out");
    WriteFile(out, "earlier\r\n");
}

struct Outcome {
    int Result = 0;
    int Boxes = 0;
    std::string Reason;
};

// Runs the conversion in a child process whose files may not grow beyond
// limit bytes; SIGXFSZ is ignored, so the write fails with EFBIG.
Outcome RunWithFileSizeLimit(const Conversion &c, const std::string &in, const std::string &out,
                             rlim_t limit)
{
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    // The size limit holds for a whole process, so it is set in a child and the test process keeps
    // its own.
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        HostDialogs dialogs;
        ::signal(SIGXFSZ, SIG_IGN);
        // Sets the soft and the hard limit alike.
        struct rlimit rl {
            limit, limit
        };
        ::setrlimit(RLIMIT_FSIZE, &rl);
        int result = c.Run(in.c_str(), out.c_str());
        // Result, number of boxes and reason, one after the other. The reason comes last because
        // it is free text and may hold line breaks.
        std::string report = std::to_string(result) + "\n" +
                             std::to_string(dialogs.ErrorBoxes.size()) + "\n" +
                             RawbridgeLastError();
        // The limit applies to files and not to pipes, so the report still gets through. The child
        // then leaves by _exit, which skips the exit handlers and buffers inherited from the test
        // process.
        ssize_t written = ::write(fds[1], report.data(), report.size());
        ::_exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string report;
    char buf[1024];
    ssize_t n;
    // Ends when no process holds the write end any more, which is why the parent closed its own
    // copy first.
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
        report.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed: " << report;
    Outcome o;
    // For a report of "0", "0" and a reason, a is 1 and b is 3: the result is the one character at
    // 0, the boxes the one at 2, and the reason starts at 4.
    std::size_t a = report.find('\n'), b = report.find('\n', a + 1);
    if (a == std::string::npos || b == std::string::npos)
        return o;
    o.Result = std::stoi(report.substr(0, a));
    o.Boxes = std::stoi(report.substr(a + 1, b - a - 1));
    o.Reason = report.substr(b + 1);
    return o;
}

void CheckFault(const Fault &fault)
{
    for (const Conversion &c : AllConversions()) {
        SCOPED_TRACE(std::string(fault.Name) + ", " + c.Name);
        std::string reference = Reference(c);
        RegistryFiles registry;
        TempDir dir;
        std::string in, out;
        fault.Prepare(dir, c, in, out);
        // Prepare leaves the output name empty when the fault cannot be set up here.
        if (out.empty()) {
            std::printf("skipped %s: root cannot make a device node here, and the system's own "
                        "is not risked\n",
                        fault.Name);
            continue;
        }
        // Taken after Prepare, so it includes the input and any earlier output that the fault put
        // there.
        std::map<std::string, std::string> before = Snapshot(dir.Path());

        // An empty file cannot fail half-way, nor on a full device.
        bool fails = fault.Kind != Failing::Writing || !reference.empty();
        if (fault.HalfWayLimit && reference.empty())
            continue;
        Outcome o;
        if (fault.HalfWayLimit) {
            // Half the size lets the output begin and then fail: a reference of 1000 bytes gets a
            // limit of 500.
            o = RunWithFileSizeLimit(c, in, out, reference.size() / 2);
        } else {
            HostDialogs dialogs;
            o.Result = c.Run(in.c_str(), out.c_str());
            o.Boxes = static_cast<int>(dialogs.ErrorBoxes.size());
            for (const std::string &text : dialogs.ErrorBoxes)
                EXPECT_EQ(text, "Error creating output file");
            o.Reason = RawbridgeLastError();
        }
        // An empty output has nothing to write, so a full device does not stop it and the
        // conversion must succeed.
        if (!fails) {
            EXPECT_EQ(o.Result, c.Success);
            continue;
        }
        EXPECT_EQ(o.Result, 0);
        // The upload has ShowsBox off and must stay silent even when its file cannot be made.
        EXPECT_EQ(o.Boxes, fault.Kind == Failing::CannotCreate && c.ShowsBox ? 1 : 0);
        EXPECT_NE(o.Reason, "");
        EXPECT_NE(o.Reason.find(fault.Reason), std::string::npos) << o.Reason;
        // One comparison covers partial files, temporary files and changes to the earlier output
        // or the input.
        EXPECT_EQ(Snapshot(dir.Path()), before);
    }
}

const Fault Faults[] = {
    {"a full device", Failing::Writing, "No space left on device",
     [](const TempDir &dir, const Conversion &c, std::string &in, std::string &out) {
         CopyInput(dir, c, in);
         out = SystemDevice(dir, "full"); // "" when root cannot make one
     }},
    {"a write that fails half-way", Failing::Writing, "File too large",
     [](const TempDir &dir, const Conversion &c, std::string &in, std::string &out) {
         CopyInput(dir, c, in);
         EarlierOutput(dir, out);
     },
     true},
    {"an output folder that does not exist", Failing::CannotCreate, "does not exist",
     [](const TempDir &dir, const Conversion &c, std::string &in, std::string &out) {
         CopyInput(dir, c, in);
         out = dir.File("missing/job.out");
     }},
    {"an output name that is a folder", Failing::CannotCreate, "is a folder",
     [](const TempDir &dir, const Conversion &c, std::string &in, std::string &out) {
         CopyInput(dir, c, in);
         out = dir.File("job.out");
         fs::create_directory(out);
         // The file inside shows up in the snapshot, so a conversion that removed or replaced the
         // folder would be noticed.
         WriteFile(dir.File("job.out/inside.txt"), "kept");
     }},
    {"an input that is a folder", Failing::Input, "",
     [](const TempDir &dir, const Conversion &, std::string &in, std::string &out) {
         in = dir.File("input");
         fs::create_directory(in);
         EarlierOutput(dir, out);
     }},
    {"an input that disappears between two calls", Failing::Input, "",
     [](const TempDir &dir, const Conversion &c, std::string &in, std::string &out) {
         CopyInput(dir, c, in);
         out = dir.File("job.out");
         // Registered for the first call only; the destructor unregisters it before CheckFault
         // sets up its own recorder.
         HostDialogs dialogs;
         // The first call must succeed, so that its output is the earlier file which the second
         // call, now without an input, has to leave alone.
         ASSERT_EQ(c.Run(in.c_str(), out.c_str()), c.Success);
         fs::remove(in);
     }},
};

} // namespace

TEST(FileFaults, FailCleanlyInEveryConversion)
{
    for (const Fault &fault : Faults)
        CheckFault(fault);
}

// Root could write the file anyway: this runs as nobody.
TEST(FileFaults, AFileTheCallerMayNotWriteIsLeftAlone)
{
    // Root passes over the file mode, so the fault would not occur; the test is run again as
    // nobody and this process checks nothing more.
    if (!RunsUnprivileged()) {
        RerunAsNobody();
        return;
    }
    CheckFault({"a read-only output file", Failing::CannotCreate, "': permission denied",
                [](const TempDir &dir, const Conversion &c, std::string &in, std::string &out) {
                    CopyInput(dir, c, in);
                    EarlierOutput(dir, out);
                    // Takes away write permission from the file only. The folder stays writable,
                    // so a rename over the file would still be allowed, and the expected failure
                    // has to come from the file's own mode.
                    ASSERT_EQ(::chmod(out.c_str(), 0444), 0);
                }});
}
