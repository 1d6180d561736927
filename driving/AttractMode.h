// The attract mode: the main menu left alone for a minute shows the game playing itself — free
// play with the autopilot — until the player touches anything; then the menu comes back with the
// profile as it was (the demo's coins and refills are not kept, nothing is saved meanwhile).
// One component in the menu scene starts the demo, one in the driving scene ends it.
#pragma once

#include <string>

#include "platform/engine/GameObject.h"

class AttractMode : public Component {
    COMPONENT_CLASS(AttractMode);

    float idleSeconds = 60.0f;   // untouched main menu this long starts the demo
    int32_t demoSweeper = 0;     // catalogue slot of the sweeper that drives the demo

    /// True while the demo drive runs.
    static bool DemoRunning() { return running_; }
    bool IsDemoRunning() const { return running_; }
    /// Starts the demo now (the menu's idle timer, or a script).
    void StartDemo();
    /// Ends the demo now and goes back to the main menu.
    void EndDemo();
    /// Seconds the menu has been left alone.
    float IdleSeconds() const { return idle_; }

    void Update() override;

private:
    bool AnyInput() const;
    static inline bool running_ = false;
    static inline std::string snapshot_;  // the profile as it was when the demo started
    // The stored flags of the free-play hints, as they were when the demo started.
    static constexpr const char* kDemoHints[] = {"FreeplayTutorialShown", "FreeplayStopCleanShown"};
    static inline bool hintsSeen_[2] = {};
    static inline int hintValues_[2] = {};
    float idle_ = 0.0f;
    int framesInDemo_ = 0;
};
