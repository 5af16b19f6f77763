// RawbridgeLastError: the plain-English reason of the calling thread's last
// failed call, next to result codes and an error box that stay as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "library/conversions.h"
#include "rawbridge.h"
#include "support/environment.h"
#include "support/test_support.h"

using rawbridge::test::CrLf;
using rawbridge::test::HostDialogs;
using rawbridge::test::RegistryFiles;
using rawbridge::test::TempDir;
using rawbridge::test::WriteFile;

namespace fs = std::filesystem;

namespace {

// A header, one station and one observation: enough for each of the three Nikon exports to
// succeed, so a failure in these tests comes from the paths or the dialogs and not from the data.
const char *const RawJob = "CO,Nikon RAW data format V2.00\r\n"
                           "CO,BRIDGE <JOB> Created 12-Mar-2003 14:38:20\r\n"
                           "ST,1,,2,,1.550,45.0000,0.0000\r\n"
                           "SS,101,1.500,25.340,123.4530,91.1230,14:41:10,EDGE\r\n";

// One point named A (not a whole number, so the point name question is put)
// and one observation, which is no point.
const std::string AlphaPointDc = CrLf(
    {"00NMTH V10-70       000001-Jan-24 10:00 111111",
     "69KI               A1000.0          2000.0          10.0                            11"});
// Only the header record: the upload can read the file but finds nothing to send, which gives
// result 2 and not 0.
const std::string NoPointDc = CrLf({"00NMTH V10-70       000001-Jan-24 10:00 111111"});

// gtest makes a new fixture object for each test, so files, registry and dialog answers set in one
// test do not reach the next.
class LastError : public ::testing::Test {
protected:
    // Writes the bytes into the test's folder and returns the full path. Callers keep the returned
    // string, because the exports take a plain pointer into it.
    std::string Input(const std::string &name, const std::string &bytes)
    {
        WriteFile(Dir.File(name), bytes);
        return Dir.File(name);
    }

    RegistryFiles Registry;
    TempDir Dir;
    HostDialogs Host;
};

// Copies the text, so it can be compared after later calls. A null pointer becomes "(null)", which
// fails a comparison with "" instead of breaking the std::string constructor.
std::string LastErrorText()
{
    const char *text = RawbridgeLastError();
    return text ? text : "(null)";
}

} // namespace

