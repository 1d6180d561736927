/*
 * Counts from zero towards a total: SetTotalCoin sets up the count, OnGUI advances it in timed
 * steps and StopCoinCounting jumps to the end. There is no running flag; a count is under way
 * while mCurCountCoin is below mTotalCoin. A step that overshoots, or an early stop, sends
 * "OnClick" to the component's own object.
 */
#include "ui/UICountCoinsLabel.h"

#include "core/Format.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/gui/Localization.h"

REGISTER_COMPONENT(UICountCoinsLabel);

void UICountCoinsLabel::Bind(ClassBinder<UICountCoinsLabel>& b) {
    b.Inherit<Component>();
    b.Field("uiLabel", &UICountCoinsLabel::uiLabel);
    b.Field("CoinStepAmount", &UICountCoinsLabel::CoinStepAmount);
    b.Field("StepTimeFrame", &UICountCoinsLabel::StepTimeFrame);
    b.Field("mStepTimeLeft", &UICountCoinsLabel::mStepTimeLeft);
    b.Field("mTotalCoin", &UICountCoinsLabel::mTotalCoin);
    b.Field("mCurCountCoin", &UICountCoinsLabel::mCurCountCoin);
    b.Field("TotalCoinText", &UICountCoinsLabel::TotalCoinText);
    b.Message("SetTotalCoin", &UICountCoinsLabel::SetTotalCoin);
    b.Message("StopCoinCounting", &UICountCoinsLabel::StopCoinCounting);
}

namespace {
const MessageId& OnClickId() {
    static const MessageId id("OnClick");
    return id;
}
}  // namespace

// This text is the pattern into which Show formats the coin number, so it has to be loaded before
// the first count is shown.
void UICountCoinsLabel::Awake() { TotalCoinText = Localization::Get("LABEL_TOTAL_COINS"); }

void UICountCoinsLabel::Show(int32_t coins) {
    if (UILabel* label = uiLabel.Get()) {
        FormatTo(label->text, TotalCoinText, coins);
        label->ProcessText();
    }
}

void UICountCoinsLabel::SetTotalCoin(int32_t totalCoin) {
    mTotalCoin = totalCoin;
    mCurCountCoin = 0;
    Show(0);
}

void UICountCoinsLabel::OnGUI() {
    if (mCurCountCoin >= mTotalCoin) return;
    // Despite its name, mStepTimeLeft counts up from zero until it exceeds StepTimeFrame.
    mStepTimeLeft += Time::deltaTime();
    if (mStepTimeLeft <= StepTimeFrame) return;
    mStepTimeLeft = 0.0f;
    // 64-bit sum: a huge step never wraps around below the total.
    int64_t next = static_cast<int64_t>(mCurCountCoin) + CoinStepAmount;
    bool passed = next > mTotalCoin;
    // With a total of 250 and steps of 100 the count shows 100, then 200; the next sum, 300, is
    // past the total and is cut to 250.
    mCurCountCoin = passed ? mTotalCoin : static_cast<int32_t>(next);
    if (passed) gameObject()->SendMessage(OnClickId());
    Show(mCurCountCoin);
}

void UICountCoinsLabel::StopCoinCounting() {
    if (mCurCountCoin >= mTotalCoin) return;
    // Set before the message goes out, so a second call, even one made while the click is handled,
    // returns at the check above and sends no second click.
    mCurCountCoin = mTotalCoin;
    mStepTimeLeft = 0.0f;
    Show(mTotalCoin);
    gameObject()->SendMessage(OnClickId());
}
