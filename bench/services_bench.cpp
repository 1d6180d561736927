// Service costs: remote-value lookups (read by every capacity query), the ad handler's steady
// frame, parsing the remote file, a fetch round trip through the worker thread, one analytics event.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "AllocCounter.h"
#include "platform/ads/DesktopAdService.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneFile.h"
#include "platform/remoteconfig/RemoteConfig.h"
#include "services/AdsHandler.h"
#include "services/Database.h"

namespace {

// The process id in the name keeps runs that overlap in time out of one another's files. Within
// one process each call gives the same path, and a directory that already exists is fine, so the
// benchmarks call it again wherever they need the path.
std::string BenchDir() {
    auto dir = std::filesystem::temp_directory_path() / ("vardello-bench-services-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

// Shared start of the benchmarks that go through the engine's services; the parse benchmark skips
// it because it works on a string in memory.
void Prepare() {
    Engine::Get().Reset();
    Log::SetEcho(false);
    Application::SetHeadless(true);
    Application::SetPersistentDataPath(BenchDir());
}

void BM_DatabaseGetPercentage(benchmark::State& state) {
    Prepare();
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before the fetch starts.
    std::ofstream(BenchDir() + "/remote_config.json") << "{\"sweeper_trash_multiply\": 150, \"extra\": \"x\"}";
    RemoteConfig::Get().FetchAndActivate(nullptr);
    Engine::Get().RunFrame(0.016f);
    // Read after the set-up, so the allocations of the fetch and the first frame are not charged
    // to the lookups.
    uint64_t before = AllocCount();
    float sum = 0;
    for (auto _ : state) {
        sum += Database::GetPercentage("sweeper_trash_multiply");
        // This key is not in the file written above, so each pass times one key the file has and
        // one it lacks.
        sum += Database::GetPercentage("sweeper_fueltank_multiply");
        benchmark::DoNotOptimize(sum);
    }
    // Two lookups per pass, hence the 2.0: 500 allocations in 1000 passes give 0.25.
    state.counters["allocs_per_lookup"] =
        benchmark::Counter(static_cast<double>(AllocCount() - before) / (2.0 * static_cast<double>(state.iterations())));
    state.SetItemsProcessed(2 * state.iterations());
    Engine::Get().Reset();
}
BENCHMARK(BM_DatabaseGetPercentage);

void BM_AdsHandlerSteadyFrame(benchmark::State& state) {
    Prepare();
    Application::SetOption("ads", "load=0.1");
    std::string error;
    auto prefab = Prefab::LoadString(
        "<Prefab><GameObject name=\"AdsHandler\" tag=\"AdsHandler\"><AdsHandler bannerAdUnitId=\"b\" "
        "interstitialAdUnitId=\"i\" rewardedAdUnitId=\"r\" adRefreshTime=\"100000\"/></GameObject></Prefab>",
        "bench.xml", error);
    prefab->Instantiate(nullptr, error);
    // 120 frames of 1/60 s are two simulated seconds, spent before the allocation count is read.
    for (int i = 0; i < 120; ++i) Engine::Get().RunFrame(1.0f / 60.0f);  // initialised, all three loaded
    uint64_t before = AllocCount();
    for (auto _ : state) Engine::Get().RunFrame(1.0f / 60.0f);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(AllocCount() - before) / static_cast<double>(state.iterations()));
    // Shown as 0 or 1, so a run measured without a loaded rewarded ad can be recognised. It has to
    // be read before the reset below.
    state.counters["rewarded_ready"] = AdsHandler::Instance() && AdsHandler::Instance()->CanShowRewardedAd();
    Application::SetOption("ads", "");
    Engine::Get().Reset();
}
BENCHMARK(BM_AdsHandlerSteadyFrame)->Unit(benchmark::kMicrosecond);

void BM_RemoteConfigParse(benchmark::State& state) {
    std::string json = "{\n";
    // Numbers and texts alternate, and each entry ends in a comma; the fixed "last" entry then
    // closes the object without one. An argument of 6 therefore gives 7 entries.
    for (int i = 0; i < state.range(0); ++i)
        json += "  \"key_" + std::to_string(i) + "\": " + (i % 2 ? "\"text value\"" : "12345.5") + ",\n";
    json += "  \"last\": true\n}\n";
    std::vector<std::pair<std::string, std::string>> values;
    std::string error;
    for (auto _ : state) {
        bool ok = RemoteConfig::ParseConfig(json, "bench.json", values, error);
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(static_cast<int64_t>(json.size()) * state.iterations());
}
BENCHMARK(BM_RemoteConfigParse)->Arg(6)->Arg(1000);

void BM_FetchRoundTrip(benchmark::State& state) {
    Prepare();
    std::ofstream(BenchDir() + "/remote_config.json") << "{\"interstitial_freq\": 30, \"rewarded_amount\": 5000}";
    int done = 0;
    for (auto _ : state) {
        RemoteConfig::Get().FetchAndActivate([&](const RemoteConfigFetchResult& r) { done += r.ok; });
        RemoteConfig::Get().Poll();  // headless: waits for the worker
    }
    // Averaged over the iterations: 1 means that every fetch reported success.
    state.counters["ok"] = benchmark::Counter(done, benchmark::Counter::kAvgIterations);
    Engine::Get().Reset();
}
BENCHMARK(BM_FetchRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_AnalyticsEvent(benchmark::State& state) {
    Prepare();
    for (auto _ : state) AnalyticsService::Get().LogEvent("M01_finished", "mission_finished", "Sweeper_Mini");
    Log::ClearCapture();
    // Removes the event file from the temporary directory; a file that does not exist is no error
    // here.
    std::filesystem::remove(BenchDir() + "/analytics.jsonl");
}
BENCHMARK(BM_AnalyticsEvent)->Unit(benchmark::kMicrosecond);

}  // namespace
