// Moves the mission-accomplished panel's message and buttons down to make room for the ad banner.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

class AccomplishWidgetPositioning : public Component {
    COMPONENT_CLASS(AccomplishWidgetPositioning);

    Ref<GameObject> AccomplishMessageContainer;  // optional
    Ref<GameObject> ButtonContainer;             // optional

    void Awake() override;
};
