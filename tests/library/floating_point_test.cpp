// A host that runs with floating-point traps enabled (feenableexcept) calls
// every export on inputs whose values overflow, underflow, divide by zero or
// are invalid where the conversions compute (tests/library/data/hostile/):
// no SIGFPE, the documented result, and the host's environment as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <filesystem>
#include <string>
#include <vector>

#include <fenv.h>

#include "rawbridge.h"
#include "support/environment.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using rawbridge::test::TempDir;
using rawbridge::test::TestDataPath;

namespace {

constexpr int AllTraps = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW | FE_UNDERFLOW;

// What a host sees of its environment: enabled traps, pending flags and
// rounding, and on x86 the control words themselves.
struct Environment {
    int Traps, Flags, Rounding;
    unsigned ControlWord = 0, Mxcsr = 0;
    bool operator==(const Environment &) const = default;
};

Environment Current()
{
    Environment e{fegetexcept(), std::fetestexcept(FE_ALL_EXCEPT), std::fegetround()};
#if defined(__x86_64__) || defined(__i386__)
    unsigned short cw;
    __asm__ __volatile__("fnstcw %0" : "=m"(cw));
    e.ControlWord = cw;
    __asm__ __volatile__("stmxcsr %0" : "=m"(e.Mxcsr));
#endif
    return e;
}

std::vector<fs::path> Hostile(const char *extension)
{
    std::vector<fs::path> files;
    for (const auto &entry : fs::directory_iterator(TestDataPath("library/data/hostile")))
        if (entry.path().extension() == extension)
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Runs call with traps enabled and a rounding mode of the host's own, and
// gives its result; the environment must come back as it went in.
template <class Call> int UnderTraps(Call call, int rounding, int traps = AllTraps)
{
    std::fenv_t saved;
    std::fegetenv(&saved);
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetround(rounding);
    feenableexcept(traps);
    Environment before = Current();
    int result = call();
    Environment after = Current();
    std::fesetenv(&saved);
    EXPECT_EQ(before, after) << "traps " << before.Traps << " -> " << after.Traps << ", flags "
                             << before.Flags << " -> " << after.Flags << ", rounding "
                             << before.Rounding << " -> " << after.Rounding << ", MXCSR "
                             << before.Mxcsr << " -> " << after.Mxcsr;
    return result;
}

TEST(FloatingPoint, HostileInputsConvertUnderTheHostsTraps)
{
    auto raws = Hostile(".raw");
    ASSERT_FALSE(raws.empty());
    // The second host traps even on inexact results, and rounds upward.
    const struct {
        int Rounding, Traps;
    } hosts[] = {{FE_TONEAREST, AllTraps}, {FE_UPWARD, FE_ALL_EXCEPT}};
    for (auto [rounding, traps] : hosts) {
        for (const fs::path &raw : raws) {
            SCOPED_TRACE(raw.filename().string());
            TempDir dir;
            const std::string in = raw.string(), out = dir.File("out");
            EXPECT_EQ(
                UnderTraps([&] { return NikonToDCFile(in.c_str(), out.c_str()); }, rounding, traps),
                -1);
            EXPECT_EQ(UnderTraps([&] { return NikonToKELFile(in.c_str(), out.c_str()); }, rounding,
                                 traps),
                      -1);
            for (int version : {1100, 1130})
                EXPECT_EQ(
                    UnderTraps(
                        [&] { return NikonToFieldLedgerFile(in.c_str(), out.c_str(), version); },
                        rounding, traps),
                    -1);
        }
        for (const fs::path &dc : Hostile(".dc")) {
            SCOPED_TRACE(dc.filename().string());
            TempDir dir;
            const std::string in = dc.string(), out = dir.File("out.txt");
            EXPECT_EQ(UnderTraps([&] { return int{DCFileToNikon(in.c_str(), out.c_str())}; },
                                 rounding, traps),
                      1);
        }
    }
}

// The host's rounding must not change what is written: a conversion under
// upward rounding writes the bytes of one under rounding to nearest.
TEST(FloatingPoint, TheHostsRoundingDoesNotChangeTheOutput)
{
    const std::string raw = TestDataPath("nikon/data/kel/gons.raw");
    TempDir dir;
    const std::string nearest = dir.File("nearest.kel"), upward = dir.File("upward.kel");
    EXPECT_EQ(NikonToKELFile(raw.c_str(), nearest.c_str()), -1);
    EXPECT_EQ(UnderTraps([&] { return NikonToKELFile(raw.c_str(), upward.c_str()); }, FE_UPWARD),
              -1);
    EXPECT_EQ(rawbridge::test::ReadFile(upward), rawbridge::test::ReadFile(nearest));
}

// A conversion that ends in an exception (a registry value of the wrong
// type) gives the host its environment back as well.
TEST(FloatingPoint, AFailedConversionKeepsTheHostsEnvironment)
{
    rawbridge::test::RegistryFiles registry;
    registry.WriteUser("[HKCU\\Software\\Corvane\\Plotwright\\1.6\\Paths]\r\n"
                       "\"Project Home Path\"=dword:00000007\r\n");
    const std::string raw = TestDataPath("library/data/hostile/overflow_values.raw");
    TempDir dir;
    const std::string out = dir.File("out.dc");
    EXPECT_EQ(UnderTraps([&] { return NikonToDCFile(raw.c_str(), out.c_str()); }, FE_DOWNWARD), 0);
    EXPECT_FALSE(fs::exists(out));
}

// A dialog hook is host code: it runs under the host's environment, and
// what it does to the environment stays out of the conversion and the
// host's state afterwards.
TEST(FloatingPoint, DialogHooksRunUnderTheHostsEnvironment)
{
    struct Seen {
        Environment Inside{};
        std::string Choice;
    } seen;
    auto hook = [](const RawbridgeSaveRequest *, char *chosen, unsigned size,
                   void *context) -> int {
        auto *s = static_cast<Seen *>(context);
        s->Inside = Current();
        feenableexcept(FE_ALL_EXCEPT); // the host's code unmasks even more
        std::snprintf(chosen, size, "%s", s->Choice.c_str());
        return 1;
    };
    TempDir dir;
    seen.Choice = dir.File("chosen.kel");
    RawbridgeSetDialogs(nullptr, hook, nullptr, &seen);
    const std::string raw = TestDataPath("library/data/hostile/overflow_values.raw");
    Environment host{};
    int result = UnderTraps(
        [&] {
            host = Current();
            return NikonToKELFile(raw.c_str(), "");
        },
        FE_TONEAREST);
    RawbridgeSetDialogs(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(seen.Inside, host);
    EXPECT_TRUE(fs::exists(seen.Choice));
}

} // namespace
