/*
 * Writes text and prices that arrive as messages to the linked label, and plays optional sounds
 * around the object's showing and hiding. HideItself ends in CloseItself, either directly or
 * through a delayed call when there is a disable sound.
 */
#include "ui/UILabelBehaviour.h"

#include "core/Format.h"
#include "platform/engine/GameObject.h"
#include "platform/gui/Localization.h"

REGISTER_COMPONENT(UILabelBehaviour);

void UILabelBehaviour::Bind(ClassBinder<UILabelBehaviour>& b) {
    b.Inherit<Component>();
    b.Field("uiLabel", &UILabelBehaviour::uiLabel);
    b.Field("EnableSound", &UILabelBehaviour::EnableSound);
    b.Field("DisableSound", &UILabelBehaviour::DisableSound);
    b.Message("SetText", &UILabelBehaviour::SetText);
    b.Message("SetPriceValue", &UILabelBehaviour::SetPriceValue);
    b.Message("HideItself", &UILabelBehaviour::HideItself);
    // HideItself also refers to this method by its name as a string, so a rename has to change
    // both places.
    b.Message("CloseItself", &UILabelBehaviour::CloseItself);
}

void UILabelBehaviour::SetText(const std::string& text) {
    UILabel* label = uiLabel.Get();
    if (!label) return;
    label->SetText(text);
    label->ProcessText();
}

void UILabelBehaviour::SetPriceValue(int32_t price) {
    UILabel* label = uiLabel.Get();
    if (!label) return;
    label->SetText(Format(Localization::Get("CURRENCY_FORMAT"), price));
    label->ProcessText();
}

void UILabelBehaviour::OnEnable() {
    if (AudioSource* s = EnableSound.Get()) s->Play();
}

void UILabelBehaviour::HideItself() {
    AudioSource* s = DisableSound.Get();
    if (!s) {
        CloseItself();
        return;
    }
    s->Play();
    // The object stays active for half a second because deactivating it at once could cut the
    // sound off. The delay is fixed and does not follow the sound's length.
    Invoke("CloseItself", 0.5f);
}

void UILabelBehaviour::CloseItself() { gameObject()->SetActive(false); }
