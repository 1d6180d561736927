// The text end of the controllers' "SetText" and "SetPriceValue" messages, with optional sounds
// when the label's object is shown and when it hides itself.
#pragma once

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/gui/UILabel.h"

class UILabelBehaviour : public Component {
    COMPONENT_CLASS(UILabelBehaviour);

    Ref<UILabel> uiLabel;            // optional
    Ref<AudioSource> EnableSound;    // optional
    Ref<AudioSource> DisableSound;   // optional

    void SetText(const std::string& text);
    /// Shows a coin amount through the localised "CURRENCY_FORMAT".
    void SetPriceValue(int32_t price);
    /// Hides the object, after the disable sound's half second when there is one.
    void HideItself();
    void CloseItself();

    void OnEnable() override;
};
