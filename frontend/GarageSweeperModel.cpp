#include "frontend/GarageSweeperModel.h"

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/render/MeshRenderer.h"

REGISTER_COMPONENT(GarageSweeperModel);

void GarageSweeperModel::Bind(ClassBinder<GarageSweeperModel>& b) {
    b.Inherit<Component>();
    b.Field("prefab", &GarageSweeperModel::prefab);
}

namespace {
// Everything but the transform and the drawn shapes goes, before any of it has woken up.
void KeepLooksOnly(GameObject* go) {
    std::vector<Component*> doomed;
    for (const auto& c : go->components()) {
        Component* comp = c.get();
        if (comp == go->transform() || dynamic_cast<MeshRenderer*>(comp)) continue;
        doomed.push_back(comp);
    }
    for (Component* c : doomed) DestroyImmediate(c);
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) KeepLooksOnly(t->GetChild(i)->gameObject());
}
}  // namespace

void GarageSweeperModel::Awake() {
    const Prefab* p = Resources::LoadPrefab(prefab);
    if (!p) return;
    // Copied under an inactive holder, so the sweeper's own components never start.
    GameObject* holder = GameObject::Create("Look", transform());
    holder->SetActive(false);
    GameObject* copy = Instantiate(p, holder->transform());
    copy->SetTag("Untagged");
    copy->SetLayer(0);
    KeepLooksOnly(copy);
    copy->transform()->SetLocalPosition(glm::vec3(0.0f));
    copy->transform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    holder->SetActive(true);
}
