/*
 * When the component wakes, it shifts two optional containers down by fixed amounts, provided that
 * an object tagged "GameData" exists and carries a component of the class registered under that
 * name. Each shift covers the object itself and both ends of its position tweens, so the tweens
 * still fit the lowered place.
 */
#include "ui/AccomplishWidgetPositioning.h"

#include <vector>

#include "platform/gui/TweenPosition.h"

REGISTER_COMPONENT(AccomplishWidgetPositioning);

void AccomplishWidgetPositioning::Bind(ClassBinder<AccomplishWidgetPositioning>& b) {
    b.Inherit<Component>();
    b.Field("AccomplishMessageContainer", &AccomplishWidgetPositioning::AccomplishMessageContainer);
    b.Field("ButtonContainer", &AccomplishWidgetPositioning::ButtonContainer);
}

namespace {
// Lowers the start and end of every position tween on `go` and then the object itself.
void Lower(GameObject* go, float startDrop, float endDrop, float objectDrop) {
    std::vector<TweenPosition*> tweens;
    go->GetComponents<TweenPosition>(tweens);
    for (TweenPosition* t : tweens) {
        t->from.y -= startDrop;
        t->to.y -= endDrop;
    }
    Transform* tr = go->transform();
    glm::vec3 p = tr->position();
    p.y -= objectDrop;
    tr->SetPosition(p);
}
}  // namespace

void AccomplishWidgetPositioning::Awake() {
    GameObject* dataObject = GameObject::FindWithTag("GameData");
    const ClassInfo* gameData = ClassRegistry::Get().Find("GameData");
    if (!dataObject || !gameData || !dataObject->GetComponent(gameData)) return;
    if (GameObject* message = AccomplishMessageContainer.Get()) Lower(message, 90.0f, 90.0f, 90.0f);
    // The button tweens start 90 lower but end 50 lower, in step with the object's own 50: a tween
    // from y 0 to y 100 becomes one from -90 to 50.
    if (GameObject* buttons = ButtonContainer.Get()) Lower(buttons, 90.0f, 50.0f, 50.0f);
}
