// Counts a coin total up on a label in steps; when the count passes the total it stops there and
// acts like a tap on its own object (so a button listener there forwards its command).
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/gui/UILabel.h"

class UICountCoinsLabel : public Component {
    COMPONENT_CLASS(UICountCoinsLabel);

    Ref<UILabel> uiLabel;
    int32_t CoinStepAmount = 100;  // coins added per step
    float StepTimeFrame = 0.5f;    // seconds between steps
    float mStepTimeLeft = 0.0f;
    int32_t mTotalCoin = 0;
    int32_t mCurCountCoin = 0;
    std::string TotalCoinText;     // the localised "LABEL_TOTAL_COINS" once created

    /// Starts a count from 0 to `totalCoin`.
    void SetTotalCoin(int32_t totalCoin);
    /// Jumps to the total when the count is still running.
    void StopCoinCounting();

    void Awake() override;
    void OnGUI() override;

private:
    void Show(int32_t coins);
};
