/*
 * Starts a self-playing drive when the main menu is left idle and puts everything back when it
 * ends. Update does the timing in the menu and watches for input during the demo. StartDemo stores
 * the profile and hint flags before changing anything, and EndDemo restores them. The running flag
 * and the stored state are static because the scene changes in between, and the component that
 * ends the demo is not the one that started it.
 */
#include "driving/AttractMode.h"

#include <iterator>

#include "core/GameModeState.h"
#include "data/GameData.h"
#include "driving/Autopilot.h"
#include "frontend/GameNavigation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/Time.h"

REGISTER_COMPONENT(AttractMode);

namespace {
GameData* Profile() {
    GameObject* go = GameObject::FindWithTag("GameData");
    return go ? go->GetComponent<GameData>() : nullptr;
}
// Frames at the start of the demo in which input is not looked at (keys let go of at the load).
constexpr int kSettleFrames = 10;
}  // namespace

void AttractMode::Bind(ClassBinder<AttractMode>& b) {
    b.Inherit<Component>();
    b.Field("idleSeconds", &AttractMode::idleSeconds);
    b.Field("demoSweeper", &AttractMode::demoSweeper);
    b.Property("DemoRunning", &AttractMode::IsDemoRunning);
    b.Property("IdleSeconds", &AttractMode::IdleSeconds);
    b.Message("StartDemo", &AttractMode::StartDemo);
    b.Message("EndDemo", &AttractMode::EndDemo);
}

bool AttractMode::AnyInput() const {
    for (int k = static_cast<int>(KeyCode::None) + 1; k < static_cast<int>(KeyCode::Count); ++k)
        if (Input::GetKeyDown(static_cast<KeyCode>(k))) return true;
    // The autopilot's own taps on the drive's buttons are no player's touch.
    if (Input::GetMouseButtonDown(0) && !Autopilot::TappedRecently()) return true;
    return Input::touchCount() > 0 && !Autopilot::TappedRecently();
}

void AttractMode::StartDemo() {
    if (running_) return;
    GameData* profile = Profile();
    if (!profile) return;
    // Taken before the mission and sweeper selections change below; otherwise EndDemo would bring
    // back the demo's choices.
    snapshot_ = profile->SerializeProfile();
    // The free-play hints are shown once; the demo's run of them is not the player's.
    for (size_t i = 0; i < std::size(kDemoHints); ++i) {
        // Whether the key existed is kept beside its value, so that EndDemo can delete a hint flag
        // the demo created instead of storing a number for it.
        hintsSeen_[i] = StoredSettings::HasKey(kDemoHints[i]);
        hintValues_[i] = StoredSettings::GetInt(kDemoHints[i]);
    }
    GameData::HoldSaves(true);
    running_ = true;
    GameModeState::Active = GameMode::Freeplay;
    profile->SelectedMissionIndex = GameData::freeplayMissionIndex;
    profile->SelectedSweeperIndex = demoSweeper;
    GameNavigation::SetCurrentState(GAME_STATE::INGAME);
    Log::Info("Attract mode: the demo drive starts");
    Engine::Get().LoadScene(1);
}

void AttractMode::EndDemo() {
    if (!running_) return;
    running_ = false;
    if (GameData* profile = Profile()) {
        std::string error;
        if (!profile->ApplySaveFile(snapshot_, error)) Log::Error("Attract mode: the profile could not be put back: " + error);
    }
    // Saving resumes only after the profile is back, so that no save can catch the demo's state.
    // It resumes even if the restore failed.
    GameData::HoldSaves(false);
    snapshot_.clear();
    for (size_t i = 0; i < std::size(kDemoHints); ++i) {
        if (hintsSeen_[i]) StoredSettings::SetInt(kDemoHints[i], hintValues_[i]);
        else if (StoredSettings::HasKey(kDemoHints[i])) StoredSettings::DeleteKey(kDemoHints[i]);
    }
    GameModeState::Active = GameMode::Mission;
    GameNavigation::SetCurrentState(GAME_STATE::MAIN_MENU);
    Log::Info("Attract mode: back to the menu");
    Engine::Get().LoadScene(0);
}

void AttractMode::Update() {
    if (running_) {
        // With 10 settling frames, input first counts on the 11th.
        if (++framesInDemo_ > kSettleFrames && AnyInput()) EndDemo();
        return;
    }
    framesInDemo_ = 0;
    // An idleSeconds of zero or less turns the timer off; StartDemo can still be called directly.
    if (GameNavigation::CurrentState() != GAME_STATE::MAIN_MENU || AnyInput() || idleSeconds <= 0.0f) {
        idle_ = 0.0f;
        return;
    }
    // Unscaled time keeps the count going whatever the game's time scale is.
    idle_ += Time::unscaledDeltaTime();
    if (idle_ >= idleSeconds) StartDemo();
}
