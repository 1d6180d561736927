#include "driving/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "data/GameData.h"
#include "driving/AttractMode.h"
#include "driving/InGameMain.h"
#include "data/InGameSweeper.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/gui/UIAdOverlay.h"
#include "platform/gui/UIRoot.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "ui/ButtonEventListener.h"
#include "vehicle/CarControll.h"
#include "vehicle/CarRecovery.h"
#include "world/GarbageBehaviour.h"
#include "world/GarbagePile.h"
#include "world/RoadGraph.h"

REGISTER_COMPONENT(Autopilot);

namespace {
// Metres of route behind which a passed route point no longer steers.
constexpr float kPassRadius = 5.0f;
// Heading change of the route (degrees) that brings the speed down to `turnSpeed`.
constexpr float kSharpTurnDegrees = 80.0f;
// Comfortable braking the speed plan allows for (m/s^2).
constexpr float kPlanDeceleration = 2.2f;
// Seconds between looks for windows to answer, and for a better goal.
constexpr float kWindowCheck = 0.4f;
constexpr float kGoalCheck = 0.5f;
// Seconds before the same window button is pressed again.
constexpr float kAnswerPatience = 25.0f;
// Seconds the car waits behind another before passing it, how long the pass takes, and how far
// to the left of the route it drives meanwhile (one lane).
constexpr float kPatience = 5.0f;
constexpr float kPassSeconds = 6.0f;
constexpr float kPassOffset = 4.0f;
// Back-outs at one spot (within this many metres) before the recovery key is pressed.
constexpr float kSameSpot = 6.0f;
constexpr int kBackOutsBeforeRecovery = 3;
// Back-outs at one spot within this many metres of the item driven to before that item is left.
constexpr int kBackOutsBeforeSkip = 2;
constexpr float kSkipNear = 8.0f;
// Solid things (lamp posts, walls) this near an item make it cramped: the sweeper keeps this
// much more room on a pile's side.
constexpr float kCrampedRadius = 2.2f;
constexpr float kCrampedRoom = 0.6f;
// Items farther than this (metres) are compared by the way there along the lanes, which is
// worked out afresh every few seconds.
constexpr float kNearByAir = 30.0f;
// The lane the car starts a route on: running within this of its heading (cosine), scored by
// its distance plus this many metres for a full right angle of turning, no farther than this.
constexpr float kStartNodeFacing = 0.17f;
constexpr float kStartNodeTurnCost = 20.0f;
constexpr float kStartNodeReach = 60.0f;
// How far a pile's middle is aimed to the road side of the pile: the brushes then take in the
// items round it on both sides.
constexpr float kPileAimInside = 0.5f;
constexpr float kRoadDistanceRefresh = 2.0f;
// A point of the drive holds a sweeper that has work there for a refill window (15 s): routes
// elsewhere count a pass through its lane nodes (this near its middle) as that many metres more.
constexpr float kPointReach = 7.0f;
constexpr float kStopPenalty = 150.0f;
// Another item becomes the goal when it is nearer than the current one by this many metres or
// this share of the way, whichever is more.
constexpr float kGoalSwitchMetres = 25.0f;
constexpr float kGoalSwitchShare = 0.25f;
// The next leg from a candidate item to the nearest other garbage counts this much in its
// choice, up to this many metres.
constexpr float kNextLegWeight = 0.5f;
constexpr float kNextLegCap = 400.0f;
constexpr size_t kNextLegCandidates = 12;
// Backing up to bring an item in front: it starts when the item lies this far off the nose
// (degrees) and ends once it lies within the smaller angle ahead; it gives up after this long
// or this many times for one item.
constexpr float kRepositionFrom = 75.0f;
constexpr float kRepositionDone = 40.0f;
constexpr float kRepositionSeconds = 8.0f;
constexpr int kRepositionsPerGoal = 4;
constexpr float kReverseSpeed = 2.5f;
// The route left must shrink by this many metres within this many seconds.
constexpr float kProgressStep = 5.0f;
constexpr float kNoProgressSeconds = 25.0f;
// The buttons of the windows that hold the drive, most wanted first.
// Out of fuel it waits for the free tanker rather than spend the mission's coins.
constexpr GAME_EVENT kAnswers[] = {GAME_EVENT::BTN_INGAMEPOPUP_OK, GAME_EVENT::BTN_RESUME,
                                   GAME_EVENT::BTN_WAIT_FOR_TANKER, GAME_EVENT::BTN_INGAME_REFILL_FUEL,
                                   GAME_EVENT::BTN_FUEL_REFILL_YES};

float Flat(const glm::vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }
glm::vec3 FlatDir(glm::vec3 v) {
    v.y = 0.0f;
    const float l = glm::length(v);
    return l > 1e-5f ? v / l : glm::vec3(0.0f, 0.0f, 1.0f);
}
}  // namespace