// The table of cases is built first and called in the loop at the end. Whatever a case needs must
// therefore live until then, either captured by value or held in one of the strings declared here.
TEST_F(LastError, NamesTheReasonOfEachFailure)
{
    const std::string job = Input("site.raw", RawJob);
    const std::string empty = Input("empty.raw", "");
    const std::string missing = Dir.File("missing.raw");
    const std::string folder = Dir.File("jobs");
    fs::create_directory(folder);
    const std::string alpha = Input("alpha.dc", AlphaPointDc);
    const std::string noPoint = Input("nopoint.dc", NoPointDc);
    const std::string out = Dir.File("out.txt");

    struct Case {
        const char *what;
        std::function<int()> call;
        int result;
        std::string reason;
    };
    std::vector<Case> cases;
    using NikonExport = std::function<int(const char *, const char *)>;
    // The ledger export takes a third argument, so a lambda gives it the two-argument shape of the
    // others.
    const std::pair<const char *, NikonExport> nikonExports[] = {
        {"NikonToDCFile", &NikonToDCFile},
        {"NikonToKELFile", &NikonToKELFile},
        {"NikonToFieldLedgerFile",
         [](const char *in, const char *o) { return NikonToFieldLedgerFile(in, o, 1130); }},
    };
    for (const auto &[name, run] : nikonExports) {
        // The outer lambda takes the input path by value and the inner one keeps its own copy,
        // since it runs after this loop has ended. The output stays a plain pointer: it is null, a
        // literal or the buffer of out, which outlives the cases. A structured binding cannot be
        // captured by name in C++17, hence run = run.
        auto call = [run = run](std::string in, const char *o) {
            return [run, in, o] { return run(in.c_str(), o); };
        };
        cases.push_back({name, call(missing, out.c_str()), 0,
                         "cannot open input file '" + missing + "': No such file or directory"});
        cases.push_back(
            {name, [run = run] { return run(nullptr, nullptr); }, 0, "no input file given"});
        cases.push_back(
            {name, call(empty, out.c_str()), 0, "the input file '" + empty + "' is empty"});
        // With no output name the reason is still the empty input and not a cancelled dialog: the
        // input is judged before a name is asked for.
        cases.push_back({name, call(empty, nullptr), 0, "the input file '" + empty + "' is empty"});
        cases.push_back(
            {name, call(folder, out.c_str()), 0, "the input file '" + folder + "' is a folder"});
        // Host.Choose is not set in this test, so the save dialog returns no name. An empty output
        // name, in the next case, leads to the dialog just as null does.
        cases.push_back({name, call(job, nullptr), 0, "save dialog cancelled"});
        cases.push_back({name, call(job, ""), 0, "save dialog cancelled"});
    }
    // The answer is set when the case is called, not when the table is built. All cases share one
    // Host, so setting it here would leave the last answer in force for every upload.
    auto upload = [&](std::string in, int answer) {
        return [this, in, answer, out] {
            Host.Answer = answer;
            return int{DCFileToNikon(in.c_str(), out.c_str())};
        };
    };
    cases.push_back({"DCFileToNikon", upload(missing, 1), 0,
                     "cannot open input file '" + missing + "': No such file or directory"});
    cases.push_back(
        {"DCFileToNikon", upload(folder, 1), 0, "the input file '" + folder + "' is a folder"});
    cases.push_back({"DCFileToNikon", upload(alpha, 0), 0, "point name dialog cancelled"});
    // The host answered something that is no answer: taken as a cancel.
    cases.push_back({"DCFileToNikon", upload(alpha, 7), 0, "point name dialog cancelled"});
    // The upload tells a file without points (2) from a call that failed (0). An empty file also
    // counts as one without points, whereas the Nikon exports refuse it with 0.
    cases.push_back({"DCFileToNikon", upload(noPoint, 1), 2, "no usable point in the DC file"});
    cases.push_back({"DCFileToNikon", upload(empty, 1), 2, "no usable point in the DC file"});
    cases.push_back({"DCFileToNikon", [] { return int{DCFileToNikon(nullptr, nullptr)}; }, 0,
                     "no input file given"});

    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.what) + ": " + c.reason);
        EXPECT_EQ(c.call(), c.result);
        EXPECT_EQ(LastErrorText(), c.reason);
        // Asking twice gives the same text: reading it changes nothing.
        EXPECT_EQ(LastErrorText(), c.reason);
    }
    // None of these shows the error box, and none leaves an output behind.
    EXPECT_TRUE(Host.ErrorBoxes.empty());
    // Each case that names an output uses this same path, so one check after the loop covers them
    // all.
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(LastError, AnOutputFailureKeepsItsOneErrorBoxAndGivesAReason)
{
    // The job is good and only the output's folder does not exist, so the failure can come from
    // nothing but making the output.
    const std::string job = Input("site.raw", RawJob);
    EXPECT_EQ(NikonToDCFile(job.c_str(), Dir.File("missing/site.dc").c_str()), 0);
    EXPECT_EQ(Host.ErrorBoxes, std::vector<std::string>{"Error creating output file"});
    EXPECT_NE(LastErrorText(), "");
}

