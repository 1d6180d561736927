/*
 * Prepares a 1280x720 screen with fresh localization for each UI test, and turns taps into engine
 * frames. A tap on an object asks the engine's locate hook for a screen point, then runs one
 * pressed and one released frame there.
 */
#include "gui/UiTestSupport.h"

#include "platform/gui/Localization.h"
#include "platform/render/GuiFrame.h"

REGISTER_COMPONENT(UiMessageProbe);

// One message name is bound to several argument types, so the recorded text also shows which form
// arrived.
void UiMessageProbe::Bind(ClassBinder<UiMessageProbe>& b) {
    b.Inherit<Component>();
    b.Message("OnClick", &UiMessageProbe::OnClick);
    b.Message("OnPress", &UiMessageProbe::OnPressBool);
    b.Message("OnClick", &UiMessageProbe::OnClickEvent);
    b.Message("OnPress", &UiMessageProbe::OnPressEvent);
    b.Message("OnRelease", &UiMessageProbe::OnReleaseEvent);
    b.Message("OnClick", &UiMessageProbe::OnClickText);
    b.Message("OnPress", &UiMessageProbe::OnPressText);
    b.Message("OnRelease", &UiMessageProbe::OnReleaseText);
}

void UiFixture::SetUp() {
    EngineFixture::SetUp();
    Screen::SetSize(1280, 720);
    Localization::Reset();
    GuiFrame::EnsureContext();  // the GUI frame runs, so widgets are drawn as in the game
}

GameObject* UiFixture::MakeRoot() {
    GameObject* root = Make("UI Root");
    root->AddComponent<UIRoot>();
    return root;
}

void UiFixture::PointerFrame(bool down, glm::vec2 p) {
    Input::BeginFrame();
    Input::SetPointer(down, p);
    Engine::Get().RunFrame(1.0f / 60.0f);
}

void UiFixture::TapAt(glm::vec2 p) {
    PointerFrame(true, p);
    PointerFrame(false, p);
}

bool UiFixture::Tap(GameObject* go) {
    glm::vec2 p;
    auto& locate = Engine::Get().locateUI;
    // Without a hook or a located point no frame runs.
    if (!locate || !locate(go, p)) return false;
    TapAt(p);
    return true;
}