void Autopilot::Bind(ClassBinder<Autopilot>& b) {
    b.Inherit<Component>();
    b.Field("IsActive", &Autopilot::IsActive);
    b.Field("roadGraph", &Autopilot::roadGraph);
    b.Field("cruiseSpeed", &Autopilot::cruiseSpeed);
    b.Field("turnSpeed", &Autopilot::turnSpeed);
    b.Field("approachSpeed", &Autopilot::approachSpeed);
    b.Field("brushDistance", &Autopilot::brushDistance);
    b.Field("arriveDistance", &Autopilot::arriveDistance);
    b.Field("stuckSeconds", &Autopilot::stuckSeconds);
    b.Field("backOutSeconds", &Autopilot::backOutSeconds);
    b.Field("skipSeconds", &Autopilot::skipSeconds);
    b.Field("repositionDistance", &Autopilot::repositionDistance);
    b.Field("Goal", &Autopilot::Goal);
    b.Field("GoalName", &Autopilot::GoalName);
    b.Field("GoalDistance", &Autopilot::GoalDistance);
    b.Field("RoutePoints", &Autopilot::RoutePoints);
    b.Field("DistanceDriven", &Autopilot::DistanceDriven);
    b.Field("TrashTrips", &Autopilot::TrashTrips);
    b.Field("WaterTrips", &Autopilot::WaterTrips);
    b.Field("BackOuts", &Autopilot::BackOuts);
    b.Field("Recoveries", &Autopilot::Recoveries);
    b.Field("Reversals", &Autopilot::Reversals);
    b.Field("FuelUsed", &Autopilot::FuelUsed);
    b.Field("Taps", &Autopilot::Taps);
    b.Field("Waiting", &Autopilot::Waiting);
    b.Field("debugAhead", &Autopilot::debugAhead);
    b.Field("Ahead", &Autopilot::Ahead);
    b.Message("SetAutopilot", &Autopilot::SetAutopilot);
    b.Message("DriveToObject", &Autopilot::DriveToObject);
}

void Autopilot::SetAutopilot(bool on) {
    if (IsActive == on) return;
    IsActive = on;
    if (!on) SetAxes(0.0f, 0.0f);
    route_.clear();
    target_ = Target{};
    mode_ = Mode::Drive;
    Log::Info(std::string("Autopilot ") + (on ? "on" : "off"));
}

void Autopilot::DriveToObject(std::string name) {
    forcedTarget_ = std::move(name);
    target_ = Target{};
    route_.clear();
    if (!IsActive) SetAutopilot(true);
}

bool Autopilot::TappedRecently() { return Time::frameCount() - lastTapFrame_ <= 2; }

void Autopilot::Start() {
    graph_ = roadGraph.empty() ? nullptr : RoadGraph::Load(roadGraph);
    if (graph_) graph_->ClearPenalties();
    if (GameObject* go = GameObject::FindWithTag("GameData")) profile_ = go->GetComponent<GameData>();
    if (Application::GetOption("autopilot") == "1" || AttractMode::DemoRunning()) SetAutopilot(true);
}

void Autopilot::OnDisable() {
    if (IsActive) SetAxes(0.0f, 0.0f);
}

void Autopilot::OnDestroy() {
    if (graph_ && stopMask_) graph_->ClearPenalties();
}

void Autopilot::AvoidNeedlessStops() {
    // Driving through a point of the drive with work to do there stops the sweeper for a whole
    // refill window; on the way to somewhere else the routes go round such points if they can.
    if (!graph_ || graph_->NodeCount() == 0) return;
    InGameMain* drive = InGameMain::Instance();
    const InGameSweeper* run = profile_ ? profile_->curSweeperIngameData.get() : nullptr;
    if (!drive || !run) return;
    GameObject* points[3] = {drive->actualEmptyTrashPoint.Get(), drive->actualWaterRefillPoint.Get(),
                             drive->actualMissionStartPoint.Get()};
    const bool work[3] = {run->IsEmptyCargoAllowed() && target_.kind != "trash",
                          run->IsRefillWaterAllowed() && target_.kind != "water", run->IsRefillFuelAllowed()};
    uint32_t mask = 0;
    for (int i = 0; i < 3; ++i)
        if (points[i] && work[i]) mask |= 1u << i;
    if (mask == stopMask_) return;
    stopMask_ = mask;
    graph_->ClearPenalties();
    for (int i = 0; i < 3; ++i) {
        if (!(mask & (1u << i))) continue;
        const glm::vec3 at = points[i]->transform()->position();
        for (int n = 0; n < graph_->NodeCount(); ++n)
            if (Flat(graph_->GetNode(n).position - at) < kPointReach) graph_->SetPenalty(n, kStopPenalty);
    }
    roadDistanceAt_ = -1e9f;  // the ways to the items change with it
}

