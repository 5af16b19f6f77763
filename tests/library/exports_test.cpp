/*
 * Calls the exported conversions as a host does and checks the result code, the files on disk and
 * the dialogs that were shown. The fixture gives a test its own folder, registry files and
 * recorder, and the recorder is registered with the library for as long as the test runs. A test
 * writes a job into the folder, sets what the save dialog will answer, runs an export and then
 * reads back the recorded boxes and requests. The later tests call from inside a dialog and from
 * several threads, to hold the exports to one conversion at a time.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "rawbridge.h"
#include "support/environment.h"
#include "support/test_support.h"

using rawbridge::test::ReadFile;
using rawbridge::test::RegistryFiles;
using rawbridge::test::TempDir;
using rawbridge::test::WithoutClockStamps;
using rawbridge::test::WriteFile;

namespace fs = std::filesystem;

namespace {

// Owned copies of the request's strings, so that a test can read them after the callback has
// returned. The copies are built from plain pointers, none of which may be null.
struct SavedRequest {
    std::string Title, Filter, DefaultExt, ProposedName, InitialDir;
};

// The host's dialogs: error boxes and save requests are recorded; the save
// dialog cancels unless a name to choose is set, and may run a hook first.
class Dialogs {
public:
    // Passes this as the context, which is how the static callbacks find the recorder. The point
    // name question gets no handler here.
    Dialogs() { RawbridgeSetDialogs(&ErrorBox, &SaveDialog, nullptr, this); }
    // Unregisters, so that the library keeps no pointer to a recorder that is gone.
    ~Dialogs() { RawbridgeSetDialogs(nullptr, nullptr, nullptr, nullptr); }

    std::vector<std::string> ErrorBoxes;
    std::vector<SavedRequest> SaveRequests;
    std::string Choose;              // empty: cancel
    std::function<void()> WhileOpen; // runs inside the save dialog

private:
    static void RAWBRIDGE_CALL ErrorBox(const char *text, void *context)
    {
        static_cast<Dialogs *>(context)->ErrorBoxes.push_back(text);
    }
    static int RAWBRIDGE_CALL SaveDialog(const RawbridgeSaveRequest *r, char *chosen, unsigned size,
                                         void *context)
    {
        auto *self = static_cast<Dialogs *>(context);
        // Recorded before the hook and the choice, so a cancelled dialog counts as a request too.
        self->SaveRequests.push_back(
            {r->title, r->filter, r->defaultExt, r->proposedName, r->initialDir});
        if (self->WhileOpen)
            self->WhileOpen();
        // The buffer must also hold the closing zero: with a size of 260, a name of 259 characters
        // fits and one of 260 is answered like a cancel.
        if (self->Choose.empty() || self->Choose.size() >= size)
            return 0;
        std::copy(self->Choose.begin(), self->Choose.end(), chosen);
        chosen[self->Choose.size()] = '\0';
        return 1;
    }
};

// Dates and times all come from the file, so two conversions of it agree.
const char *const RawJob = "CO,Nikon RAW data format V2.00\r\n"
                           "CO,BRIDGE <JOB> Created 12-Mar-2003 14:38:20\r\n"
                           "CO,Dist Units: Metres\r\n"
                           "CO,Angle Units: DDDMMSS\r\n"
                           "ST,1,,2,,1.550,45.0000,0.0000\r\n"
                           "F1,2,1.500,85.123,0.0000,90.0000,14:40:02\r\n"
                           "SS,101,1.500,25.340,123.4530,91.1230,14:41:10,EDGE\r\n";

// Differs from RawJob in job name, units, station and points, so that data leaking from one
// conversion into the other would change the output.
const char *const OtherJob = "CO,Nikon RAW data format V2.00\r\n"
                             "CO,QUARRY <JOB> Created 02-Jun-2011 08:05:00\r\n"
                             "CO,Dist Units: Feet\r\n"
                             "ST,A1,,A2,,5.100,180.0000,0.0000\r\n"
                             "SS,7,5.000,310.250,12.3000,88.5000,08:06:40,TREE\r\n";

class Exports : public ::testing::Test {
protected:
    std::string Input(const std::string &name, const std::string &bytes = RawJob)
    {
        std::string path = Dir.File(name);
        WriteFile(path, bytes);
        return path;
    }
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto &e : fs::directory_iterator(Dir.Path()))
            names.push_back(e.path().filename().string());
        // Directory iteration has no set order; sorting lets the tests compare with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Members are destroyed in reverse order: the dialogs are unregistered first, then the folder
    // and the registry files go.
    RegistryFiles Registry; // no office settings unless a test writes them
    TempDir Dir;
    Dialogs Boxes;
};

using NikonExport = std::function<int(const char *, const char *)>;

// The exports that read a Nikon file, brought to one signature; the lambda fixes the version at
// 1130 for the export that takes a third argument.
const std::vector<std::pair<const char *, NikonExport>> &NikonExports()
{
    static const std::vector<std::pair<const char *, NikonExport>> exports = {
        {"NikonToDCFile", &NikonToDCFile},
        {"NikonToKELFile", &NikonToKELFile},
        {"NikonToFieldLedgerFile",
         [](const char *in, const char *out) { return NikonToFieldLedgerFile(in, out, 1130); }},
    };
    return exports;
}

} // namespace

TEST_F(Exports, AConversionWritesTheNamedOutput)
{
    std::string in = Input("site.raw");
    for (const auto &[name, run] : NikonExports()) {
        std::string out = Dir.File(std::string(name) + ".out");
        EXPECT_EQ(run(in.c_str(), out.c_str()), -1) << name;
        EXPECT_TRUE(fs::is_regular_file(out)) << name;
    }
    EXPECT_TRUE(Boxes.ErrorBoxes.empty());
    // With an output name given, the save dialog must not be asked.
    EXPECT_TRUE(Boxes.SaveRequests.empty());
}

TEST_F(Exports, FailuresReturnZeroAndLeaveNothingBehind)
{
    std::string empty = Input("empty.raw", "");
    std::string job = Input("site.raw");
    for (const auto &[name, run] : NikonExports()) {
        SCOPED_TRACE(name);
        Boxes.ErrorBoxes.clear();
        // A missing input raises nothing to the caller.
        EXPECT_EQ(run(Dir.File("missing.raw").c_str(), Dir.File("a.out").c_str()), 0);
        // Null names are an ordinary failure with result 0, not a crash.
        EXPECT_EQ(run(nullptr, nullptr), 0);
        // An empty input creates no file and asks nothing, also without a name.
        EXPECT_EQ(run(empty.c_str(), Dir.File("a.out").c_str()), 0);
        // The empty name would lead to the save dialog; that no request is recorded shows the
        // input is found empty before the name is asked for.
        EXPECT_EQ(run(empty.c_str(), ""), 0);
        EXPECT_TRUE(Boxes.SaveRequests.empty());
        EXPECT_TRUE(Boxes.ErrorBoxes.empty());
        // An output folder that does not exist shows the error box.
        EXPECT_EQ(run(job.c_str(), Dir.File("missing/a.out").c_str()), 0);
        EXPECT_EQ(Boxes.ErrorBoxes, std::vector<std::string>{"Error creating output file"});
        // No name given and the save dialog cancelled.
        Boxes.SaveRequests.clear();
        // Choose is empty in this test, so the recorder cancels: one request, result 0.
        EXPECT_EQ(run(job.c_str(), nullptr), 0);
        EXPECT_EQ(Boxes.SaveRequests.size(), 1u);
        // Cleared again, since the next export's round first expects no requests.
        Boxes.SaveRequests.clear();
    }
    // Neither a.out nor a temporary file may remain from any of the failures above.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"empty.raw", "site.raw"}));
}

TEST_F(Exports, TheSaveDialogProposesTheInputNameAsADcFile)
{
    std::string in = Input("site.2024.raw");
    Boxes.Choose = Dir.File("chosen.dc");
    for (const auto &[name, run] : NikonExports()) {
        SCOPED_TRACE(name);
        Boxes.SaveRequests.clear();
        EXPECT_EQ(run(in.c_str(), ""), -1);
        ASSERT_EQ(Boxes.SaveRequests.size(), 1u);
        const SavedRequest &r = Boxes.SaveRequests[0];
        EXPECT_EQ(r.Title, "SDR33 File to Save");
        EXPECT_EQ(r.Filter, "DC files (*.dc)|*.dc");
        EXPECT_EQ(r.DefaultExt, "*.dc");
        // The input name is cut at its first dot, not its last: site.2024.raw gives site.dc and
        // not site.2024.dc. The DC extension is proposed for the KEL and FieldLedger exports as
        // well.
        EXPECT_EQ(r.ProposedName, "site.dc");
        EXPECT_EQ(r.InitialDir, "");
        EXPECT_TRUE(fs::is_regular_file(Boxes.Choose));
    }
}

TEST_F(Exports, TheSaveDialogStartsInTheOfficeSoftwaresFolder)
{
    // Backslashes are escaped twice, once for C++ and once for the registry text: four in the
    // source are two in the file and one in the value, D:\Projects.
    const std::string paths = "[HKEY_CURRENT_USER\\Software\\Corvane\\Plotwright\\1.6\\Paths]\r\n"
                              "\"Project Home Path\"=\"D:\\\\Projects\"\r\n";
    // The key's heading alone, so that a case can have the list present but without File1.
    const std::string recent =
        "[HKEY_CURRENT_USER\\Software\\Corvane\\Plotwright\\1.6\\Plotwright\\Recent File List]\r\n";
    // The recent file list wins over the project home, and Checkin is appended to its File1. A
    // list without File1 counts as an empty path, which gives \Checkin. In the last case the
    // machine's list is used although the user has a project home.
    struct Case {
        const char *what;
        std::string user, machine, folder;
    } cases[] = {
        {"recent file list", paths + recent + "\"File1\"=\"C:\\\\Jobs\\\\Bridge\"\r\n", "",
         "C:\\Jobs\\Bridge\\Checkin"},
        {"project home only", paths, "", "D:\\Projects"},
        {"neither", "", "", ""},
        {"recent list without File1", recent, "", "\\Checkin"},
        {"recent list of the machine", paths,
         "[HKLM\\Software\\Corvane\\Plotwright\\1.6\\Plotwright\\Recent File List]\r\n"
         "\"File1\"=\"M:\\\\Shared\"\r\n",
         "M:\\Shared\\Checkin"},
    };
    std::string in = Input("site.raw");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The registry files live as long as the test, so the settings of the case before must go
        // first.
        fs::remove(Registry.UserFile());
        fs::remove(Registry.MachineFile());
        if (!c.user.empty())
            Registry.WriteUser(c.user);
        if (!c.machine.empty())
            Registry.WriteMachine(c.machine);
        Boxes.SaveRequests.clear();
        // The dialog is cancelled, hence 0; what counts is the folder it was asked to start in.
        EXPECT_EQ(NikonToDCFile(in.c_str(), nullptr), 0);
        ASSERT_EQ(Boxes.SaveRequests.size(), 1u);
        EXPECT_EQ(Boxes.SaveRequests[0].InitialDir, c.folder);
    }
}

TEST_F(Exports, AValueOfAnotherTypeInTheSettingsFailsTheConversion)
{
    Registry.WriteUser(
        "[HKCU\\Software\\Corvane\\Plotwright\\1.6\\Plotwright\\Recent File List]\r\n"
        "\"File1\"=dword:00000001\r\n");
    std::string in = Input("site.raw");
    // An output name is given, so no dialog needs the folder, yet the wrong type still fails the
    // call: the settings are read either way.
    EXPECT_EQ(NikonToDCFile(in.c_str(), Dir.File("site.dc").c_str()), 0);
    EXPECT_FALSE(fs::exists(Dir.File("site.dc")));
}

TEST_F(Exports, ACallFromInsideADialogReturnsZeroAtOnce)
{
    std::string in = Input("site.raw");
    std::string inner = Dir.File("inner.dc");
    // Start at 1 so that the zeros checked below can only come from the inner calls.
    int innerNikon = 1, innerUpload = 1;
    Boxes.WhileOpen = [&] {
        innerNikon = NikonToKELFile(in.c_str(), inner.c_str());
        innerUpload = DCFileToNikon(in.c_str(), inner.c_str());
    };
    Boxes.Choose = Dir.File("outer.dc");
    // The refused inner calls must not disturb the outer conversion, which still finishes and
    // writes its file.
    EXPECT_EQ(NikonToDCFile(in.c_str(), nullptr), -1);
    EXPECT_EQ(innerNikon, 0);
    EXPECT_EQ(innerUpload, 0);
    EXPECT_FALSE(fs::exists(inner));
    EXPECT_TRUE(fs::is_regular_file(Boxes.Choose));
}

TEST_F(Exports, CallsFromTwoThreadsRunOneAfterTheOther)
{
    std::string first = Input("first.raw"), second = Input("second.raw", OtherJob);
    // Reference outputs, each made with no other conversion running.
    ASSERT_EQ(NikonToDCFile(first.c_str(), Dir.File("first.alone").c_str()), -1);
    ASSERT_EQ(NikonToKELFile(second.c_str(), Dir.File("second.alone").c_str()), -1);
    std::atomic<bool> firstInside{false}, secondDone{false}, secondDoneWhileFirstInside{false};
    Boxes.Choose = Dir.File("first.dc");
    Boxes.WhileOpen = [&] {
        firstInside = true;
        // Give the other thread every chance to run into the conversion.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // Sampled while the first conversion is still inside its dialog; true would mean that the
        // second one overtook it.
        secondDoneWhileFirstInside = secondDone.load();
    };
    int firstResult = 0, secondResult = 0;
    std::thread a([&] { firstResult = NikonToDCFile(first.c_str(), nullptr); });
    // The second thread starts only once the first is known to be inside the conversion, so the
    // order does not rest on luck.
    while (!firstInside)
        std::this_thread::yield();
    std::thread b([&] {
        // Has an output name, so this thread never enters the dialog and its hook.
        secondResult = NikonToKELFile(second.c_str(), Dir.File("second.kel").c_str());
        secondDone = true;
    });
    a.join();
    b.join();
    EXPECT_EQ(firstResult, -1);
    EXPECT_EQ(secondResult, -1);
    EXPECT_FALSE(secondDoneWhileFirstInside);
    // The DC files are compared without their clock stamps, the KEL files byte for byte.
    EXPECT_EQ(WithoutClockStamps(ReadFile(Dir.File("first.dc"))),
              WithoutClockStamps(ReadFile(Dir.File("first.alone"))));
    EXPECT_EQ(ReadFile(Dir.File("second.kel")), ReadFile(Dir.File("second.alone")));
}

TEST_F(Exports, ManyConversionsFromSeveralThreadsAllSucceed)
{
    std::string in = Input("site.raw");
    ASSERT_EQ(NikonToDCFile(in.c_str(), Dir.File("alone.dc").c_str()), -1);
    const std::string expected = ReadFile(Dir.File("alone.dc"));
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i) {
                // Thread and round make the name, such as out2-17, so the 100 conversions share an
                // input but never an output.
                std::string out = Dir.File("out" + std::to_string(t) + "-" + std::to_string(i));
                // Failures are counted in an atomic and checked once after the joins.
                if (NikonToDCFile(in.c_str(), out.c_str()) != -1 || !fs::is_regular_file(out) ||
                    ReadFile(out) != expected)
                    ++failures;
            }
        });
    for (auto &t : threads)
        t.join();
    EXPECT_EQ(failures, 0);
    // No file with the temporary name part may be left by any of the threads.
    for (const std::string &name : Entries())
        EXPECT_EQ(name.find("~rawbridge"), std::string::npos) << name;
}
