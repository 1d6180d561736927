// The autopilot: drives the player's sweeper through the drive with the player's own means only —
// the steering and pedal axes and taps on the on-screen buttons — and never moves anything
// itself. It picks a goal (the garbage nearest by the way there along the lanes, the trash point
// when the hold is full, the water point when the tank is dry), plans over the city's road graph,
// follows the lanes with a look-ahead steering that brakes in time for the bends ahead, takes an
// item under a front brush and a pile through its middle, backs up to an item left beside or
// behind it, runs the brush near garbage, answers the windows of the drive (and closes full-screen
// ads) and gets out of trouble (backing out when stuck, the recovery key when that fails).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/GameObject.h"

class ButtonEventListener;
class CarControll;
class CarRecovery;
class Collider;
class GameData;
class GarbageBehaviour;
class GarbagePile;
class RoadGraph;
class Rigidbody;

class Autopilot : public Component {
    COMPONENT_CLASS(Autopilot);

    bool IsActive = false;                  // driving now; set with "SetAutopilot"
    std::string roadGraph = "city/RoadGraph";
    float cruiseSpeed = 13.0f;              // m/s on a straight street
    float turnSpeed = 4.5f;                 // m/s through a right-angle turn
    float approachSpeed = 2.5f;             // m/s over the last metres to a goal
    float brushDistance = 14.0f;            // metres from the item at which the brush goes on
    float arriveDistance = 3.0f;            // metres: a point goal counts as reached
    float stuckSeconds = 1.5f;              // pressing on without moving this long is stuck
    float backOutSeconds = 1.6f;            // how long a back-out reverses
    float skipSeconds = 45.0f;              // an item it keeps getting stuck at is left this long
    float repositionDistance = 25.0f;       // metres: an item this near beside or behind is reached by backing up

    // Read-outs (tests, the playthrough figures).
    std::string Goal;                       // "garbage", "trash", "water", "point", "" (none)
    std::string GoalName;                   // the goal object's name
    float GoalDistance = 0.0f;              // metres to the goal in a straight line
    int32_t RoutePoints = 0;
    float DistanceDriven = 0.0f;            // metres
    int32_t TrashTrips = 0;
    int32_t WaterTrips = 0;
    int32_t BackOuts = 0;
    int32_t Recoveries = 0;
    int32_t Reversals = 0;                  // backing up to bring an item beside or behind in front
    int32_t FuelUsed = 0;                   // fuel units burnt while it drove (refills not counted)
    int32_t Taps = 0;
    bool Waiting = false;                   // standing behind another car
    bool debugAhead = false;                // fill `Ahead` every step (costs a ray)
    std::string Ahead;                      // what lies just in front of the sweeper, when looked for

    /// Switches the autopilot on or off; off lets go of the axes.
    void SetAutopilot(bool on);
    /// True in the frames of the autopilot's own taps (so they are not taken for a player's).
    static bool TappedRecently();
    /// Drives to a named object and stops there (a test or a demo; the drive's own goals wait).
    void DriveToObject(std::string name);

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    enum class Mode { Drive, BackOut, Reposition };
    struct Target {
        GameObject* object = nullptr;
        glm::vec3 position{0.0f};
        std::string kind;
        GarbageBehaviour* item = nullptr;   // when the goal is garbage
    };

    bool FindCar();
    void ChooseGoal();
    void AvoidNeedlessStops();
    bool PlanTo(const glm::vec3& goal);
    void Steer(float dt);
    bool StartReposition(const glm::vec3& p, const glm::vec3& forward);
    void Reposition(float dt, const glm::vec3& p, const glm::vec3& forward, float speed);
    int StartNode(const glm::vec3& p, const glm::vec3& forward) const;
    float RoadDistance(GameObject* item);
    void FollowRoute(const glm::vec3& p, const glm::vec3& forward, float speed, float& steer, float& throttle);
    float TargetSpeed(const glm::vec3& p, float distanceToEnd) const;
    glm::vec3 LookAheadPoint(const glm::vec3& p, float distance) const;
    void GiveUpHere();
    void LeaveItem();
    void CheckStuck(float dt, float throttle, float speed);
    void ManageBrush();
    void CollectButtons();
    bool TapWindows();
    bool TapAdClose();
    bool Tap(GameObject* button);
    void PressAt(glm::vec2 point);
    void SetAxes(float steer, float throttle);
    bool InSight(const glm::vec3& from, const glm::vec3& to) const;
    bool CarAhead(const glm::vec3& p, const glm::vec3& forward, float speed) const;
    GarbageBehaviour* NearestGarbage(const glm::vec3& p, const glm::vec3& forward);

    CarControll* car_ = nullptr;
    Rigidbody* body_ = nullptr;
    CarRecovery* recovery_ = nullptr;
    GameData* profile_ = nullptr;
    RoadGraph* graph_ = nullptr;

    Mode mode_ = Mode::Drive;
    Target target_;
    std::string forcedTarget_;              // DriveToObject
    std::vector<glm::vec3> route_;
    std::vector<int> nodes_;
    size_t cursor_ = 0;
    float replanIn_ = 0.0f;
    float stuckFor_ = 0.0f;
    float modeFor_ = 0.0f;
    float backOutSteer_ = 0.0f;
    int backOutsHere_ = 0;
    glm::vec3 lastBackOutAt_{1e9f};
    float waitFor_ = 0.0f;
    float passUntil_ = 0.0f;
    float bestRemaining_ = 1e30f;
    float lastProgressAt_ = 0.0f;
    glm::vec3 plannedGoal_{1e9f};
    Ref<GameObject> lastAnswer_;
    float lastAnswerAt_ = -1e9f;
    float tapCooldown_ = 0.0f;
    float goalCheckIn_ = 0.0f;
    bool releasePointer_ = false;
    glm::vec3 lastPosition_{0.0f};
    bool havePosition_ = false;
    float wheelBase_ = 3.0f;
    float halfLength_ = 2.7f;
    float lastSteer_ = 0.0f;
    int32_t lastFuel_ = -1;
    uint32_t stopMask_ = 0;                 // the drive's points whose lane nodes routes go round
    float brushReach_ = 0.9f;               // sideways from the middle to the front brushes
    float noRepositionUntil_ = 0.0f;
    int repositionsForGoal_ = 0;
    bool targetCramped_ = false;            // the item lies by a lamp post or a wall
    std::vector<Collider*> nearColliders_;

    // Lengths of the way along the lanes from where the car is to every node, refreshed now and
    // then for the choice of the next item, and each item's nearest node.
    std::vector<float> roadDistance_;
    float roadDistanceAt_ = -1e9f;
    std::unordered_map<const GameObject*, int> itemNode_;

    struct Skipped { Ref<GameObject> item; float until = 0.0f; };
    std::vector<Skipped> skipped_;
    std::vector<GameObject*> scratch_;
    struct Candidate { GarbageBehaviour* item; const GarbagePile* pile; glm::vec3 at; float score; };
    std::vector<Candidate> candidates_;
    std::vector<ButtonEventListener*> buttons_;
    static inline int64_t lastTapFrame_ = -100;
};
