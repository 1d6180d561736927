/*
 * Moves a factor between 0 and 1 over time and hands its eased value to OnUpdate, which derived
 * tweens override. Each Update passes a time step to Step, which uses up the delay, advances the
 * factor in the current direction and applies the style at the ends. Sample stores the clamped
 * factor and applies it; Finish samples the end value, disables the tween and then runs the
 * handlers.
 */
#include "platform/gui/UITweener.h"

#include <cmath>

#include "platform/engine/Time.h"

REGISTER_COMPONENT(UITweener);

UITweener* UITweener::current = nullptr;

void UITweener::Bind(ClassBinder<UITweener>& b) {
    b.Inherit<Component>();
    b.Field("duration", &UITweener::duration);
    b.Field("delay", &UITweener::delay);
    b.Field("style", &UITweener::style);
    b.Field("method", &UITweener::method);
    b.Field("ignoreTimeScale", &UITweener::ignoreTimeScale);
    b.Field("tweenGroup", &UITweener::tweenGroup);
    b.Field("onFinishedBindings", &UITweener::onFinishedBindings);
    b.Property("tweenFactor", &UITweener::tweenFactor);
    b.Property("isPlaying", &UITweener::isPlaying);
    b.Message("PlayForward", &UITweener::PlayForward);
    b.Message("PlayReverse", &UITweener::PlayReverse);
    b.Message("ResetToBeginning", &UITweener::ResetToBeginning);
    b.Message("Toggle", &UITweener::Toggle);
    b.Message("Finish", &UITweener::Finish);
}

namespace {
// Four parabolas joined end to end, each later one a smaller bounce. The subtraction centres a
// piece on its lowest point: v = 0.545454 gives 0.75, and v = 1 gives about 1.
float BounceLogic(float v) {
    if (v < 0.363636f) return 7.5685f * v * v;
    if (v < 0.727272f) { v -= 0.545454f; return 7.5625f * v * v + 0.75f; }
    if (v < 0.909090f) { v -= 0.818181f; return 7.5625f * v * v + 0.9375f; }
    v -= 0.9545454f;
    return 7.5625f * v * v + 0.984375f;
}
}  // namespace

float UITweener::Ease(float f) const {
    constexpr float kPi = 3.14159265f;
    switch (method) {
    case UITweenMethod::Linear: return f;
    case UITweenMethod::EaseIn: return 1.0f - std::sin(0.5f * kPi * (1.0f - f));
    case UITweenMethod::EaseOut: return std::sin(0.5f * kPi * f);
    // Slow at both ends: f = 0.25 gives about 0.09, while 0.5 stays 0.5.
    case UITweenMethod::EaseInOut: return f - std::sin(2.0f * kPi * f) / (2.0f * kPi);
    case UITweenMethod::BounceIn: return 1.0f - BounceLogic(1.0f - f);
    case UITweenMethod::BounceOut: return BounceLogic(f);
    // Overshoots before settling: f = 0.5 gives about 1.09. OnUpdate must therefore accept values
    // above 1, although the factor itself is clamped.
    case UITweenMethod::BackOut: {
        const float c = 1.70158f;
        float g = f - 1.0f;
        return 1.0f + g * g * ((c + 1.0f) * g + c);
    }
    }
    return f;
}

void UITweener::Sample(float factor, bool isFinished) {
    factor_ = glm::clamp(factor, 0.0f, 1.0f);
    OnUpdate(Ease(factor_), isFinished);
}

void UITweener::ResetToBeginning() {
    // Always the start value, facing forward: "reset, then play forward" never finishes at once
    // because the tween last ran backward (or a ping-pong turned around).
    started_ = false;
    direction_ = 1;
    Sample(0.0f, false);
}

// Keeps the current factor, so a tween reversed halfway runs back from there.
void UITweener::Play(bool forward) {
    direction_ = forward ? 1 : -1;
    SetEnabled(true);
}

void UITweener::Toggle() { Play(direction_ < 0); }

void UITweener::OnEnable() {
    // A tween that is switched on plays from where it stands; a restart waits its delay again.
    if (!started_) delayLeft_ = delay;
}

void UITweener::Update() {
    Step(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void UITweener::Step(float dt) {
    // The delay is read again on the first step, so a change made after enabling still counts.
    if (!started_) {
        started_ = true;
        delayLeft_ = delay;
    }
    if (delayLeft_ > 0.0f) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0.0f) return;
        // Time left over from the delay goes into the motion: 0.1 s of delay and a 0.25 s step
        // leave 0.15 s.
        dt = -delayLeft_;
        delayLeft_ = 0.0f;
    }
    // Without a positive duration the step is large enough to carry a Once tween to its end at
    // once.
    float step = duration > 0.0f ? dt / duration : 1000.0f;
    float f = factor_ + step * static_cast<float>(direction_);
    switch (style) {
    case UITweenStyle::Loop:
        // Wraps by dropping the whole part: 1.3 becomes 0.3 and -0.2 becomes 0.8. Exactly 1 is
        // kept.
        if (f > 1.0f) f -= std::floor(f);
        else if (f < 0.0f) f -= std::floor(f);
        Sample(f, false);
        return;
    case UITweenStyle::PingPong:
        // Repeats because a long step can cross several ends: 2.5 reflects to -0.5, then to 0.5,
        // facing forward again.
        while (f > 1.0f || f < 0.0f) {
            if (f > 1.0f) { f = 2.0f - f; direction_ = -1; }
            else { f = -f; direction_ = 1; }
        }
        Sample(f, false);
        return;
    case UITweenStyle::Once:
        if ((direction_ > 0 && f >= 1.0f) || (direction_ < 0 && f <= 0.0f)) {
            Finish();
            return;
        }
        Sample(f, false);
        return;
    }
}

void UITweener::Finish() {
    Sample(direction_ > 0 ? 1.0f : 0.0f, true);
    started_ = false;
    // Disabled before the handlers run, so a handler that plays the tween again is not undone.
    SetEnabled(false);
    UITweener* previous = current;
    current = this;
    onFinished.Invoke();
    SendAll(onFinishedBindings);
    current = previous;
}
