// The plan view on a generated job of a million lines, in its two halves:
// reading the job through the coordinate engine into the plan's points, and
// drawing the picture from them. Run: build/bench/plot_bench. The time of
// the whole command against its DC conversion comes from scripts/bench.sh.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "inspect/plan_svg.h"
#include "inspect/plan_view.h"
#include "util/lines.h"

namespace fs = std::filesystem;

namespace {

const std::string &Job()
{
    static std::string path;
    if (path.empty()) {
        path = (fs::temp_directory_path() / "rawbridge-plot-bench.raw").string();
        std::string cmd = std::string(RAWBRIDGE_GENERATOR) + " " + path + " 1000000 typical";
        if (std::system(cmd.c_str()) != 0)
            std::abort();
    }
    return path;
}

void BM_ReadPlan(benchmark::State &state)
{
    rawbridge::TextLines lines = rawbridge::LoadTextLines(Job());
    for (auto _ : state)
        benchmark::DoNotOptimize(rawbridge::inspect::PlanOfLines(lines.Lines()));
}

void BM_DrawPlan(benchmark::State &state)
{
    rawbridge::TextLines lines = rawbridge::LoadTextLines(Job());
    rawbridge::inspect::PlanJob plan = rawbridge::inspect::PlanOfLines(lines.Lines());
    state.counters["points"] = static_cast<double>(plan.Points.Points().size());
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string svg = rawbridge::inspect::PlanSvg(plan);
        bytes = svg.size();
        benchmark::DoNotOptimize(svg);
    }
    state.counters["svg_bytes"] = static_cast<double>(bytes);
}

} // namespace

BENCHMARK(BM_ReadPlan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPlan)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
