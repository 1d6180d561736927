/*
 * Runs a pop-up's life through three optional scale tweens. Enabling the object starts the open
 * tween, whose end starts the pulse; LateUpdate cuts the pulse off after its set time. CloseWindow
 * plays the close tween, and its end raises OnCloseEffectFinished for the owner. Awake must have
 * hooked the tweens' onFinished events for these steps to follow each other.
 */
#include "ui/BubbleWindowBehaviour.h"

#include "platform/engine/Time.h"

REGISTER_COMPONENT(BubbleWindowBehaviour);

void BubbleWindowBehaviour::Bind(ClassBinder<BubbleWindowBehaviour>& b) {
    b.Inherit<Component>();
    b.Field("openScale", &BubbleWindowBehaviour::openScale);
    b.Field("bubbleScale", &BubbleWindowBehaviour::bubbleScale);
    b.Field("closeScale", &BubbleWindowBehaviour::closeScale);
    b.Field("BubbleEfectTimeDuration", &BubbleWindowBehaviour::BubbleEfectTimeDuration);
    b.Field("BubbleEfectElapsedTime", &BubbleWindowBehaviour::BubbleEfectElapsedTime);
    b.Message("CloseWindow", &BubbleWindowBehaviour::CloseWindow);
    b.Message("OpenScaleFinished", &BubbleWindowBehaviour::OpenScaleFinished);
    b.Message("OnCloseWindowFinished", &BubbleWindowBehaviour::OnCloseWindowFinished);
}

void BubbleWindowBehaviour::Awake() {
    // Handles, not `this`: the tweens may outlive this component.
    Ref<BubbleWindowBehaviour> self(this);
    if (TweenScale* close = closeScale.Get()) {
        close->onFinished.Add([self] { if (BubbleWindowBehaviour* b = self.Get()) b->OnCloseWindowFinished(); }, this);
    }
    if (TweenScale* open = openScale.Get()) {
        open->onFinished.Add([self] { if (BubbleWindowBehaviour* b = self.Get()) b->OpenScaleFinished(); }, this);
    }
}

void BubbleWindowBehaviour::OnEnable() {
    // A window shown again after it closed starts from its full size, not from the closed scale.
    if (TweenScale* close = closeScale.Get()) {
        // Rewinding alone is not enough: PlayCloseEffect ignores a close tween that is still
        // playing, so the next CloseWindow would do nothing.
        close->SetEnabled(false);
        close->ResetToBeginning();
    }
    if (TweenScale* open = openScale.Get()) {
        open->ResetToBeginning();
        open->PlayForward();
    }
}

void BubbleWindowBehaviour::OpenScaleFinished() {
    if (TweenScale* bubble = bubbleScale.Get()) {
        bubble->ResetToBeginning();
        bubble->PlayForward();
    }
}

void BubbleWindowBehaviour::LateUpdate() {
    TweenScale* bubble = bubbleScale.Get();
    if (!bubble || !bubble->isPlaying()) return;
    // The pulse runs on the tween's own clock, so it also stops while the game is paused.
    BubbleEfectElapsedTime += bubble->ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    // The pulse ends on the first frame at or past the limit: with 0.2 s and frames of 0.06 s that
    // is the fourth, at 0.24 s.
    if (BubbleEfectElapsedTime >= BubbleEfectTimeDuration) {
        BubbleEfectElapsedTime = 0.0f;
        bubble->SetEnabled(false);
    }
}

// Without a close tween the event is raised inside this call, so its handlers have run before
// CloseWindow returns.
void BubbleWindowBehaviour::CloseWindow() { PlayCloseEffect(closeScale.Get(), OnCloseEffectFinished); }

void BubbleWindowBehaviour::OnCloseWindowFinished() { OnCloseEffectFinished.Invoke(); }
