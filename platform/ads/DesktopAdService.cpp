// Desktop house ads with configurable load time, failures and video length.
#include "platform/ads/DesktopAdService.h"

#include <algorithm>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace {

// Simulates ads for the desktop. Each ad object is a thin handle that holds a slot id, while
// DesktopAdService keeps the state in slots_. Calls on a handle look the slot up by id and change
// its state without running a callback. Tick, run from OnDraw, then advances the timers, queues
// events and lets Dispatch pass them to the ad's callbacks. One full-screen ad can show at a time,
// named by showing_, where 0 means none. The UI reads the result through State and ends an ad
// through Close or Skip.
AdService* gInstalled = nullptr;
// Timers count down in float frame times; this much rounding counts as done.
constexpr float kEpsilon = 1e-4f;

class DesktopBanner final : public BannerAd {
public:
    DesktopBanner(const std::string& unit, AdPosition position)
        : id_(DesktopAdService::Get().AddSlot(AdKind::Banner, unit, this, position)) {}
    ~DesktopBanner() override { DesktopAdService::Get().RemoveSlot(id_); }
    void Load(const AdRequest&) override { DesktopAdService::Get().StartLoad(id_); }
    // Records the wish only, so Show may come before the load has finished; State reports the
    // banner once it is both wanted and loaded.
    void Show() override { DesktopAdService::Get().SetBannerWanted(id_, true); }
    void Hide() override { DesktopAdService::Get().SetBannerWanted(id_, false); }

private:
    uint64_t id_;
};

template <class Base, AdKind Kind>
class DesktopFullScreen final : public Base {
public:
    // The slot keeps its owner as void* and Dispatch casts it back to FullScreenAd*, so it must be
    // stored from exactly that pointer type. The position has no meaning here.
    explicit DesktopFullScreen(const std::string& unit)
        : id_(DesktopAdService::Get().AddSlot(Kind, unit, static_cast<FullScreenAd*>(this), AdPosition::Top)) {}
    ~DesktopFullScreen() override { DesktopAdService::Get().RemoveSlot(id_); }
    void Load(const AdRequest&) override { DesktopAdService::Get().StartLoad(id_); }
    bool IsLoaded() const override { return DesktopAdService::Get().IsLoaded(id_); }
    void Show() override { DesktopAdService::Get().ShowFullScreen(id_); }

private:
    uint64_t id_;
};

}  // namespace

AdService& AdService::Current() { return gInstalled ? *gInstalled : DesktopAdService::Get(); }
// Keeps a bare pointer and takes no ownership: the service must stay alive until another Install
// replaces it.
void AdService::Install(AdService* service) { gInstalled = service; }

AdDisplay* AdDisplay::Get() {
    DesktopAdService& desktop = DesktopAdService::Get();
    // Installing the desktop service explicitly still counts as using it, so its display stays
    // available.
    if (gInstalled && gInstalled != &desktop) return nullptr;
    return &desktop;
}

DesktopAdService& DesktopAdService::Get() {
    // Never destroyed: ad objects may outlive static destruction order at exit.
    static DesktopAdService* service = new DesktopAdService();
    // The flag is set before AddModule, so a nested Get() during that call would not register the
    // service twice.
    if (!service->registered_) {
        service->registered_ = true;
        Engine::Get().AddModule(service);
    }
    return *service;
}

// Reads the options on each call, which replaces settings given earlier through SetSettings. Even
// with an initTime of 0 the callback waits for the next Tick.
void DesktopAdService::Initialize(std::function<void()> onComplete) {
    settings_ = DesktopAdSettings::FromOptions();
    inits_.push_back({settings_.initTime, std::move(onComplete)});
}

std::unique_ptr<BannerAd> DesktopAdService::CreateBanner(const std::string& adUnitId, AdSize, AdPosition position) {
    return std::make_unique<DesktopBanner>(adUnitId, position);
}

std::unique_ptr<InterstitialAd> DesktopAdService::CreateInterstitial(const std::string& adUnitId) {
    return std::make_unique<DesktopFullScreen<InterstitialAd, AdKind::Interstitial>>(adUnitId);
}

std::unique_ptr<RewardedAd> DesktopAdService::CreateRewarded(const std::string& adUnitId) {
    return std::make_unique<DesktopFullScreen<RewardedAd, AdKind::Rewarded>>(adUnitId);
}

// Ids start at 1 and are not reused, so 0 can stand for no ad. Adding may move the slots in
// memory: do not keep a pointer from Find across a call that can create an ad.
uint64_t DesktopAdService::AddSlot(AdKind kind, const std::string& unit, void* owner, AdPosition position) {
    Slot s;
    s.id = nextId_++;
    s.kind = kind;
    s.unit = unit;
    s.owner = owner;
    s.position = position;
    slots_.push_back(std::move(s));
    return slots_.back().id;
}

