// Conversion throughput on generated jobs of both profiles (see generate_raw.cpp).
// Run: build/bench/convert_bench (the load, the line index and the number
// formatting too, each on its own). The figures against the I/O floor and the
// peak memory come from scripts/bench.sh.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "nikon/line_index.h"
#include "rawbridge.h"
#include "util/lines.h"
#include "util/number.h"

namespace fs = std::filesystem;

namespace {

// A generated job of the profile with about `lines` lines, made once.
const std::string &Input(const char *profile, long lines)
{
    static std::string path;
    static std::string made;
    std::string key = std::string(profile) + "-" + std::to_string(lines);
    if (made != key) {
        path = (fs::temp_directory_path() / ("rawbridge-bench-" + key + ".raw")).string();
        std::string cmd = std::string(RAWBRIDGE_GENERATOR) + " " + path + " " +
                          std::to_string(lines) + " " + profile;
        if (std::system(cmd.c_str()) != 0)
            std::abort();
        made = key;
    }
    return path;
}

int FieldLedger(const char *in, const char *out)
{
    return NikonToFieldLedgerFile(in, out, 1130);
}

void BM_Convert(benchmark::State &state, int (*convert)(const char *, const char *),
                const char *profile)
{
    const std::string &in = Input(profile, state.range(0));
    std::string out = in + ".out";
    for (auto _ : state)
        benchmark::DoNotOptimize(convert(in.c_str(), out.c_str()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    fs::remove(out);
}

// The load of a conversion: the job read whole and split into lines, and
// the index of the lines the reader looks for.
void BM_LoadLines(benchmark::State &state)
{
    const std::string &in = Input("typical", state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(rawbridge::LoadTextLines(in).Lines().size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_LineIndex(benchmark::State &state)
{
    const rawbridge::TextLines lines = rawbridge::LoadTextLines(Input("typical", state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(rawbridge::LineIndex(lines.Lines()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Field readings as the output formats write them: metres to 3 decimals,
// radians to 13.
void BM_FormatFixed(benchmark::State &state)
{
    const int decimals = static_cast<int>(state.range(0));
    char out[rawbridge::FixedShortLength];
    double value = 1234.5678;
    std::size_t total = 0;
    for (auto _ : state) {
        total += rawbridge::FormatFixedShort(value, decimals, out);
        value += 0.0137;
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_LoadLines)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineIndex)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatFixed)->Arg(3)->Arg(13);

BENCHMARK_CAPTURE(BM_Convert, dc_typical, NikonToDCFile, "typical")
    ->Arg(250000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Convert, kel_typical, NikonToKELFile, "typical")
    ->Arg(250000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Convert, fieldledger_typical, FieldLedger, "typical")
    ->Arg(250000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Convert, dc_adversarial, NikonToDCFile, "adversarial")
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Convert, kel_adversarial, NikonToKELFile, "adversarial")
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Convert, fieldledger_adversarial, FieldLedger, "adversarial")
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
