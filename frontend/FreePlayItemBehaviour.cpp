#include "frontend/FreePlayItemBehaviour.h"

#include "frontend/GameMain.h"

REGISTER_COMPONENT(FreePlayItemBehaviour);

void FreePlayItemBehaviour::Bind(ClassBinder<FreePlayItemBehaviour>& b) {
    b.Inherit<Component>();
    b.Message("OnClick", &FreePlayItemBehaviour::OnClick);
}

// Free play has no interaction switch: it answers even while the instruction pop-up is open.
void FreePlayItemBehaviour::OnClick() {
    GameObject* go = GameObject::FindWithTag("GameMain");
    if (GameMain* main = go ? go->GetComponent<GameMain>() : nullptr) main->OnFreePlaySelected();
}
