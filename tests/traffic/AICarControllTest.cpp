// The computer car's standing brake, centre of mass and hit sound.
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "support/EngineFixture.h"
#include "traffic/AICarControll.h"
#include "traffic/TrafficTestScene.h"

using namespace traffic_test;

namespace {

class AICarControllTest : public EngineFixture {};

TEST_F(AICarControllTest, KnocksWhenTheSweeperHitsItButNotOnTheRoad) {
    // Two parked cars (no path): the sweeper rolls into one of them.
    ASSERT_EQ(LoadScene(Scene(Ground() + Car({.name = "Struck", .position = {0, 0, 0}, .path = ""}) +
                              Car({.name = "Resting", .position = {20, 0, 0}, .path = ""}) +
                              PlayerCar({0, 0.05f, -6}, true))), "");
    AICarControll* struck = GameObject::Find("Struck")->GetComponent<AICarControll>();
    AICarControll* resting = GameObject::Find("Resting")->GetComponent<AICarControll>();
    bool knockedOnTheRoad = false;
    for (int i = 0; i < 60; ++i) {  // both settle on the road
        Step(1, 0.02f);
        knockedOnTheRoad |= struck->hitSound->isPlaying() || resting->hitSound->isPlaying();
    }
    EXPECT_FALSE(knockedOnTheRoad);
    EXPECT_EQ(resting->rigidbody()->centerOfMass(), glm::vec3(0, 0.5f, 0)) << "centre of mass on its marker";

    GameObject::Find("Sweeper")->GetComponent<Rigidbody>()->SetVelocity(glm::vec3(0, 0, 8));
    bool knocked = false;
    for (int i = 0; i < 100 && !knocked; ++i) {
        Step(1, 0.02f);
        knocked = struck->hitSound->isPlaying();
    }
    EXPECT_TRUE(knocked);
    EXPECT_FALSE(resting->hitSound->isPlaying());

    // The driving scene sets the effects volume on every "NPCCars" object by message.
    resting->gameObject()->SendMessage(MessageId("SetHitSoundVolume"), 0.25f);
    EXPECT_FLOAT_EQ(resting->hitSound->volume, 0.25f);
}

}  // namespace
