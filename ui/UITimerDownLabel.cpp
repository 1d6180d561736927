/*
 * Counts a time span down by the clock and writes it to a label. Setting a start time arms it;
 * each LateUpdate then subtracts the ticks passed since the last one, and OnGUI formats the rest.
 * At zero the listener gets one "OnClick" with mEventID, guarded by IsMessageSentToListener.
 */
#include "ui/UITimerDownLabel.h"

#include <algorithm>

#include "core/Format.h"
#include "platform/engine/Time.h"
#include "platform/gui/Localization.h"

REGISTER_COMPONENT(UITimerDownLabel);

void UITimerDownLabel::Bind(ClassBinder<UITimerDownLabel>& b) {
    b.Inherit<Component>();
    b.Field("uiLabel", &UITimerDownLabel::uiLabel);
    b.Field("curCounterDown", &UITimerDownLabel::curCounterDown);
    b.Field("mEventID", &UITimerDownLabel::mEventID);
    b.Field("mMessageListenerObject", &UITimerDownLabel::mMessageListenerObject);
    b.Field("IsMessageSentToListener", &UITimerDownLabel::IsMessageSentToListener);
    b.Property("started", &UITimerDownLabel::started);
    // The message reaches SetCounterDownStartSeconds, not the C++ method that shares the message's
    // name.
    b.Message("SetCounterDownStartTime", &UITimerDownLabel::SetCounterDownStartSeconds);
}

void UITimerDownLabel::SetCounterDownStartTime(TimeSpan tsCountDown) {
    curCounterDown = tsCountDown.ticks < 0 ? TimeSpan{} : tsCountDown;  // a negative start has run out already
    lastDownDate = Time::NowTicks();
    started_ = true;
}

void UITimerDownLabel::LateUpdate() {
    if (!started_) return;
    int64_t now = Time::NowTicks();
    // Ticks left never go below zero, so the subtraction cannot overflow.
    const int64_t passed = std::max<int64_t>(0, now - lastDownDate);
    // -1 marks the end, also when the time runs out exactly: 500 left less 200 gives 300, but 300
    // less 300 gives -1, which becomes 0 below.
    curCounterDown.ticks = curCounterDown.ticks > passed ? curCounterDown.ticks - passed : -1;
    lastDownDate = now;
    if (curCounterDown.ticks < 0) {
        curCounterDown.ticks = 0;
        GameObject* listener = mMessageListenerObject.Get();
        // An expired timer comes through here again each frame, so a listener assigned late still
        // gets its message.
        if (listener && !IsMessageSentToListener) {
            IsMessageSentToListener = true;
            static const MessageId kOnClick("OnClick");
            listener->SendMessage(kOnClick, mEventID);
        }
    }
}

void UITimerDownLabel::OnGUI() {
    UILabel* label = uiLabel.Get();
    // Before the first start the label keeps its own text (the unset time has no sensible reading).
    if (!label || !started_) return;
    FormatTo(label->text, Localization::Get("SHORT_TIMER_FORMAT"), curCounterDown.Minutes(), curCounterDown.Seconds());
}