bool Autopilot::FindCar() {
    if (car_ && car_->IsAlive() && car_->gameObject()->activeInHierarchy()) return true;
    car_ = nullptr;
    for (GameObject* go : GameObject::FindGameObjectsWithTag("CarControlObject")) {
        if (!go->activeInHierarchy()) continue;
        if (CarControll* c = go->GetComponent<CarControll>()) {
            car_ = c;
            body_ = go->GetComponent<Rigidbody>();
            recovery_ = go->GetComponent<CarRecovery>();
            const glm::vec3 front = c->FrontLeftWheel ? c->FrontLeftWheel->transform()->localPosition() : glm::vec3(0, 0, 1.5f);
            const glm::vec3 back = c->BackLeftWheel ? c->BackLeftWheel->transform()->localPosition() : glm::vec3(0, 0, -1.5f);
            wheelBase_ = std::max(1.0f, std::fabs(front.z - back.z));
            halfLength_ = 0.5f * wheelBase_ + 1.2f;
            // The front brushes' reach sideways: an item under one of them is swept.
            float reach = 0.0f;
            for (const Ref<GameObject>& brush : c->SweeperBrushObject)
                if (const GameObject* b = brush.Get()) {
                    const glm::vec3 local = c->transform()->InverseTransformPoint(b->transform()->position());
                    if (local.z > 0.0f) reach = std::max(reach, std::fabs(local.x));
                }
            brushReach_ = reach > 0.1f ? reach : 0.9f;
            return true;
        }
    }
    return false;
}

void Autopilot::SetAxes(float steer, float throttle) {
    Input::SetAxisSource("Horizontal", Input::kAutopilotSource, std::clamp(steer, -1.0f, 1.0f));
    Input::SetAxisSource("Vertical", Input::kAutopilotSource, std::clamp(throttle, -1.0f, 1.0f));
}

// ---- Goals ----

int Autopilot::StartNode(const glm::vec3& p, const glm::vec3& f) const {
    // The lane to start on: near, running the car's way, and in plain sight (a lane behind the
    // houses is near too, but the way there is through them). A sweeper left askew by the kerb
    // takes its own lane, not one of the cross street that happens to run its way a bit better.
    const glm::vec3 from = p + f * 4.0f;
    int best = -1;
    float bestScore = 1e30f;
    for (int i = 0; i < graph_->NodeCount(); ++i) {
        const RoadGraph::Node& n = graph_->GetNode(i);
        const float facing = glm::dot(n.heading, f);
        if (facing < kStartNodeFacing) continue;
        const float score = Flat(n.position - from) + kStartNodeTurnCost * (1.0f - facing);
        if (score < bestScore && score < kStartNodeReach) {
            bestScore = score;
            best = i;
        }
    }
    if (best < 0 || !InSight(p, graph_->GetNode(best).position)) {
        const int plain = graph_->FindNearest(p);
        if (best < 0 || InSight(p, graph_->GetNode(plain).position)) best = plain;
    }
    return best;
}

float Autopilot::RoadDistance(GameObject* item) {
    if (!graph_ || graph_->NodeCount() == 0) return 0.0f;
    const glm::vec3 position = item->transform()->position();
    auto [it, added] = itemNode_.try_emplace(item, -1);
    if (added) it->second = graph_->FindNearest(position);
    const size_t node = static_cast<size_t>(it->second);
    if (node >= roadDistance_.size()) return 0.0f;
    return roadDistance_[node] + Flat(position - graph_->GetNode(static_cast<int>(node)).position);
}

