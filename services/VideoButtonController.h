// Shows the rewarded-video button only while a video can be shown, labelled with the coins it pays.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

class UILabel;

class VideoButtonController : public Component {
    COMPONENT_CLASS(VideoButtonController);

    /// The button's object; shown and hidden here. Put this component on an object that stays
    /// active (the button's parent, say), not on the button itself.
    Ref<GameObject> videoButton;
    /// Label that shows the reward; may be null.
    Ref<UILabel> rewardLabel;

    void Start() override;
    void Update() override;

private:
    int32_t shownAmount_ = 0;
    uint32_t shownLocalization_ = 0;
    std::string shownText_;
    bool labelSet_ = false;
};
