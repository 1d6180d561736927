// The remote-configuration service outside the game: the non-blocking delivery used with a
// window, and the callbacks of overlapping fetches.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/remoteconfig/RemoteConfig.h"
#include "support/EngineFixture.h"

namespace {

class RemoteConfigService : public EngineFixture {};

TEST_F(RemoteConfigService, WithAWindowAFetchIsDeliveredWhenTheWorkerIsDone) {
    Application::SetHeadless(false);
    std::ofstream(dataDir() + "/remote_config.json") << "{\"a\": 1}";
    RemoteConfig& rc = RemoteConfig::Get();
    rc.SetDefault("a", 5);
    std::vector<bool> results;
    rc.FetchAndActivate([&](const RemoteConfigFetchResult& r) { results.push_back(r.activated); });
    rc.FetchAndActivate([&](const RemoteConfigFetchResult& r) { results.push_back(r.activated); });
    EXPECT_EQ(rc.GetValue("a").AsLong(), 5);  // nothing changes before delivery
    for (int i = 0; i < 5000 && results.size() < 2; ++i) {
        rc.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(results.size(), 2u);
    // Whichever arrives first activates the new values; the other finds them in force already.
    EXPECT_NE(results[0], results[1]);
    EXPECT_EQ(rc.GetValue("a").AsLong(), 1);
    EXPECT_EQ(rc.PendingFetches(), 0u);
    Application::SetHeadless(true);
}

}  // namespace
