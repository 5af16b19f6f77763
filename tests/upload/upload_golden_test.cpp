// Golden point upload files kept as files in tests/upload/data/, so that the
// Win32 test host compares the DLL's output with the same bytes: <name>.dc
// converted with each answer of the point name question. <name>.txt is the
// output whatever the answer, without the question; <name>.<answer>.txt the
// output for that answer after the question; an answer without a file
// returns 0 and writes nothing; no expected file at all means the DC file
// has no usable point (2).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "rawbridge.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using rawbridge::test::ReadFile;
using rawbridge::test::TempDir;
using rawbridge::test::TestDataPath;

namespace {

struct Answering {
    int Answer = 0;
    int Questions = 0;
    static int RAWBRIDGE_CALL Hook(void *context)
    {
        auto *self = static_cast<Answering *>(context);
        ++self->Questions;
        return self->Answer;
    }
};

TEST(UploadGolden, EveryAnswerOfEveryFile)
{
    const char *const answers[] = {"cancel", "keep", "renumber"};
    int files = 0;
    for (const auto &entry : fs::directory_iterator(TestDataPath("upload/data"))) {
        if (entry.path().extension() != ".dc")
            continue;
        ++files;
        const fs::path stem = entry.path().parent_path() / entry.path().stem();
        const fs::path any = stem.string() + ".txt";
        bool some = fs::exists(any);
        for (const char *a : answers)
            some = some || fs::exists(stem.string() + "." + a + ".txt");
        for (int answer = 0; answer < 3; ++answer) {
            SCOPED_TRACE(entry.path().filename().string() + ", " + answers[answer]);
            const fs::path own = stem.string() + "." + answers[answer] + ".txt";
            TempDir dir;
            Answering hook{answer};
            RawbridgeSetDialogs(nullptr, nullptr, &Answering::Hook, &hook);
            short result =
                DCFileToNikon(entry.path().string().c_str(), dir.File("out.txt").c_str());
            RawbridgeSetDialogs(nullptr, nullptr, nullptr, nullptr);
            if (fs::exists(own) || fs::exists(any)) {
                EXPECT_EQ(result, 1);
                EXPECT_EQ(hook.Questions, fs::exists(own) ? 1 : 0);
                EXPECT_EQ(ReadFile(dir.File("out.txt")),
                          ReadFile((fs::exists(own) ? own : any).string()));
            } else {
                EXPECT_EQ(result, some ? 0 : 2);
                EXPECT_EQ(hook.Questions, some ? 1 : 0);
                EXPECT_FALSE(fs::exists(dir.File("out.txt")));
            }
        }
    }
    EXPECT_GT(files, 0);
}

} // namespace
