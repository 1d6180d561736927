// One row of the upgrade screen: the price of the next step, a mark per step (bought or still
// open) and the upgrade button, all from the selected sweeper's record.
#pragma once

#include <vector>

#include "frontend/UpgradeType.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/gui/UILabel.h"

class GameData;

class UpgradeItem : public Component {
    COMPONENT_CLASS(UpgradeItem);

    /// Steps a row offers: its button shows from level 1 to this level.
    static constexpr int32_t kLastBuyableLevel = 3;

    UPGRADE_TYPE UpgradeType = UPGRADE_TYPE::UNKNOWN;
    Ref<GameObject> uiUpgradeButton;
    std::vector<Ref<GameObject>> UpgradeCompletedSpriteList;  // one mark per step bought
    std::vector<Ref<GameObject>> UpgradeAvailableSpriteList;  // one mark per step still open
    Ref<UILabel> uiUpgradePriceLabel;
    /// The price turns to the second colour while the coins do not buy the step.
    Color affordablePriceColor{1.0f, 0.88f, 0.35f, 1.0f};
    Color unaffordablePriceColor{1.0f, 0.38f, 0.32f, 1.0f};

    /// Refreshes the row from the selected sweeper's record.
    void UpdateUI();

    void Awake() override;

private:
    Ref<GameData> curGameData;
};
