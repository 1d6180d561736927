// The text-keyed button router of list-style buttons: forwards taps with its string id, and
// shows the button's label, star rating (0 to 3) and lock.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/gui/UILabel.h"

class ButtonStringEventListener : public Component {
    COMPONENT_CLASS(ButtonStringEventListener);

    std::string mButtonID;
    Ref<GameObject> mMessageListenerObject;  // may be empty
    Ref<UILabel> ImageButtonlabel;
    Ref<GameObject> starSprite_0;
    Ref<GameObject> starSprite_1;
    Ref<GameObject> starSprite_2;
    Ref<GameObject> starSprite_3;
    Ref<GameObject> IsLocked;                // shown over a locked button

    void OnClick();
    void OnPress(bool isPressed);
    /// The text of ImageButtonlabel ("" without a label).
    std::string LabelText() const;
    void SetLabelText(const std::string& text);
    /// Shows the star object numbered `star` and hides the others; other values hide all four.
    void SetStarCount(int32_t star);
    /// Shows the lock object.
    void Lock();
};