GarbageBehaviour* Autopilot::NearestGarbage(const glm::vec3& p, const glm::vec3& forward) {
    GarbageBehaviour* best = nullptr;
    GarbageBehaviour* current = nullptr;
    float bestScore = 1e30f, currentScore = 1e30f;
    const float now = static_cast<float>(Time::time());
    if (graph_ && graph_->NodeCount() > 0 && now - roadDistanceAt_ > kRoadDistanceRefresh) {
        roadDistanceAt_ = now;
        graph_->DistancesFrom(StartNode(p, forward), roadDistance_);
    }
    scratch_.clear();  // the search appends
    GameObject::FindGameObjectsWithTag("Mission_Garbage", scratch_);
    candidates_.clear();
    for (GameObject* go : scratch_) {
        if (!go->activeInHierarchy()) continue;
        GarbageBehaviour* g = go->GetComponent<GarbageBehaviour>();
        if (!g || g->IsGarbageCleaned || g->IsGarbageCleanStarted || !g->IsCleanable()) continue;
        bool skip = false;
        for (const Skipped& s : skipped_) skip |= s.item.Get() == go && s.until > now;
        if (skip) continue;
        const glm::vec3 at = go->transform()->position();
        const glm::vec3 d = at - p;
        // Near items by the straight line, items ahead cheaper than items behind (those need
        // backing up); farther ones by the way there along the lanes (a pile across the block
        // is far by road).
        const float ahead = glm::dot(FlatDir(d), forward);
        float score = Flat(d) * (ahead > 0.3f ? 1.0f : 1.8f);
        if (Flat(d) > kNearByAir) score = std::max(score, RoadDistance(go));
        candidates_.push_back({g, g->Pile(), at, score});
    }
    // One step further, for the nearest few: an item with more garbage near it beats a lone one
    // as far away (the next leg is shorter). Items of the same pile do not count for each other.
    const size_t few = std::min(candidates_.size(), kNextLegCandidates);
    std::partial_sort(candidates_.begin(), candidates_.begin() + static_cast<std::ptrdiff_t>(few), candidates_.end(),
                      [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
    for (size_t i = 0; i < candidates_.size(); ++i) {
        const Candidate& c = candidates_[i];
        if (i >= few) {
            if (c.item->gameObject() == target_.object) current = c.item, currentScore = c.score + kNextLegWeight * kNextLegCap;
            continue;
        }
        float next = kNextLegCap;
        for (const Candidate& o : candidates_)
            if (o.item != c.item && (o.pile == nullptr || o.pile != c.pile)) next = std::min(next, Flat(o.at - c.at));
        const float score = c.score + kNextLegWeight * next;
        if (c.item->gameObject() == target_.object) current = c.item, currentScore = score;
        if (score < bestScore) {
            bestScore = score;
            best = c.item;
        }
    }
    // The item being driven to stays the goal unless another is clearly nearer: two piles about
    // as far away would otherwise take turns as the way to each changes, and the sweeper would
    // wander between them. Items of one pile may take turns freely.
    if (current && best && best != current && best->Pile() != current->Pile() &&
        bestScore > currentScore - std::max(kGoalSwitchMetres, kGoalSwitchShare * currentScore))
        return current;
    return best;
}

void Autopilot::ChooseGoal() {
    Target next;
    const glm::vec3 p = car_->transform()->position();
    if (!forcedTarget_.empty()) {
        if (GameObject* go = GameObject::Find(forcedTarget_)) next = {go, go->transform()->position(), "point"};
    } else {
        const InGameSweeper* run = profile_ ? profile_->curSweeperIngameData.get() : nullptr;
        // The drive's own points (the radar blinks them by switching them off and on, so a search
        // by tag misses them half the time).
        InGameMain* drive = InGameMain::Instance();
        auto point = [&](const char* tag, const char* kind) {
            GameObject* go = nullptr;
            if (drive) go = std::string_view(kind) == "trash" ? drive->actualEmptyTrashPoint.Get() : drive->actualWaterRefillPoint.Get();
            if (!go) go = GameObject::FindWithTag(tag);
            if (go) next = {go, go->transform()->position(), kind};
        };
        if (run && run->IsCargoFull()) point("MissionTrashPoint", "trash");
        else if (run && run->IsWaterTankEmpty()) point("MissionWaterPoint", "water");
        else if (GarbageBehaviour* g = NearestGarbage(p, FlatDir(car_->transform()->forward())))
            next = {g->gameObject(), g->transform()->position(), "garbage", g};
    }
    if (next.object != target_.object || next.kind != target_.kind) {
        if (next.kind == "trash" && target_.kind != "trash") ++TrashTrips;
        if (next.kind == "water" && target_.kind != "water") ++WaterTrips;
        target_ = next;
        route_.clear();
        repositionsForGoal_ = 0;
        // An item by a lamp post or a wall is taken with room to spare on that side.
        targetCramped_ = false;
        if (target_.kind == "garbage") {
            Physics::OverlapSphere(target_.position + glm::vec3(0.0f, 1.0f, 0.0f), kCrampedRadius, nearColliders_,
                                   1u << Layers::NameToLayer("WallLayer"));
            targetCramped_ = !nearColliders_.empty();
        }
        noRepositionUntil_ = 0.0f;
    }
    Goal = target_.kind;
    GoalName = target_.object ? target_.object->name() : std::string();
}

bool Autopilot::PlanTo(const glm::vec3& goal) {
    route_.clear();
    cursor_ = 0;
    const glm::vec3 p = car_->transform()->position();
    const glm::vec3 f = FlatDir(car_->transform()->forward());
    if (graph_ && graph_->NodeCount() > 0 && Flat(goal - p) > 25.0f) {
        const int from = StartNode(p, f);
        const int to = graph_->FindNearest(goal);
        if (from >= 0 && to >= 0 && graph_->FindRoute(from, to, nodes_)) {
            for (int n : nodes_) route_.push_back(graph_->GetNode(n).position);
        }
    }
    route_.push_back(goal);
    RoutePoints = static_cast<int32_t>(route_.size());
    if (goal != plannedGoal_) {
        plannedGoal_ = goal;
        bestRemaining_ = 1e30f;
        lastProgressAt_ = static_cast<float>(Time::time());
    }
    replanIn_ = 8.0f;
    return true;
}

// ---- Following ----

glm::vec3 Autopilot::LookAheadPoint(const glm::vec3& p, float distance) const {
    glm::vec3 from = p;
    for (size_t i = cursor_; i < route_.size(); ++i) {
        const float seg = Flat(route_[i] - from);
        if (seg >= distance) return from + (route_[i] - from) * (distance / std::max(seg, 1e-4f));
        distance -= seg;
        from = route_[i];
    }
    return route_.back();
}

float Autopilot::TargetSpeed(const glm::vec3& p, float distanceToEnd) const {
    // Each bend of the way ahead allows a speed by its sharpness; the speed now is what still
    // brakes down to every one of them in time, and to the approach speed by the goal.
    float v = cruiseSpeed;
    float travelled = 0.0f;
    glm::vec3 prevDir = FlatDir(car_->transform()->forward()), from = p;
    const float reach = cruiseSpeed * cruiseSpeed / (2.0f * kPlanDeceleration) + 10.0f;
    for (size_t i = cursor_; i < route_.size() && travelled < reach; ++i) {
        const glm::vec3 seg = route_[i] - from;
        const float len = Flat(seg);
        if (len < 0.5f) continue;
        const glm::vec3 dir = FlatDir(seg);
        const float angle = glm::degrees(std::acos(std::clamp(glm::dot(dir, prevDir), -1.0f, 1.0f)));
        // The bend lies at `from`, `travelled` metres ahead.
        const float bend = std::clamp(angle / kSharpTurnDegrees, 0.0f, 1.0f);
        const float allowed = cruiseSpeed + (turnSpeed - cruiseSpeed) * bend;
        v = std::min(v, std::sqrt(allowed * allowed + 2.0f * kPlanDeceleration * travelled));
        prevDir = dir;
        from = route_[i];
        travelled += len;
    }
    v = std::min(v, approachSpeed + std::sqrt(2.0f * kPlanDeceleration * std::max(0.0f, distanceToEnd - arriveDistance)));
    return v;
}

void Autopilot::FollowRoute(const glm::vec3& p, const glm::vec3& forward, float speed, float& steer, float& throttle) {
    // Points passed (near, or behind and not far) no longer steer.
    while (cursor_ + 1 < route_.size()) {
        const glm::vec3 d = route_[cursor_] - p;
        const bool behind = glm::dot(FlatDir(d), forward) < 0.0f && Flat(d) < 12.0f;
        if (Flat(d) < kPassRadius || behind) ++cursor_;
        else break;
    }
    float toEnd = Flat(route_[cursor_] - p);
    for (size_t i = cursor_ + 1; i < route_.size(); ++i) toEnd += Flat(route_[i] - route_[i - 1]);

    const float look = std::clamp(3.5f + 0.45f * std::fabs(speed), 4.5f, 11.0f);
    glm::vec3 aim = LookAheadPoint(p, look);
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), forward));
    if (target_.kind == "garbage" && cursor_ + 1 >= route_.size()) {
        // The nearer front brush over the item, not the middle of the sweeper: it keeps the
        // sweeper off the kerb the items lie along. A pile ahead is taken through its middle,
        // so the brushes take in the items round it.
        // (A pile by a lamp post is passed with room to spare; a single item is still taken
        // under the brush, which a narrow street leaves no room to do otherwise.)
        const float room = targetCramped_ ? kCrampedRoom : 0.0f;
        float reach = brushReach_;
        if (target_.item)
            if (const GarbagePile* pile = target_.item->Pile()) {
                const glm::vec3 middle = pile->transform()->position();
                if (glm::dot(middle - p, forward) > halfLength_) {
                    aim = middle;
                    reach = std::min(reach, kPileAimInside + room);
                }
            }
        aim -= right * std::clamp(glm::dot(aim - p, right), -reach, reach);
    }
    if (static_cast<float>(Time::time()) < passUntil_) {
        // Passing: aim one lane to the left of the route.
        const glm::vec3 along = FlatDir(aim - p);
        aim -= glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), along)) * kPassOffset;
    }
    const glm::vec3 d = aim - p;
    const float x = glm::dot(d, right), z = glm::dot(d, forward);
    const float alpha = std::atan2(x, z);
    // Pure pursuit: the arc through the aim point, as a wheel angle for this wheelbase.
    const float curvature = 2.0f * std::sin(alpha) / std::max(look, 1.0f);
    const float wheel = glm::degrees(std::atan(curvature * wheelBase_));
    const float maxSteer = std::max(5.0f, car_->carControlData.MaxSteeringAngle);
    steer = std::clamp(wheel / maxSteer, -1.0f, 1.0f);
    if (std::fabs(alpha) > glm::radians(100.0f)) steer = alpha > 0.0f ? 1.0f : -1.0f;  // turn round on full lock

    // Watchdog: the way left along the route must shrink; when it has not for a long while,
    // whatever holds the sweeper is not something backing out cures.
    const float now0 = static_cast<float>(Time::time());
    if (toEnd < bestRemaining_ - kProgressStep) {
        bestRemaining_ = toEnd;
        lastProgressAt_ = now0;
    } else if (now0 - lastProgressAt_ > kNoProgressSeconds) {
        lastProgressAt_ = now0;
        bestRemaining_ = 1e30f;
        GiveUpHere();
        return;
    }
    float wanted = TargetSpeed(p, toEnd);
    if (std::fabs(alpha) > glm::radians(60.0f)) wanted = std::min(wanted, turnSpeed * 0.7f);
    const float now = static_cast<float>(Time::time());
    if (now >= passUntil_ && CarAhead(p, forward, speed)) {
        wanted = 0.0f;
        waitFor_ += Time::fixedDeltaTime();
        if (waitFor_ > kPatience) {
            // It stays where it is: drive round it on the other lane for a while.
            passUntil_ = now + kPassSeconds;
            waitFor_ = 0.0f;
        }
    } else {
        waitFor_ = 0.0f;
    }
    Waiting = waitFor_ > 0.0f;
    if (debugAhead) {
        RaycastHit hit;
        const uint32_t notSelf = ~(1u << Layers::NameToLayer("PlayerCar"));
        Ahead = Physics::Raycast(p + glm::vec3(0.0f, 0.5f, 0.0f), forward, halfLength_ + 3.0f, hit, notSelf) && hit.collider
                    ? hit.collider->gameObject()->name()
                    : std::string();
    }
    const float error = wanted - speed;
    throttle = std::clamp(0.35f * error + (wanted > 0.5f ? 0.1f : 0.0f), -1.0f, 1.0f);
    if (wanted < 0.3f && std::fabs(speed) < 0.3f) throttle = 0.0f;  // standing: hold still
    GoalDistance = target_.object ? Flat(target_.position - p) : 0.0f;
}

