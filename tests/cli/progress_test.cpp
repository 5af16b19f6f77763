// The progress line of one long conversion: shown in place on a terminal and
// cleared at the end, never shown otherwise. The job is a generated one of a
// million lines; its output goes to a FIFO that is drained only after a
// pause, so the conversion outlasts the second before the line appears on
// any machine.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_fixture.h"

using rawbridge::test::Cli;
using rawbridge::test::Outcome;
using rawbridge::test::Quoted;
using rawbridge::test::RunOnTerminal;
using rawbridge::test::TempDir;

namespace {

class ProgressCli : public Cli {
protected:
    static void SetUpTestSuite()
    {
        JobFolder = std::make_unique<TempDir>();
        std::string command = Quoted(RAWBRIDGE_GENERATOR) + " " +
                              Quoted(JobFolder->File("site.raw")) + " 1000000 typical";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    static void TearDownTestSuite() { JobFolder.reset(); }

    // Runs the command with its output into a FIFO that is opened at once
    // but read only after a pause.
    template <typename Run> Outcome IntoASlowReader(Run run)
    {
        std::string fifo = Dir.File("slow reader");
        EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        std::thread reader([fifo] {
            std::FILE *f = std::fopen(fifo.c_str(), "rb");
            if (!f)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            char buf[65536];
            while (std::fread(buf, 1, sizeof buf, f) > 0) {
            }
            std::fclose(f);
        });
        Outcome r = run(fifo);
        reader.join();
        std::remove(fifo.c_str());
        return r;
    }

    static std::string Job() { return JobFolder->File("site.raw"); }

    static std::unique_ptr<TempDir> JobFolder;
};

std::unique_ptr<TempDir> ProgressCli::JobFolder;

} // namespace

// Every update starts over at the start of the line and fits a terminal of
// 80 columns, however long the name (a long one keeps its end).
TEST_F(ProgressCli, UpdatesInPlaceOnATerminalAndEndsWithACleanLine)
{
    std::string longName = Dir.File(std::string(90, 'x') + ".raw");
    std::filesystem::create_symlink(Job(), longName);
    Outcome r = IntoASlowReader([&](const std::string &fifo) {
        return RunOnTerminal({"dc", longName, "-o", fifo}, "");
    });
    EXPECT_EQ(r.Status, 0) << r.Out;
    EXPECT_EQ(r.Out.rfind("\r...xxx", 0), 0u) << r.Out;
    EXPECT_NE(r.Out.find("xxx.raw: "), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("% read, "), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find(" written"), std::string::npos) << r.Out;
    EXPECT_EQ(r.Out.find('\n'), std::string::npos) << r.Out;
    std::vector<std::string> updates;
    for (std::size_t at = r.Out.find('\r'); at != std::string::npos && at + 1 < r.Out.size();
         at = r.Out.find('\r', at + 1))
        updates.push_back(r.Out.substr(at + 1, r.Out.find('\r', at + 1) - at - 1));
    ASSERT_GE(updates.size(), 2u) << r.Out;
    // The line as the terminal shows it: each update written over it from
    // its start. At the end it is blank, with the cursor at its start.
    std::string screen;
    for (const std::string &update : updates) {
        EXPECT_LE(update.size(), 79u) << update;
        screen.resize(std::max(screen.size(), update.size()), ' ');
        screen.replace(0, update.size(), update);
    }
    EXPECT_EQ(screen, std::string(screen.size(), ' '));
    EXPECT_EQ(r.Out.back(), '\r');
}

TEST_F(ProgressCli, ShowsNothingWithQuietOrWithoutATerminal)
{
    Outcome quiet = IntoASlowReader([&](const std::string &fifo) {
        return RunOnTerminal({"dc", Job(), "-o", fifo, "--quiet"}, "");
    });
    EXPECT_EQ(quiet.Status, 0);
    EXPECT_EQ(quiet.Out, "");

    Outcome plain = IntoASlowReader([&](const std::string &fifo) {
        return Rawbridge({"dc", Job(), "-o", fifo});
    });
    EXPECT_EQ(plain.Status, 0);
    EXPECT_EQ(plain.Err, "");
    EXPECT_EQ(plain.Out, "");
}
