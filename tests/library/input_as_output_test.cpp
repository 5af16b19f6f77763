// The output is never the input: every conversion compares the output with
// its input by identity (device and inode), whatever name reaches the file,
// and refuses before anything is made; and a block device is never written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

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

struct Way {
    const char *Name;
    // The output name that reaches the input file in.
    std::string (*Output)(const TempDir &dir, const std::string &in);
};

const Way Ways[] = {
    {"the same name", [](const TempDir &, const std::string &in) { return in; }},
    {"the name through ..",
     [](const TempDir &dir, const std::string &) { return dir.File("sub/../job.in"); }},
    {"a relative name",
     [](const TempDir &dir, const std::string &) {
         return fs::relative(dir.File("job.in")).string();
     }},
    {"a symbolic link",
     [](const TempDir &dir, const std::string &) { return dir.File("link.out"); }},
    {"a chain of symbolic links",
     [](const TempDir &dir, const std::string &) { return dir.File("chain.out"); }},
    {"a hard link", [](const TempDir &dir, const std::string &) { return dir.File("hard.out"); }},
};

} // namespace

TEST(InputAsOutput, IsRefusedByEveryConversionWhateverNameReachesIt)
{
    for (const Conversion &c : AllConversions()) {
        for (const Way &way : Ways) {
            SCOPED_TRACE(std::string(c.Name) + ", " + way.Name);
            RegistryFiles registry;
            TempDir dir;
            std::string in = dir.File("job.in");
            fs::copy_file(InputFixture(c), in);
            fs::create_directory(dir.Path() / "sub");
            fs::create_symlink("job.in", dir.Path() / "link.out");
            fs::create_symlink("link.out", dir.Path() / "chain.out");
            fs::create_hard_link(in, dir.Path() / "hard.out");
            std::string out = way.Output(dir, in);
            const auto before = FolderSnapshot(dir.Path());

            HostDialogs dialogs;
            EXPECT_EQ(c.Run(in.c_str(), out.c_str()), 0);
            EXPECT_EQ(std::string(RawbridgeLastError()),
                      "'" + out + "' is the input file; not replaced");
            // The Nikon conversions show their one error box, as for any
            // output that cannot be made; the upload shows none.
            EXPECT_EQ(dialogs.ErrorBoxes.size(), c.ShowsBox ? 1u : 0u);
            EXPECT_EQ(FolderSnapshot(dir.Path()), before);
        }
    }
}

TEST(InputAsOutput, IsRefusedWhenTheSaveDialogPicksIt)
{
    for (const Conversion &c : AllConversions()) {
        if (c.FromDc)
            continue; // the upload has no save dialog
        SCOPED_TRACE(c.Name);
        RegistryFiles registry;
        TempDir dir;
        std::string in = dir.File("job.raw");
        fs::copy_file(InputFixture(c), in);
        const auto before = FolderSnapshot(dir.Path());
        HostDialogs dialogs;
        dialogs.Choose = in;
        EXPECT_EQ(c.Run(in.c_str(), nullptr), 0);
        EXPECT_EQ(std::string(RawbridgeLastError()),
                  "'" + in + "' is the input file; not replaced");
        EXPECT_EQ(FolderSnapshot(dir.Path()), before);
    }
}

TEST(InputAsOutput, AnotherFileOfTheSameBytesIsReplacedAsAlways)
{
    for (const Conversion &c : AllConversions()) {
        SCOPED_TRACE(c.Name);
        RegistryFiles registry;
        TempDir dir;
        std::string in = dir.File("job.in"), copy = dir.File("copy.out");
        fs::copy_file(InputFixture(c), in);
        fs::copy_file(in, copy);
        HostDialogs dialogs;
        EXPECT_EQ(c.Run(in.c_str(), copy.c_str()), c.Success) << RawbridgeLastError();
        EXPECT_EQ(ReadFile(in), ReadFile(InputFixture(c)));
        EXPECT_NE(ReadFile(copy), ReadFile(in));
    }
}

// A block device (here a loop device over a small file) is never written
// by the library: a job written straight would go over a disk's first
// blocks.
TEST(BlockDevice, IsNeverWrittenByTheLibrary)
{
    TempDir dir;
    std::string image = dir.File("disk.img");
    const std::string zeros(256 * 1024, '\0');
    WriteFile(image, zeros);
    LoopDevice loop(image);
    if (loop.Path().empty())
        GTEST_SKIP() << "no loop device (" << loop.Why() << "): the block device rule is not "
                     << "tested here";
    for (const Conversion &c : AllConversions()) {
        SCOPED_TRACE(c.Name);
        RegistryFiles registry;
        HostDialogs dialogs;
        EXPECT_EQ(c.Run(InputFixture(c).c_str(), loop.Path().c_str()), 0);
        EXPECT_EQ(std::string(RawbridgeLastError()),
                  "the output name '" + loop.Path() +
                      "' is a block device (a disk or a partition); not written");
        EXPECT_EQ(dialogs.ErrorBoxes.size(), c.ShowsBox ? 1u : 0u);
    }
    ::sync();
    EXPECT_TRUE(ReadFile(image) == zeros) << "the loop device's file was written";
}
