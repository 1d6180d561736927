// A message binding set per scene object: "when this happens, send `message` to `target`".
// Tweens, toggles, sliders, buttons and the centre-on-child component carry lists of them.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Messages.h"

struct UIEventBinding {
    RECORD_CLASS(UIEventBinding);

    Ref<GameObject> target;  // may be empty: the binding does nothing
    std::string message;     // a handler name on the target ("HideItself", "SelectedPage")
    std::string argument;    // optional text argument, read by each handler as its own kind

    /// Sends the message (with `argument` when set); a missing receiver is skipped.
    void Send() const;
    /// Sends it with the event's own argument (bool, int32, float, double, string or enum), or
    /// with `argument` when that is set.
    template <class A> void Send(const A& arg) const {
        GameObject* go = target.Get();
        if (!go || message.empty()) return;
        if (!argument.empty()) { Send(); return; }
        go->SendMessage(MessageId(message), arg);
    }
};

/// Sends every binding of a list.
void SendAll(const std::vector<UIEventBinding>& bindings);
template <class A> void SendAll(const std::vector<UIEventBinding>& bindings, const A& arg) {
    for (const UIEventBinding& b : bindings) b.Send(arg);
}
