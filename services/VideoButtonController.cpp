// The rewarded-video button: visible while a video is ready, with the remote coin amount.
#include "services/VideoButtonController.h"

#include "core/Format.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/gui/Localization.h"
#include "platform/gui/UILabel.h"
#include "services/AdsHandler.h"
#include "services/Database.h"

REGISTER_COMPONENT(VideoButtonController);

void VideoButtonController::Bind(ClassBinder<VideoButtonController>& b) {
    b.Inherit<Component>();
    b.Field("videoButton", &VideoButtonController::videoButton);
    b.Field("rewardLabel", &VideoButtonController::rewardLabel);
}

void VideoButtonController::Start() {
    // Hiding the controller's own object (or a parent of it) would stop it for good.
    GameObject* button = videoButton.Get();
    for (Transform* t = transform(); button && t; t = t->parent()) {
        if (t->gameObject() == button) {
            Log::Error("VideoButtonController on '" + name() + "': videoButton '" + button->name() +
                       "' is this object or a parent of it; put the controller on an object that stays active");
            videoButton = nullptr;
            break;
        }
    }
}

void VideoButtonController::Update() {
    AdsHandler* ads = AdsHandler::Instance();
    const bool available = ads && ads->CanShowRewardedAd();
    if (GameObject* button = videoButton.Get()) {
        if (button->activeSelf() != available) button->SetActive(available);
    }
    UILabel* label = rewardLabel.Get();
    if (!label) return;
    const int32_t amount = static_cast<int32_t>(Database::GetValue("rewarded_amount").AsLong());
    // The text only changes with the amount or the language: build it then, not every frame.
    if (labelSet_ && amount == shownAmount_ && Localization::version() == shownLocalization_ &&
        label->text == shownText_)
        return;
    const std::string format = "GET " + Localization::Get("CURRENCY_FORMAT") + " COINS";
    shownText_ = Format(format, amount);
    label->SetText(shownText_);
    label->ProcessText();
    shownAmount_ = amount;
    shownLocalization_ = Localization::version();
    labelSet_ = true;
}
