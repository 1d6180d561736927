// The mission timer: counts wall-clock time from the scene start to the accomplishment, stands
// still while the game is paused and shows minutes, seconds and hundredths on its label.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/TimeSpan.h"

class UILabel;

class GameTimeBehaviour : public Component {
    COMPONENT_CLASS(GameTimeBehaviour);

    /// Format with {0} minutes, {1} seconds, {2} hundredths; the localised "LABEL_INGAME_TIMER" once created.
    std::string TimeElapsedTextFormat = "Time elapsed: [ff0000]{0}[-]";
    Ref<UILabel> mTimerLabel;  // optional

    void StartGameTime();
    /// Stops the count for good.
    void EndGameTime();
    /// Paused time is not counted.
    void OnPause(bool isPause);
    /// The time counted so far.
    TimeSpan TimerValue() const;
    /// The format filled with minutes (wrapping at 60), seconds and hundredths of `time` in
    /// milliseconds; "--" three times for a negative or undefined time.
    static std::string GetTimeString(const std::string& formatString, double time);
    /// The same into `out`, reusing its storage.
    static void GetTimeStringTo(std::string& out, const std::string& formatString, double time);

    double elapsedMilliseconds() const { return elapsedTime; }
    bool IsRaceStart() const { return IsRaceStart_; }
    bool IsRaceFinished() const { return IsRaceFinished_; }

    void Awake() override;
    void Update() override;
    void OnGUI() override;

private:
    double elapsedTime = 0.0;  // milliseconds
    bool IsGamePaused = false;
    bool IsRaceStart_ = false;
    bool IsRaceFinished_ = false;
    int64_t LastTickTime = 0;  // wall-clock ticks
};
