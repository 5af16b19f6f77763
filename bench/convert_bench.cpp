// Conversion throughput on a generated job. Run: build/bench/convert_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "rawbridge.h"

namespace fs = std::filesystem;

namespace {

const std::string &Input(long shots)
{
    static std::string path;
    static long made = -1;
    if (made != shots) {
        path = (fs::temp_directory_path() / ("rawbridge-bench-" + std::to_string(shots) + ".raw"))
                   .string();
        std::string cmd =
            std::string(RAWBRIDGE_GENERATOR) + " " + path + " " + std::to_string(shots);
        if (std::system(cmd.c_str()) != 0)
            std::abort();
        made = shots;
    }
    return path;
}

template <int (*Convert)(const char *, const char *)> void BM_Convert(benchmark::State &state)
{
    const std::string &in = Input(state.range(0));
    std::string out = in + ".out";
    for (auto _ : state)
        benchmark::DoNotOptimize(Convert(in.c_str(), out.c_str()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    fs::remove(out);
}

} // namespace

BENCHMARK(BM_Convert<NikonToDCFile>)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Convert<NikonToKELFile>)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
