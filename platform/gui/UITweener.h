// Base of the tweens: a value animated from a start to an end over a duration, with an easing.
// A tween plays while it is enabled: PlayForward / PlayReverse enable it, and a Once tween
// disables itself on reaching its end and then runs its finished handlers and bindings. Loop
// starts over; PingPong turns around at each end and never finishes.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/gui/UIEvent.h"
#include "platform/gui/UIEventBinding.h"

ENGINE_ENUM(UITweenStyle, Once, Loop, PingPong);
ENGINE_ENUM(UITweenMethod, Linear, EaseIn, EaseOut, EaseInOut, BounceIn, BounceOut, BackOut);

class UITweener : public Component {
    COMPONENT_CLASS(UITweener);

    float duration = 1.0f;       // seconds for one way
    float delay = 0.0f;          // seconds before the first step after (re)starting
    UITweenStyle style = UITweenStyle::Once;
    UITweenMethod method = UITweenMethod::Linear;
    bool ignoreTimeScale = true; // UI keeps moving while the game is paused
    int32_t tweenGroup = 0;
    std::vector<UIEventBinding> onFinishedBindings;

    /// Finished handlers (Once tweens, at either end).
    UIEvent<> onFinished;
    /// The tween whose finished handlers are running (null otherwise).
    static UITweener* current;

    /// Playing = enabled.
    bool isPlaying() const { return enabled(); }
    /// Position 0..1 along the way from start to end.
    float tweenFactor() const { return factor_; }
    /// +1 when playing toward the end, -1 toward the start.
    int direction() const { return direction_; }

    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Play(bool forward);
    /// Back to the start value, facing forward, without starting or stopping it.
    void ResetToBeginning();
    /// Reverses the direction and plays.
    void Toggle();
    /// Applies the value at a factor 0..1 now.
    void Sample(float factor, bool isFinished);
    /// Finishes at once at the end of the current direction.
    void Finish();

    void Update() override;
    void OnEnable() override;

protected:
    /// Applies the eased factor to the target.
    virtual void OnUpdate(float eased, bool isFinished) { (void)eased; (void)isFinished; }

private:
    float Ease(float f) const;
    void Step(float dt);
    float factor_ = 0.0f;
    int direction_ = 1;
    bool started_ = false;
    float delayLeft_ = 0.0f;
};