TEST_F(LastError, IsEmptyAfterASuccess)
{
    const std::string job = Input("site.raw", RawJob);
    const std::string dc = Dir.File("site.dc");
    const std::string missing = Dir.File("missing.raw");
    // Each entry returns -1 for success, so that one check serves all. The upload reports success
    // as 1, which is turned into -1; any other result becomes 0 and fails the check.
    const std::function<int()> successes[] = {
        [&] { return NikonToDCFile(job.c_str(), dc.c_str()); },
        [&] { return NikonToKELFile(job.c_str(), Dir.File("site.kel").c_str()); },
        [&] { return NikonToFieldLedgerFile(job.c_str(), Dir.File("site.xml").c_str(), 1130); },
        [&] {
            Host.Answer = 1;
            WriteFile(Dir.File("alpha.dc"), AlphaPointDc);
            return DCFileToNikon(Dir.File("alpha.dc").c_str(), Dir.File("site.txt").c_str()) == 1
                       ? -1
                       : 0;
        },
    };
    for (const auto &success : successes) {
        // A failure comes before each success. Without it the text could be empty already, and the
        // check would pass even if a success cleared nothing.
        ASSERT_EQ(NikonToDCFile(missing.c_str(), dc.c_str()), 0);
        ASSERT_NE(LastErrorText(), "");
        EXPECT_EQ(success(), -1);
        EXPECT_EQ(LastErrorText(), "");
    }
    // Installing dialogs is no conversion: it leaves the text alone.
    ASSERT_EQ(NikonToDCFile(missing.c_str(), dc.c_str()), 0);
    RawbridgeSetDialogs(nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(LastErrorText(), "");
}

TEST_F(LastError, BelongsToTheCallingThread)
{
    const std::string job = Input("site.raw", RawJob);
    const std::string missing = Dir.File("missing.raw");
    // Starts this thread with a success and so with an empty text; anything found in it after the
    // join would have come from the other thread.
    ASSERT_EQ(NikonToDCFile(job.c_str(), Dir.File("site.dc").c_str()), -1);

    std::string otherThreadReason;
    // The text is read inside the thread, because the main thread would see only its own. The join
    // must come before the copied string is looked at.
    std::thread failing([&] {
        NikonToKELFile(missing.c_str(), Dir.File("a.kel").c_str());
        otherThreadReason = LastErrorText();
    });
    failing.join();
    EXPECT_NE(otherThreadReason, "");
    EXPECT_EQ(LastErrorText(), "") << "another thread's failure shows here";

    // And a failure here is not cleared by another thread's success.
    ASSERT_EQ(NikonToDCFile(missing.c_str(), Dir.File("site.dc").c_str()), 0);
    const std::string mine = LastErrorText();
    // Starts as "unset", so that an empty string afterwards proves the thread wrote it.
    std::string otherThreadAfterSuccess = "unset";
    std::thread succeeding([&] {
        NikonToDCFile(job.c_str(), Dir.File("b.dc").c_str());
        otherThreadAfterSuccess = LastErrorText();
    });
    succeeding.join();
    EXPECT_EQ(otherThreadAfterSuccess, "");
    EXPECT_EQ(LastErrorText(), mine);
    // A thread that never called the library has no reason at all.
    std::string fresh = "unset";
    std::thread([&] { fresh = LastErrorText(); }).join();
    EXPECT_EQ(fresh, "");
}

// A call made from inside a dialog of a running conversion is refused and
// says why; the conversion around it keeps its own reason.
TEST_F(LastError, ACallFromInsideADialogHasItsOwnReason)
{
    const std::string job = Input("site.raw", RawJob);
    std::string innerReason;
    // Starts at 1, so the 0 expected below also proves that the hook ran.
    int innerResult = 1;
    Host.WhileSaveOpen = [&] {
        innerResult = NikonToKELFile(job.c_str(), Dir.File("inner.kel").c_str());
        innerReason = LastErrorText();
    };
    // The null output name opens the save dialog, and with it the hook. No file is chosen, so the
    // outer call ends as cancelled, and that reason must replace the inner refusal.
    EXPECT_EQ(NikonToDCFile(job.c_str(), nullptr), 0);
    EXPECT_EQ(innerResult, 0);
    EXPECT_EQ(innerReason, "another conversion is running on this thread");
    EXPECT_EQ(LastErrorText(), "save dialog cancelled");

    // The inner refusal neither fails nor shows through a conversion that
    // goes on to succeed.
    innerReason.clear();
    // The hook is still installed and refuses again, but now a file is chosen and the outer
    // conversion succeeds.
    Host.Choose = Dir.File("chosen.dc");
    EXPECT_EQ(NikonToDCFile(job.c_str(), nullptr), -1);
    EXPECT_EQ(innerReason, "another conversion is running on this thread");
    EXPECT_EQ(LastErrorText(), "");
    EXPECT_TRUE(fs::is_regular_file(Host.Choose));
}
