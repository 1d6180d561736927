// The desktop ad service: house ads that load after a set time (or fail, as configured), a
// banner strip, an interstitial the viewer closes, and a rewarded "video" that pays when its
// countdown ends. The UI layer draws them from AdDisplay; in headless runs a simulated viewer
// closes each full-screen ad after its configured time (also with a window, until a UI
// layer says it draws them). Callbacks go out from the frame's
// module pass on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ads/AdDisplay.h"
#include "platform/ads/AdService.h"
#include "platform/ads/DesktopAdSettings.h"
#include "platform/engine/Engine.h"

class DesktopAdService final : public AdService, public AdDisplay, public EngineModule {
public:
    static DesktopAdService& Get();

    // AdService
    void Initialize(std::function<void()> onComplete) override;
    std::unique_ptr<BannerAd> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    std::unique_ptr<RewardedAd> CreateRewarded(const std::string& adUnitId) override;

    // AdDisplay
    AdScreenState State() const override;
    void Close() override;
    void Skip() override;
    void SetViewerPresent(bool present) override { viewerPresent_ = present; }

    const DesktopAdSettings& settings() const { return settings_; }
    /// Replaces the settings (Initialize reads them from the "--ads" option).
    void SetSettings(const DesktopAdSettings& s) { settings_ = s; }
    /// Ads alive (created and not destroyed).
    size_t AdCount() const { return slots_.size(); }

    /// Advances loads and showings by `dt` real seconds and delivers the callbacks that are due.
    void Tick(float dt);

    void OnDraw() override;
    void OnReset() override;

    // Used by the ad objects.
    enum class Phase { Idle, Loading, Loaded, Failed, Showing, Closed };
    uint64_t AddSlot(AdKind kind, const std::string& unit, void* owner, AdPosition position);
    void RemoveSlot(uint64_t id);
    void StartLoad(uint64_t id);
    void SetBannerWanted(uint64_t id, bool visible);
    bool IsLoaded(uint64_t id) const;
    void ShowFullScreen(uint64_t id);

private:
    DesktopAdService() = default;

    struct Slot {
        uint64_t id = 0;
        AdKind kind = AdKind::None;
        std::string unit;
        void* owner = nullptr;  // the BannerAd / InterstitialAd / RewardedAd object
        AdPosition position = AdPosition::Top;
        Phase phase = Phase::Idle;
        float timer = 0.0f;  // loading: seconds left
        float shown = 0.0f;  // showing: seconds on screen
        bool wanted = false; // banner: Show() was called
        bool paid = false;   // rewarded: reward reported
    };
    enum class EventType { Loaded, Failed, Reward, Closed };
    struct Event {
        uint64_t id;
        EventType type;
    };
    struct PendingInit {
        float timer;
        std::function<void()> callback;
    };

    Slot* Find(uint64_t id);
    const Slot* Find(uint64_t id) const;
    void CloseShowing();  // an unpaid video closes without its reward
    void Dispatch(const Event& e);

    DesktopAdSettings settings_;
    std::vector<Slot> slots_;
    std::vector<Event> events_, eventScratch_;
    std::vector<PendingInit> inits_;
    uint64_t nextId_ = 1;
    uint64_t showing_ = 0;
    float failDebt_[4] = {0, 0, 0, 0};  // per AdKind: the share of failures owed
    bool viewerPresent_ = false;
    mutable int64_t stateReadFrame_ = -10;  // a UI layer reading State() every frame draws the ads
    bool ViewerPresent() const;
    bool registered_ = false;
};
