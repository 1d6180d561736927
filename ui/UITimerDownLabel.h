// A countdown on the wall clock, shown as minutes and seconds; when it runs out it sends its
// command once to a listener.
#pragma once

#include "core/GameEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TimeSpan.h"
#include "platform/gui/UILabel.h"

class UITimerDownLabel : public Component {
    COMPONENT_CLASS(UITimerDownLabel);

    Ref<UILabel> uiLabel;                        // optional
    TimeSpan curCounterDown{std::numeric_limits<int64_t>::min()};  // time left; the minimum: not started
    int64_t lastDownDate = 0;                    // wall-clock ticks of the previous step
    GAME_EVENT mEventID = GAME_EVENT::NOT_DEFINED;
    Ref<GameObject> mMessageListenerObject;      // may be empty
    bool IsMessageSentToListener = false;

    /// Starts (or restarts) the countdown from `tsCountDown`.
    void SetCounterDownStartTime(TimeSpan tsCountDown);
    /// The same in seconds, for bindings and scripts ("SetCounterDownStartTime" with a number).
    void SetCounterDownStartSeconds(float seconds) { SetCounterDownStartTime(TimeSpan::FromSeconds(seconds)); }
    bool started() const { return started_; }

    void LateUpdate() override;
    void OnGUI() override;

private:
    bool started_ = false;
};