bool Autopilot::CarAhead(const glm::vec3& p, const glm::vec3& forward, float speed) const {
    // From the middle of the sweeper (its own layer is not looked at), so that a car already
    // touching the front bumper is seen too.
    const uint32_t mask = 1u << Layers::NameToLayer("NPC-Cars");
    RaycastHit hit;
    const float reach = halfLength_ + 5.0f + 0.8f * std::max(0.0f, speed);
    const glm::vec3 origin = p + glm::vec3(0.0f, 0.8f, 0.0f);
    return Physics::Raycast(origin, forward, reach, hit, mask);
}

bool Autopilot::InSight(const glm::vec3& from, const glm::vec3& to) const {
    const glm::vec3 a = from + glm::vec3(0.0f, 1.0f, 0.0f), b = to + glm::vec3(0.0f, 1.0f, 0.0f);
    const float length = glm::length(b - a);
    if (length < 0.5f) return true;
    RaycastHit hit;
    return !Physics::Raycast(a, (b - a) / length, length, hit, 1u << Layers::NameToLayer("WallLayer"));
}

void Autopilot::LeaveItem() {
    // The item driven to is left alone for a while (and the goal looked for afresh); entries
    // whose while is over go.
    const float now = static_cast<float>(Time::time());
    std::erase_if(skipped_, [now](const Skipped& s) { return s.until <= now || !s.item.Get(); });
    if (target_.kind == "garbage" && target_.object) skipped_.push_back({Ref<GameObject>(target_.object), now + skipSeconds});
    target_ = Target{};
    route_.clear();
}

