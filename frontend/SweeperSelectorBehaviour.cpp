/*
 * Splits a carousel turn over the frame callbacks. SwitchSweeper only moves the selected slot and
 * raises IsSwitchSweeper; Update then turns the models a fixed step per frame until one slot's
 * angle is covered, and raises the finished event. LateUpdate spins the selected model and,
 * between turns, compares its slot's record with the profile's, starting another turn while they
 * differ. OnGUI owns the drag: IsUserAction holds the idle spin back, and the release hands its
 * last movement to mCurrentRotationAngle. Start has to run first, since it sets the slot angle
 * that ends a turn.
 */
#include "frontend/SweeperSelectorBehaviour.h"

#include <algorithm>

#include "core/Smoothing.h"
#include "data/GameData.h"
#include "frontend/GameNavigation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/gui/UISystem.h"

REGISTER_COMPONENT(SweeperSelectorBehaviour);

namespace {
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);
// The spin left after a drag eases back to the idle spin in about this many seconds.
constexpr float kSpinEaseSeconds = 1.0f;
}  // namespace

void SweeperSelectorBehaviour::Bind(ClassBinder<SweeperSelectorBehaviour>& b) {
    b.Inherit<Component>();
    b.Field("SweeperCarList", &SweeperSelectorBehaviour::SweeperCarList);
    b.Field("RotationCenterPoint", &SweeperSelectorBehaviour::RotationCenterPoint);
    b.Field("SwitchRotationAngle", &SweeperSelectorBehaviour::SwitchRotationAngle);
    b.Field("uiSweeperWidgetContainer", &SweeperSelectorBehaviour::uiSweeperWidgetContainer);
    b.Field("rotationAngle", &SweeperSelectorBehaviour::rotationAngle);
    b.Field("maxRotationSpeed", &SweeperSelectorBehaviour::maxRotationSpeed);
    b.Field("maxUserRotationSpeed", &SweeperSelectorBehaviour::maxUserRotationSpeed);
    b.Property("SelectedSweeperIndex", &SweeperSelectorBehaviour::selectedSlot);
    b.Property("IsSwitchSweeper", &SweeperSelectorBehaviour::isSwitching);
    b.Property("IsUserAction", &SweeperSelectorBehaviour::isDragging);
    b.Property("mCurrentRotationAngle", &SweeperSelectorBehaviour::currentSpin);
    b.Property("baseRotationAngle", &SweeperSelectorBehaviour::slotAngle);
}

bool SweeperSelectorBehaviour::GarageShown() {
    GAME_STATE s = GameNavigation::CurrentState();
    return s == GAME_STATE::GARAGE || s == GAME_STATE::UPGRADE;
}

GameObject* SweeperSelectorBehaviour::SelectedModel() const {
    if (SelectedSweeperIndex < 0 || SelectedSweeperIndex >= static_cast<int32_t>(SweeperCarList.size())) return nullptr;
    return SweeperCarList[SelectedSweeperIndex].SweeperObject.Get();
}

void SweeperSelectorBehaviour::Start() {
    if (!SweeperCarList.empty()) {
        // Four filled slots give 90 degrees each, so their models end up 0, 90, 180 and 270
        // degrees from the front.
        baseRotationAngle = 360.0f / static_cast<float>(SweeperCarList.size());
        // Every model is authored at the front place; each one with a model moves one slot on.
        float angle = 0.0f;
        for (const SweeperItem& slot : SweeperCarList) {
            GameObject* model = slot.SweeperObject.Get();
            if (!model) continue;
            if (GameObject* c = RotationCenterPoint.Get()) model->transform()->RotateAround(c->transform()->position(), kUp, angle);
            angle += baseRotationAngle;
        }
    }
    mCurrentRotationAngle = rotationAngle;
    // A profile that is already set is kept; while none is found, LateUpdate leaves the selection
    // alone.
    if (!curGameData) {
        if (GameObject* go = GameObject::FindWithTag("GameData")) curGameData = go->GetComponent<GameData>();
    }
}

// The selection changes at once, before any model has moved, and wraps at both ends: with three
// slots, forward from 2 gives 3 and becomes 0, back from 0 gives -1 and becomes 2. An empty list
// returns 0.
int32_t SweeperSelectorBehaviour::SwitchSweeper(bool next) {
    if (SweeperCarList.empty()) return 0;
    if (!IsSwitchSweeper) {
        RotateNext = next;
        IsSwitchSweeper = true;
        // The last turn left this at or above the slot angle; without the reset the new turn would
        // end on its first frame.
        switchRotateAngle = 0.0f;
        const int32_t last = static_cast<int32_t>(SweeperCarList.size()) - 1;
        SelectedSweeperIndex += next ? 1 : -1;
        if (SelectedSweeperIndex < 0) SelectedSweeperIndex = last;
        if (SelectedSweeperIndex > last) SelectedSweeperIndex = 0;
    }
    return SweeperCarList[SelectedSweeperIndex].SweeperIndex;
}