// Frees the screen if this ad covered it, else showing_ would go on blocking ShowFullScreen. No
// closed event is queued, and events already waiting for the id are dropped in Dispatch. An
// unknown id removes nothing.
void DesktopAdService::RemoveSlot(uint64_t id) {
    if (showing_ == id) showing_ = 0;
    slots_.erase(std::remove_if(slots_.begin(), slots_.end(), [id](const Slot& s) { return s.id == id; }),
                 slots_.end());
}

DesktopAdService::Slot* DesktopAdService::Find(uint64_t id) {
    for (Slot& s : slots_)
        if (s.id == id) return &s;
    return nullptr;
}

const DesktopAdService::Slot* DesktopAdService::Find(uint64_t id) const {
    for (const Slot& s : slots_)
        if (s.id == id) return &s;
    return nullptr;
}

void DesktopAdService::StartLoad(uint64_t id) {
    Slot* s = Find(id);
    // A load starts from Idle, Failed or Closed, so a failed or already shown ad can load again; a
    // repeated call during a load does not restart its timer.
    if (!s || s->phase == Phase::Loading || s->phase == Phase::Loaded || s->phase == Phase::Showing) return;
    s->phase = Phase::Loading;
    s->timer = settings_.loadTime;
}

void DesktopAdService::SetBannerWanted(uint64_t id, bool visible) {
    if (Slot* s = Find(id)) s->wanted = visible;
}

bool DesktopAdService::IsLoaded(uint64_t id) const {
    const Slot* s = Find(id);
    return s && s->phase == Phase::Loaded;
}

void DesktopAdService::ShowFullScreen(uint64_t id) {
    Slot* s = Find(id);
    // An ad refused because another covers the screen stays Loaded and can be shown later.
    if (!s || s->phase != Phase::Loaded || showing_ != 0) return;
    s->phase = Phase::Showing;
    s->shown = 0.0f;
    s->paid = false;
    showing_ = id;
}

// The screen is free at once, but OnClosed waits in events_ until a Tick delivers it.
void DesktopAdService::CloseShowing() {
    Slot* s = Find(showing_);
    showing_ = 0;
    if (!s) return;
    s->phase = Phase::Closed;
    events_.push_back({s->id, EventType::Closed});
}

void DesktopAdService::Close() {
    if (showing_ != 0) CloseShowing();
}

void DesktopAdService::Skip() {
    // With nothing showing this is Find(0), which gives null because no slot has id 0.
    const Slot* s = Find(showing_);
    if (s && s->kind == AdKind::Rewarded) CloseShowing();
}