void Autopilot::GiveUpHere() {
    // Put the sweeper back on the road (the recovery key), and leave an item it cannot get at.
    LeaveItem();
    if (recovery_) {
        recovery_->Recover();
        ++Recoveries;
    }
    backOutsHere_ = 0;
    mode_ = Mode::Drive;
}

void Autopilot::CheckStuck(float dt, float throttle, float speed) {
    // Stuck: pressing on without moving, or creeping along a wall at walking pace for twice as long.
    if (std::fabs(throttle) > 0.3f && std::fabs(speed) < 0.4f) stuckFor_ += dt;
    else if (std::fabs(throttle) > 0.6f && std::fabs(speed) < 1.0f) stuckFor_ += 0.5f * dt;
    else stuckFor_ = 0.0f;
    if (stuckFor_ < stuckSeconds) return;
    stuckFor_ = 0.0f;
    const glm::vec3 p = car_->transform()->position();
    backOutsHere_ = Flat(p - lastBackOutAt_) < kSameSpot ? backOutsHere_ + 1 : 1;
    lastBackOutAt_ = p;
    if (backOutsHere_ > kBackOutsBeforeRecovery) {
        GiveUpHere();
        return;
    }
    if (backOutsHere_ >= kBackOutsBeforeSkip && target_.kind == "garbage" && target_.object && GoalDistance < kSkipNear) {
        // Stuck again just short of an item (against the lamp post it lies by, say): the item
        // cannot be got at this way; leave it and drive on, the sweeper itself is not in trouble.
        LeaveItem();
    }
    ++BackOuts;
    mode_ = Mode::BackOut;
    modeFor_ = 0.0f;
    backOutSteer_ = -lastSteer_ * (backOutsHere_ % 2 ? 1.0f : -1.0f);
    if (std::fabs(backOutSteer_) < 0.3f) backOutSteer_ = backOutsHere_ % 2 ? 0.8f : -0.8f;
}

