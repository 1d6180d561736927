// What the checks at the door cost: reading a bounded field from text against an unbounded one,
// and a duration; and the atomic file writer with its flush, on a save-file-sized buffer.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "AllocCounter.h"
#include "platform/engine/FileWriter.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/TimeSpan.h"

namespace {

// Times two text parsers and a file writer that share no state, so their order doesn't matter. The
// float benchmark picks its TypeInfo before the loop, plain or wrapped with the range 0 to 10000,
// and both cases then go through the same fromText call on the same text. Parsed values pass
// through DoNotOptimize so the work can't be discarded.
void BM_ParseFloatField(benchmark::State& state) {
    const TypeInfo* type = state.range(0) ? reflection_detail::RangedType(TypeOf<float>(), {0, 10000})
                                          : TypeOf<float>();
    ParseContext ctx;
    float value = 0;
    for (auto _ : state) {
        bool ok = type->fromText(&value, "1234.5", ctx);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_ParseFloatField)->ArgName("bounded")->Arg(0)->Arg(1);

void BM_ParseDuration(benchmark::State& state) {
    TimeSpan t;
    const uint64_t before = AllocCount();
    for (auto _ : state) {
        // Minus 2^63 ticks of 100 ns written out, so the text has a sign, days, a time and seven
        // fractional digits.
        bool ok = TimeSpan::Parse("-10675199.02:48:05.4775808", t);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(t);
    }
    state.counters["allocs_per_parse"] =
        static_cast<double>(AllocCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ParseDuration);

void BM_WriteAtomic(benchmark::State& state) {
    const std::string dir = (std::filesystem::temp_directory_path() / "vardello-bench-writer").string();
    std::filesystem::create_directories(dir);
    // One path for the whole run: from the second iteration on, a write meets the file left by the
    // one before.
    const std::string file = dir + "/Vardello.dat";
    const std::string bytes(static_cast<size_t>(state.range(0)), 'x');
    std::string error;
    for (auto _ : state) {
        if (!FileWriter::WriteAtomic(file, bytes, &error)) state.SkipWithError(error.c_str());
    }
    std::filesystem::remove_all(dir);
}
// Wall-clock time, because CPU time would leave out the wait for the disk.
BENCHMARK(BM_WriteAtomic)->Arg(703)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