// Works in two stages: timers move and events are queued first, callbacks run afterwards. A
// callback may create or destroy ads and so move the elements of slots_, which must not happen
// while the loop walks them.
void DesktopAdService::Tick(float dt) {
    // Initialisation callbacks that are due.
    std::vector<std::function<void()>> readyInits;
    // After an erase the next entry sits at place i, so i advances only when nothing was removed.
    for (size_t i = 0; i < inits_.size();) {
        inits_[i].timer -= dt;
        if (inits_[i].timer <= kEpsilon) {
            readyInits.push_back(std::move(inits_[i].callback));
            inits_.erase(inits_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }

    const bool simulatedViewer = !ViewerPresent();
    for (Slot& s : slots_) {
        if (s.phase == Phase::Loading) {
            s.timer -= dt;
            if (s.timer <= kEpsilon) {
                // Failures are spread evenly instead of drawn at random, so runs repeat. With
                // failRate 0.5 the first load brings the debt to 0.5 and succeeds; the second
                // brings it to 1.0, fails and leaves 0. The limit of 0.999 absorbs float rounding
                // in the sum.
                float& debt = failDebt_[static_cast<int>(s.kind)];
                debt += settings_.failRate;
                if (debt >= 0.999f) {
                    debt -= 1.0f;
                    s.phase = Phase::Failed;
                    events_.push_back({s.id, EventType::Failed});
                } else {
                    s.phase = Phase::Loaded;
                    events_.push_back({s.id, EventType::Loaded});
                }
            }
        } else if (s.phase == Phase::Showing) {
            s.shown += dt;
            // Queued before the close check below, so a video that ends and closes in the same
            // Tick reports its reward first.
            if (s.kind == AdKind::Rewarded && !s.paid && s.shown >= settings_.videoLength - kEpsilon) {
                s.paid = true;
                events_.push_back({s.id, EventType::Reward});
            }
            if (simulatedViewer) {
                bool close = false;
                // With the defaults (video 5, view 2, skip -1) an interstitial closes at 2
                // seconds, and a video pays at 5 and closes at 7. With skip 3 the video closes at
                // 3, unpaid; a skip of 5 or more has no effect, because the video is paid by then.
                if (s.kind == AdKind::Interstitial) close = s.shown >= settings_.viewTime - kEpsilon;
                else if (!s.paid) close = settings_.skipAfter >= 0.0f && s.shown >= settings_.skipAfter - kEpsilon;
                else close = s.shown >= settings_.videoLength + settings_.viewTime - kEpsilon;
                if (close && showing_ == s.id) CloseShowing();
            }
        }
    }

    for (auto& cb : readyInits)
        if (cb) cb();
    if (events_.empty()) return;
    // Callbacks may create and destroy ads and cause further events: deliver a copy, and let
    // the new ones wait for the next frame.
    eventScratch_.swap(events_);
    for (const Event& e : eventScratch_) Dispatch(e);
    eventScratch_.clear();
}

// Each callback is copied before it is called, because it may destroy the ad and with it the
// std::function that is running.
void DesktopAdService::Dispatch(const Event& e) {
    Slot* s = Find(e.id);
    if (!s) return;  // destroyed in the meantime: a destroyed ad never calls back
    if (s->kind == AdKind::Banner) {
        auto* banner = static_cast<BannerAd*>(s->owner);
        if (e.type == EventType::Loaded) { auto cb = banner->OnLoaded; if (cb) cb(); }
        else if (e.type == EventType::Failed) { auto cb = banner->OnLoadFailed; if (cb) cb(settings_.error); }
        return;
    }
    auto* ad = static_cast<FullScreenAd*>(s->owner);
    // Copied so that a callback which replaces the settings does not change the argument it was
    // given.
    const std::string error = settings_.error;
    const double reward = settings_.reward;
    switch (e.type) {
        case EventType::Loaded: { auto cb = ad->OnLoaded; if (cb) cb(); break; }
        case EventType::Failed: { auto cb = ad->OnLoadFailed; if (cb) cb(error); break; }
        case EventType::Closed: { auto cb = ad->OnClosed; if (cb) cb(); break; }
        case EventType::Reward: {
            auto cb = static_cast<RewardedAd*>(ad)->OnRewardEarned;
            if (cb) cb(reward);
            break;
        }
    }
}

// A read of State in this frame or the one before counts as drawing: a read in frame 41 still
// holds in frame 42 but not in 43. Headless runs override both signs of a viewer.
bool DesktopAdService::ViewerPresent() const {
    if (Application::isHeadless()) return false;
    return viewerPresent_ || stateReadFrame_ >= Time::frameCount() - 1;
}

AdScreenState DesktopAdService::State() const {
    AdScreenState st;
    // Taken before this read is recorded, so the first read after a pause still reports autoClose
    // unless SetViewerPresent(true) was called.
    st.autoClose = !ViewerPresent();
    stateReadFrame_ = Time::frameCount();
    for (const Slot& s : slots_) {
        // If several banners are wanted and loaded, the one created last is reported.
        if (s.kind == AdKind::Banner && s.wanted && s.phase == Phase::Loaded) {
            st.bannerVisible = true;
            st.bannerPosition = s.position;
            st.bannerAdUnit = s.unit;
        }
    }
    if (const Slot* s = Find(showing_)) {
        st.fullScreen = s->kind;
        st.fullScreenAdUnit = s->unit;
        st.shownSeconds = s->shown;
        if (s->kind == AdKind::Rewarded) {
            st.videoSeconds = settings_.videoLength;
            st.secondsLeft = s->paid ? 0.0f : std::max(0.0f, settings_.videoLength - s->shown);
            st.rewardEarned = s->paid;
        }
    }
    return st;
}

// Unscaled time keeps ads running while the game's time scale is 0.
void DesktopAdService::OnDraw() { Tick(Time::unscaledDeltaTime()); }

// nextId_ goes on counting, so an old ad destroyed after the reset passes RemoveSlot an id that no
// new slot can have. The settings and the flag from SetViewerPresent are kept.
void DesktopAdService::OnReset() {
    // The ad objects belong to components that the reset destroys; forget their state now.
    slots_.clear();
    events_.clear();
    inits_.clear();
    showing_ = 0;
    // Far enough back that even in frame 0 it does not pass for a recent read.
    stateReadFrame_ = -10;
    for (float& d : failDebt_) d = 0.0f;
}