void Autopilot::Steer(float dt) {
    const glm::vec3 p = car_->transform()->position();
    const glm::vec3 forward = FlatDir(car_->transform()->forward());
    const float speed = body_ ? glm::dot(body_->velocity(), forward) : 0.0f;

    if (car_->mIsAutoBrake) {
        // The drive holds the sweeper (a refill at one of its points): nothing to get out of.
        SetAxes(0.0f, 0.0f);
        stuckFor_ = 0.0f;
        lastProgressAt_ = static_cast<float>(Time::time());
        return;
    }
    if (mode_ == Mode::BackOut) {
        modeFor_ += dt;
        SetAxes(backOutSteer_, -1.0f);
        if (modeFor_ >= backOutSeconds) {
            mode_ = Mode::Drive;
            route_.clear();  // plan again from where it stands now
        }
        return;
    }
    if (mode_ == Mode::Reposition) {
        Reposition(dt, p, forward, speed);
        return;
    }
    if (!target_.object) {
        SetAxes(0.0f, speed > 0.3f ? -0.5f : 0.0f);
        return;
    }
    if (StartReposition(p, forward)) return;
    replanIn_ -= dt;
    if (route_.empty() || replanIn_ <= 0.0f) PlanTo(target_.position);
    float steer = 0.0f, throttle = 0.0f;
    FollowRoute(p, forward, speed, steer, throttle);
    if (!forcedTarget_.empty() && Flat(target_.position - p) < arriveDistance) {
        steer = 0.0f;
        throttle = speed > 0.2f ? -1.0f : 0.0f;  // arrived: stop there
    } else {
        CheckStuck(dt, throttle, speed);
    }
    lastSteer_ = steer;
    SetAxes(steer, throttle);
}

bool Autopilot::StartReposition(const glm::vec3& p, const glm::vec3& forward) {
    // An item near beside or behind: turning round on full lock would climb the kerb (a big
    // sweeper's circle is wider than the street), so back up until it lies ahead.
    if (target_.kind != "garbage" || !forcedTarget_.empty()) return false;
    const float now = static_cast<float>(Time::time());
    const glm::vec3 d = target_.position - p;
    if (now < noRepositionUntil_ || Flat(d) > repositionDistance) return false;
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), forward));
    const float alpha = std::atan2(glm::dot(d, right), glm::dot(d, forward));
    if (std::fabs(alpha) < glm::radians(kRepositionFrom)) return false;
    if (++repositionsForGoal_ > kRepositionsPerGoal) {
        // It cannot be got at from here: leave it for a while, the sweeper is not in trouble.
        LeaveItem();
        return true;
    }
    ++Reversals;
    mode_ = Mode::Reposition;
    modeFor_ = 0.0f;
    stuckFor_ = 0.0f;
    return true;
}

void Autopilot::Reposition(float dt, const glm::vec3& p, const glm::vec3& forward, float speed) {
    modeFor_ += dt;
    const float now = static_cast<float>(Time::time());
    const glm::vec3 d = target_.position - p;
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), forward));
    const float x = glm::dot(d, right), z = glm::dot(d, forward);
    const float alpha = std::atan2(x, z);
    // Pressing back without moving: something is behind; the forward leg of the turn follows.
    if (modeFor_ > 1.0f && speed > -0.3f) stuckFor_ += dt;
    else stuckFor_ = 0.0f;
    const bool inFront = z > 1.0f && std::fabs(alpha) < glm::radians(kRepositionDone);
    const bool gone = !target_.object || target_.kind != "garbage";
    if (inFront || gone || modeFor_ > kRepositionSeconds || stuckFor_ > stuckSeconds) {
        mode_ = Mode::Drive;
        stuckFor_ = 0.0f;
        noRepositionUntil_ = now + (inFront ? 1.0f : 4.0f);
        route_.clear();
        return;
    }
    float steer;
    if (z < 0.0f && std::fabs(x) < 0.8f * brushReach_) {
        // Right behind: back over it (the rear brushes sweep it), the tail kept on it.
        steer = std::clamp(x, -1.0f, 1.0f);
    } else {
        // Beside or behind to one side: opposite lock swings the nose round to it.
        steer = x >= 0.0f ? -1.0f : 1.0f;
    }
    lastSteer_ = steer;
    SetAxes(steer, speed > -kReverseSpeed ? -0.8f : -0.1f);
}

