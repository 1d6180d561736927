/*
 * Draws one upgrade row from the level and price that the selected sweeper's record holds for the
 * row's UpgradeType. Awake finds the profile by its tag and draws the row once; later changes show
 * only when UpdateUI runs again, by a call or through the message registered in Bind. The level
 * drives the marks, the row's children and the button, while the price goes to the label alone.
 */
#include "frontend/UpgradeItem.h"

#include "core/Format.h"
#include "data/GameData.h"
#include "platform/gui/Localization.h"

REGISTER_COMPONENT(UpgradeItem);

void UpgradeItem::Bind(ClassBinder<UpgradeItem>& b) {
    b.Inherit<Component>();
    b.Field("UpgradeType", &UpgradeItem::UpgradeType);
    b.Field("uiUpgradeButton", &UpgradeItem::uiUpgradeButton);
    b.Field("UpgradeCompletedSpriteList", &UpgradeItem::UpgradeCompletedSpriteList);
    b.Field("UpgradeAvailableSpriteList", &UpgradeItem::UpgradeAvailableSpriteList);
    b.Field("uiUpgradePriceLabel", &UpgradeItem::uiUpgradePriceLabel);
    b.Field("affordablePriceColor", &UpgradeItem::affordablePriceColor);
    b.Field("unaffordablePriceColor", &UpgradeItem::unaffordablePriceColor);
    b.Message("UpdateUI", &UpgradeItem::UpdateUI);
}

void UpgradeItem::Awake() {
    if (GameObject* go = GameObject::FindWithTag("GameData")) curGameData = go->GetComponent<GameData>();
    UpdateUI();
}

void UpgradeItem::UpdateUI() {
    GameData* data = curGameData.Get();
    if (!data) return;
    const SweeperData record = data->SelectedSweeperData();
    int32_t level = 1, price = 0;
    switch (UpgradeType) {
    case UPGRADE_TYPE::FUEL: level = record.FuelUpgradeLevel; price = record.FuelUpgradePrice; break;
    case UPGRADE_TYPE::TRASH: level = record.CargoUpgradeLevel; price = record.CargoUpgradePrice; break;
    case UPGRADE_TYPE::WATER: level = record.WaterUpgradeLevel; price = record.WaterUpgradePrice; break;
    // Level 1 and price 0 stay in force, so the row is still shown.
    case UPGRADE_TYPE::UNKNOWN: break;
    }
    if (UILabel* label = uiUpgradePriceLabel.Get()) {
        label->SetText(Format(Localization::Get("CURRENCY_FORMAT"), price));
        // A step needs more coins than its price.
        label->color = data->PlayerCoins > price ? affordablePriceColor : unaffordablePriceColor;
    }
    // At level 2 the bought marks 0 and 1 show, and the open marks from 2 onwards.
    for (size_t i = 0; i < UpgradeCompletedSpriteList.size(); ++i)
        if (GameObject* mark = UpgradeCompletedSpriteList[i].Get()) mark->SetActive(level >= static_cast<int32_t>(i) + 1);
    for (size_t i = 0; i < UpgradeAvailableSpriteList.size(); ++i)
        if (GameObject* mark = UpgradeAvailableSpriteList[i].Get()) mark->SetActive(level < static_cast<int32_t>(i) + 1);
    // A level of 0: this sweeper has no such upgrade, and the whole row goes.
    Transform* row = transform();
    for (int i = 0; i < row->childCount(); ++i) row->GetChild(i)->gameObject()->SetActive(level > 0);
    // Has to follow the loop, which would switch a button among the row's children back on at
    // level 4.
    if (GameObject* button = uiUpgradeButton.Get()) button->SetActive(level >= 1 && level <= kLastBuyableLevel);
}
