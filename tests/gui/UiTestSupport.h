// Helpers for UI tests: a probe that records the messages a UI object receives, a UI root at
// 1280x720, and taps fed through the pointer the way the host feeds them.
#pragma once

#include <string>
#include <vector>

#include "core/GameEvent.h"
#include "platform/engine/GameObject.h"
#include "platform/gui/UIRoot.h"
#include "support/EngineFixture.h"

/// Records every "OnClick", "OnPress" and "OnRelease" it receives, in order, as text.
class UiMessageProbe : public Component {
    COMPONENT_CLASS(UiMessageProbe);
    std::vector<std::string> got;
    void OnClick() { got.push_back("OnClick"); }
    void OnPressBool(bool p) { got.push_back(std::string("OnPress(") + (p ? "true" : "false") + ")"); }
    void OnClickEvent(GAME_EVENT e) { got.push_back("OnClick(" + DescribeEnum(e).NameOf(static_cast<int64_t>(e)) + ")"); }
    void OnPressEvent(GAME_EVENT e) { got.push_back("OnPress(" + DescribeEnum(e).NameOf(static_cast<int64_t>(e)) + ")"); }
    void OnReleaseEvent(GAME_EVENT e) { got.push_back("OnRelease(" + DescribeEnum(e).NameOf(static_cast<int64_t>(e)) + ")"); }
    void OnClickText(const std::string& s) { got.push_back("OnClick(" + s + ")"); }
    void OnPressText(const std::string& s) { got.push_back("OnPress(" + s + ")"); }
    void OnReleaseText(const std::string& s) { got.push_back("OnRelease(" + s + ")"); }
};

class UiFixture : public EngineFixture {
protected:
    void SetUp() override;
    /// A UI root at the origin with a 1280x720 virtual screen on a 1280x720 screen.
    GameObject* MakeRoot();
    /// One frame with the pointer set first (as the host does after its events).
    void PointerFrame(bool down, glm::vec2 p);
    /// Press this frame, release the next, at a screen point (pixels, origin bottom-left).
    void TapAt(glm::vec2 p);
    /// Taps the centre of an object through the automation's locate hook.
    bool Tap(GameObject* go);
};
