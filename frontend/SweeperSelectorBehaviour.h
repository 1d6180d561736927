// The garage carousel: the sweeper models stand around a centre point; a switch turns the whole
// carousel by one slot, the selected model spins slowly on its own axis, and a drag over the
// model area spins it by hand. The carousel follows the profile's selected sweeper.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "data/SweeperItem.h"
#include "platform/engine/Component.h"
#include "platform/gui/UIEvent.h"
#include "platform/gui/UIWidget.h"

class GameData;

/// Raised when a switch turn has ended.
using SwitchRotationFinished = UIEvent<>;

class SweeperSelectorBehaviour : public Component {
    COMPONENT_CLASS(SweeperSelectorBehaviour);

    std::vector<SweeperItem> SweeperCarList;  // the slots, in carousel order
    Ref<GameObject> RotationCenterPoint;      // its position is the carousel's centre
    float SwitchRotationAngle = 1.0f;         // degrees the carousel turns per frame during a switch
    Ref<UIWidget> uiSweeperWidgetContainer;   // its rectangle is the touch area of the model
    float rotationAngle = 0.0f;               // idle spin, degrees per frame
    float maxRotationSpeed = 0.0f;            // limit of the spin left after a drag, degrees per frame
    float maxUserRotationSpeed = 0.0f;        // limit of the turn per GUI pass while dragging

    SwitchRotationFinished OnSwitchRotationFinished;

    /// Starts a one-slot turn (forward when `next`) and returns the record index of the newly
    /// selected slot; during a running turn nothing changes and the current one is returned.
    int32_t SwitchSweeper(bool next);
    /// Turns every slot's model about the centre and the world's up axis by `angle` degrees.
    void RotateSweepersByAngle(float angle);

    /// The selected carousel slot (not the record index).
    int32_t selectedSlot() const { return SelectedSweeperIndex; }
    bool isSwitching() const { return IsSwitchSweeper; }
    bool isDragging() const { return IsUserAction; }
    float currentSpin() const { return mCurrentRotationAngle; }
    float slotAngle() const { return baseRotationAngle; }

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnGUI() override;

private:
    static bool GarageShown();
    GameObject* SelectedModel() const;
    bool InsideTouchArea(glm::vec2 pointer) const;

    float baseRotationAngle = 0.0f;
    bool IsUserAction = false;
    glm::vec3 mLastMousePos{0.0f};
    float mCurrentRotationAngle = 0.0f;
    int32_t SelectedSweeperIndex = 0;
    Ref<GameData> curGameData;
    float switchRotateAngle = 0.0f;
    bool RotateNext = false;
    bool IsSwitchSweeper = false;
    float smootVelocity = 0.0f;
};