// Without a centre object the models stay put, yet Update still counts the angle, so a turn ends
// and its event is raised all the same.
void SweeperSelectorBehaviour::RotateSweepersByAngle(float angle) {
    GameObject* c = RotationCenterPoint.Get();
    if (!c) return;
    const glm::vec3 centre = c->transform()->position();
    for (const SweeperItem& slot : SweeperCarList)
        if (GameObject* model = slot.SweeperObject.Get()) model->transform()->RotateAround(centre, kUp, angle);
}

void SweeperSelectorBehaviour::Update() {
    if (!GarageShown() || !IsSwitchSweeper) return;
    // Counts upwards in both directions, so one test ends either turn; only the models' step takes
    // the sign. With a step of 1 degree and four slots, the turn ends on its 90th frame.
    switchRotateAngle += SwitchRotationAngle;
    RotateSweepersByAngle(RotateNext ? -SwitchRotationAngle : SwitchRotationAngle);
    if (switchRotateAngle >= baseRotationAngle) {
        // Cleared before the event, so that a handler can start the next turn with SwitchSweeper.
        IsSwitchSweeper = false;
        OnSwitchRotationFinished.Invoke();
    }
}

void SweeperSelectorBehaviour::LateUpdate() {
    if (!GarageShown()) return;
    if (!SweeperCarList.empty() && !IsUserAction) {
        if (GameObject* model = SelectedModel()) model->transform()->Rotate(glm::vec3(0.0f, mCurrentRotationAngle, 0.0f));
        mCurrentRotationAngle =
            Smoothing::SmoothDampAngle(mCurrentRotationAngle, rotationAngle, smootVelocity, kSpinEaseSeconds, Time::deltaTime());
    }
    // No comparison during a turn. Whoever calls SwitchSweeper must have stored the returned
    // record in the profile by the turn's end, or the carousel moves on to the sweeper the profile
    // names.
    if (IsSwitchSweeper || !curGameData || SweeperCarList.empty()) return;
    const int32_t wanted = curGameData->SelectedSweeperIndex;
    if (SweeperCarList[SelectedSweeperIndex].SweeperIndex == wanted) return;
    // A record no slot shows would keep the carousel turning for ever: stay where it is.
    const bool shown = std::any_of(SweeperCarList.begin(), SweeperCarList.end(),
                                   [wanted](const SweeperItem& s) { return s.SweeperIndex == wanted; });
    // One slot forward per call, even when backwards is shorter: from slot 0 to a record in slot 3
    // takes three turns.
    if (shown) SwitchSweeper(true);
}

bool SweeperSelectorBehaviour::InsideTouchArea(glm::vec2 pointer) const {
    UIWidget* area = uiSweeperWidgetContainer.Get();
    if (!area || !area->gameObject()->activeInHierarchy()) return false;
    UISystem& ui = UISystem::Get();
    // A press on a button over the model is the button's.
    if (GameObject* hit = ui.HitTest(pointer); hit && hit != area->gameObject()) return false;
    glm::vec2 local;
    // ScreenToLocal has to succeed first, as it fills the point that Contains tests.
    return ui.ScreenToLocal(area->gameObject(), pointer, local) && area->localRect().Contains(local);
}

void SweeperSelectorBehaviour::OnGUI() {
    if (!GarageShown()) return;
    const glm::vec2 pointer = Input::mousePosition();
    if (Input::GetMouseButtonDown(0) && InsideTouchArea(pointer)) IsUserAction = true;
    const glm::vec3 zero(0.0f);
    // A release always ends the drag (a tap that went down and up in one frame too, which would
    // otherwise leave the model following the hovering mouse); only a drag that moved leaves a spin.
    if ((Input::GetMouseButtonUp(0) || !Input::GetMouseButton(0)) && IsUserAction) {
        IsUserAction = false;
        // With a limit of 5, a stored x of 400 and a release at 380 differ by 20, which is cut to
        // a spin of 5. Neither speed limit may be negative, because std::clamp needs its low bound
        // no higher than its high one.
        if (mLastMousePos != zero)
            mCurrentRotationAngle = std::clamp(mLastMousePos.x - pointer.x, -maxRotationSpeed, maxRotationSpeed);
        mLastMousePos = zero;
        return;
    }
    if (IsUserAction) {
        // Zero stands for no stored position: the first pass of a drag only records the pointer,
        // so the model does not jump.
        if (mLastMousePos != zero) {
            if (GameObject* model = SelectedModel()) {
                const float turn = std::clamp(mLastMousePos.x - pointer.x, -maxUserRotationSpeed, maxUserRotationSpeed);
                model->transform()->Rotate(glm::vec3(0.0f, turn, 0.0f));
            }
        }
        mLastMousePos = glm::vec3(pointer, 0.0f);
    }
}
