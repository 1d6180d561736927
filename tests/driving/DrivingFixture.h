// The real driving scene (content/scenes/Driving.xml on the built city) with small mission and
// free-play prefabs of its own in a private generated-content overlay.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/GameModeState.h"
#include "data/GameData.h"
#include "driving/InGameMain.h"
#include "support/EngineFixture.h"
#include "vehicle/CarControll.h"
#include "support/GeneratedOverlay.h"

class DrivingFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Writes a prefab into the private generated content ("Prefabs/Missions/Mission_001").
    void WritePrefab(const std::string& resourcePath, const std::string& xml);
    /// Loads the driving scene for mission `mission` (0: free play) with the sweeper in `slot`;
    /// the profile is set up as the menu leaves it (and then changed by `editProfile`). Fails the
    /// test when the scene does not load.
    void StartDrive(int mission, int slot = 0, const std::function<void(GameData&)>& editProfile = {});

    InGameMain* controller() const { return InGameMain::Instance(); }
    GameData* profile() const;
    InGameSweeper* run() const;
    CarControll* car() const { return controller()->actualSweeperCarcontrol(); }
    /// True when the log holds `text`.
    static bool Logged(const std::string& text) { return Log::Captured().find(text) != std::string::npos; }
    /// Sends a command as a button would.
    void Click(GAME_EVENT e);

    /// Mission 1 of the fixture: three items far from the start (SMALL, MEDIUM, LARGE) and one
    /// item that is inactive at set-up.
    static const char* kMission1;
    /// Free play of the fixture: two piles of two SMALL items, one shown at start.
    static const char* kFreeplay;

private:
    std::unique_ptr<GeneratedOverlay> overlay_;
};
