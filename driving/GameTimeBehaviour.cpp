/*
 * Adds up wall-clock time in elapsedTime, in milliseconds, and formats the total for a label.
 * StartGameTime sets the first mark in LastTickTime, Update adds the stretch since that mark and
 * moves it on, and OnGUI writes the total into the label. While the count is paused or finished
 * the total stands still, but the label goes on showing it.
 */
#include "driving/GameTimeBehaviour.h"

#include <cmath>

#include "core/Format.h"
#include "frontend/GameMain.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/gui/Localization.h"
#include "platform/gui/UILabel.h"

REGISTER_COMPONENT(GameTimeBehaviour);

void GameTimeBehaviour::Bind(ClassBinder<GameTimeBehaviour>& b) {
    b.Inherit<Component>();
    b.Field("TimeElapsedTextFormat", &GameTimeBehaviour::TimeElapsedTextFormat);
    b.Field("mTimerLabel", &GameTimeBehaviour::mTimerLabel);
    b.Property("TimerValue", &GameTimeBehaviour::TimerValue);
    b.Property("elapsedMilliseconds", &GameTimeBehaviour::elapsedMilliseconds);
    b.Property("IsRaceStart", &GameTimeBehaviour::IsRaceStart);
    b.Property("IsRaceFinished", &GameTimeBehaviour::IsRaceFinished);
    b.Message("StartGameTime", &GameTimeBehaviour::StartGameTime);
    b.Message("EndGameTime", &GameTimeBehaviour::EndGameTime);
    b.Message("OnPause", &GameTimeBehaviour::OnPause);
}

void GameTimeBehaviour::Awake() {
    // Free play has no end, so it shows no timer.
    if (GameMain::ActiveGameMode == GameMain::GameMode::Freeplay) {
        gameObject()->SetActive(false);
        return;
    }
    TimeElapsedTextFormat = Localization::Get("LABEL_INGAME_TIMER");
}

void GameTimeBehaviour::Update() {
    if (IsGamePaused || !IsRaceStart_ || IsRaceFinished_) return;
    const int64_t now = Time::NowTicks();
    elapsedTime += static_cast<double>(now - LastTickTime) / TimeSpan::TicksPerMillisecond;
    LastTickTime = now;
}

void GameTimeBehaviour::OnGUI() {
    if (UILabel* label = mTimerLabel.Get()) GetTimeStringTo(label->text, TimeElapsedTextFormat, elapsedTime);
}

void GameTimeBehaviour::StartGameTime() {
    IsRaceStart_ = true;
    LastTickTime = Time::NowTicks();
    elapsedTime = 0.0;
}

void GameTimeBehaviour::EndGameTime() { IsRaceFinished_ = true; }

void GameTimeBehaviour::OnPause(bool isPause) {
    IsGamePaused = isPause;
    // Moving the mark to the moment of resuming drops the whole pause; otherwise the next Update
    // would add it in one step.
    if (!isPause) LastTickTime = Time::NowTicks();
}

TimeSpan GameTimeBehaviour::TimerValue() const {
    return {static_cast<int64_t>(elapsedTime * TimeSpan::TicksPerMillisecond)};
}

std::string GameTimeBehaviour::GetTimeString(const std::string& formatString, double time) {
    std::string out;
    GetTimeStringTo(out, formatString, time);
    return out;
}

void GameTimeBehaviour::GetTimeStringTo(std::string& out, const std::string& formatString, double time) {
    // Written as a negated comparison so that NaN, for which every ordered comparison is false,
    // also gets the dashes.
    if (!(time >= 0.0)) {
        FormatTo(out, formatString, "--", "--", "--");
        return;
    }
    // For 3725430 ms the minutes are 62 wrapped to 2, the seconds 3725 wrapped to 5, and the
    // hundredths 430 / 10 = 43. The fmod runs before the cast so that a very large time still fits
    // an int.
    const int minutes = static_cast<int>(std::fmod(time / 60000.0, 60.0));
    const int seconds = static_cast<int>(std::fmod(time / 1000.0, 60.0));
    // Times beyond the int range keep their last three digits of milliseconds.
    const int hundredths = static_cast<int>(std::fmod(std::trunc(time), 1000.0)) / 10;
    FormatTo(out, formatString, minutes, seconds, hundredths);
}
