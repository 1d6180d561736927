#include "platform/gui/UIEventBinding.h"

void UIEventBinding::Bind(ClassBinder<UIEventBinding>& b) {
    b.Field("target", &UIEventBinding::target);
    b.Field("message", &UIEventBinding::message);
}

void UIEventBinding::Send() const {
    GameObject* go = target.Get();
    if (!go || message.empty()) return;
    go->SendMessage(MessageId(message));
}

void SendAll(const std::vector<UIEventBinding>& bindings) {
    for (const UIEventBinding& b : bindings) b.Send();
}
