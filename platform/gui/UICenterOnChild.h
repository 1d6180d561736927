// On the content of a scroll view (usually its grid): when a drag ends, the child nearest to the
// view's centre glides to the centre. CenterOn moves a given child there; the centred child's
// index (among the active children) goes to the centre handlers and bindings.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/gui/UIEvent.h"
#include "platform/gui/UIEventBinding.h"

class Transform;
class UIScrollView;

class UICenterOnChild : public Component {
    COMPONENT_CLASS(UICenterOnChild);

    float springStrength = 8.0f;         // per second
    float nextPageThreshold = 0.0f;      // > 0: a drag this far (virtual px) moves one child on
    std::vector<UIEventBinding> onCenterBindings;  // sent with the centred child's index (int32)

    UIEvent<> onCenter;

    GameObject* centeredObject() const { return centered_.Get(); }
    int32_t centeredIndex() const;
    /// Centres the child nearest to the view's centre.
    void Recenter();
    /// Centres this child of the content.
    void CenterOn(Transform* child);
    /// Centres the child at this index among the active children.
    void CenterOnIndex(int32_t index);

    void Start() override;
    void LateUpdate() override;

private:
    UIScrollView* View() const;
    glm::vec2 ChildInView(Transform* child) const;
    Ref<GameObject> centered_;
    glm::vec3 pressContent_{0.0f};
    bool pending_ = false;
};