// ---- The drive's buttons ----

bool Autopilot::Tap(GameObject* button) {
    auto& locate = Engine::Get().locateUI;
    glm::vec2 point;
    if (!button || !locate || !locate(button, point)) return false;
    PressAt(point);
    return true;
}

void Autopilot::PressAt(glm::vec2 point) {
    // A finger down here this frame, lifted at the next Update.
    Input::SetPointer(true, point);
    lastTapFrame_ = Time::frameCount();
    releasePointer_ = true;
    ++Taps;
    tapCooldown_ = kWindowCheck;
}

void Autopilot::CollectButtons() {
    buttons_.clear();
    for (GameObject* root : Engine::Get().roots()) {
        if (!root->activeInHierarchy() || !root->GetComponent<UIRoot>()) continue;
        root->GetComponentsInChildren<ButtonEventListener>(buttons_);
    }
}

bool Autopilot::TapAdClose() {
    // A full-screen ad holds the whole screen until its Close (or Skip) is pressed.
    const glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    glm::vec2 min, max;
    if (!UIAdOverlay::ButtonRect(screen, min, max)) return false;
    PressAt(0.5f * (min + max));
    return true;
}

bool Autopilot::TapWindows() {
    if (TapAdClose()) return true;
    CollectButtons();
    const float now = static_cast<float>(Time::unscaledTime());
    for (GAME_EVENT wanted : kAnswers)
        for (ButtonEventListener* b : buttons_) {
            if (b->mButtonID != wanted) continue;
            // The tanker is on its way: asking again would start its wait over.
            if (wanted == GAME_EVENT::BTN_WAIT_FOR_TANKER && InGameMain::Instance() &&
                InGameMain::Instance()->IsTankerFuleRefill())
                return false;
            // A window that stays after its answer is working on it (the tanker is on its way):
            // the same button is not pressed again for a while.
            const bool closes = wanted == GAME_EVENT::BTN_INGAMEPOPUP_OK || wanted == GAME_EVENT::BTN_RESUME;
            if (!closes && b->gameObject() == lastAnswer_.Get() && now < lastAnswerAt_ + kAnswerPatience) continue;
            if (Tap(b->gameObject())) {
                lastAnswer_.Reset(b->gameObject());
                lastAnswerAt_ = now;
                return true;
            }
        }
    return false;
}

void Autopilot::ManageBrush() {
    if (!car_) return;
    const bool near = target_.kind == "garbage" && GoalDistance < brushDistance;
    if (near == car_->IsCleaning()) return;
    // The clean button, as a player would press it.
    for (ButtonEventListener* b : buttons_)
        if (b->mButtonID == GAME_EVENT::BTN_CLEAN && Tap(b->gameObject())) return;
}

void Autopilot::Update() {
    if (releasePointer_) {
        Input::SetPointer(false, Input::mousePosition());
        releasePointer_ = false;
    }
    if (!IsActive || !FindCar()) return;
    const glm::vec3 p = car_->transform()->position();
    if (havePosition_) DistanceDriven += Flat(p - lastPosition_);
    lastPosition_ = p;
    havePosition_ = true;
    if (const InGameSweeper* run = profile_ ? profile_->curSweeperIngameData.get() : nullptr) {
        if (lastFuel_ > run->SweeperFuel) FuelUsed += lastFuel_ - run->SweeperFuel;
        lastFuel_ = run->SweeperFuel;
    }

    tapCooldown_ -= Time::unscaledDeltaTime();
    if (tapCooldown_ <= 0.0f) {
        tapCooldown_ = kWindowCheck;
        if (!TapWindows() && forcedTarget_.empty()) ManageBrush();
    }
    // Goals are looked for a few times a second (a search walks the scene), and at once when the
    // item being driven to has been swept.
    goalCheckIn_ -= Time::deltaTime();
    bool goalGone = target_.object == nullptr;
    if (!goalGone && target_.item) goalGone = target_.item->IsGarbageCleanStarted || target_.item->IsGarbageCleaned;
    if (goalGone || goalCheckIn_ <= 0.0f) {
        goalCheckIn_ = kGoalCheck;
        ChooseGoal();
        AvoidNeedlessStops();
    }
    if (target_.object) GoalDistance = Flat(target_.position - p);
}

void Autopilot::FixedUpdate() {
    if (!IsActive || !FindCar()) return;
    Steer(Time::fixedDeltaTime());
}
