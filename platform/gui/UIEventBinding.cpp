/*
 * Delivers a binding by turning its message name into an id for the target object; an empty target
 * or name sends nothing, and a set argument goes along as text.
 */
#include "platform/gui/UIEventBinding.h"

void UIEventBinding::Bind(ClassBinder<UIEventBinding>& b) {
    b.Field("target", &UIEventBinding::target);
    b.Field("message", &UIEventBinding::message);
    b.Field("argument", &UIEventBinding::argument);
}

void UIEventBinding::Send() const {
    GameObject* go = target.Get();
    if (!go || message.empty()) return;
    if (argument.empty()) go->SendMessage(MessageId(message));
    else go->SendMessageText(MessageId(message), &argument);
}

void SendAll(const std::vector<UIEventBinding>& bindings) {
    for (const UIEventBinding& b : bindings) b.Send();
}
