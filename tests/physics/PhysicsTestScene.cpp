/*
 * Builds the props the physics tests share and logs the contacts they cause. Objects are put
 * together in code through GameObject and AddComponent, with sizes chosen so that expected
 * positions can be worked out by hand. The probe turns callbacks into strings in one event list,
 * in arrival order, so a test can count them or check their sequence.
 */
#include "physics/PhysicsTestScene.h"

#include <algorithm>

#include "platform/engine/Layers.h"
#include "platform/engine/Transform.h"

REGISTER_COMPONENT(ContactProbe);

void ContactProbe::Bind(ClassBinder<ContactProbe>& b) { b.Inherit<Component>(); }

int ContactProbe::Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
void ContactProbe::OnTriggerEnter(Collider& o) {
    // The name is stored before the optional destroy, because DestroyImmediate leaves the other
    // object unusable.
    events.push_back("TriggerEnter:" + o.gameObject()->name());
    if (destroyOtherOnEnter) DestroyImmediate(o.gameObject());
}
void ContactProbe::OnTriggerStay(Collider& o) { events.push_back("TriggerStay:" + o.gameObject()->name()); }
void ContactProbe::OnTriggerExit(Collider& o) { events.push_back("TriggerExit:" + o.gameObject()->name()); }
void ContactProbe::OnCollisionEnter(const Collision& c) {
    events.push_back("Enter:" + c.gameObject->name());
    enterVelocity = c.relativeVelocity;
    enterImpulse = c.impulse;
    lastContactCount = c.contactCount();
    // With no contact points the normal keeps its value from an earlier collision, so check
    // lastContactCount first.
    if (c.contactCount() > 0) lastNormal = c.GetContact(0).normal;
    lastBody = c.rigidbody;
    if (destroyOtherOnEnter) DestroyImmediate(c.gameObject);
}
void ContactProbe::OnCollisionStay(const Collision& c) { events.push_back("Stay:" + c.gameObject->name()); }
void ContactProbe::OnCollisionExit(const Collision& c) { events.push_back("Exit:" + c.gameObject->name()); }

GameObject* MakeGround(float top, float size, const std::string& layer) {
    GameObject* g = GameObject::Create("Ground");
    g->SetLayer(Layers::NameToLayer(layer));
    // The box is 1 thick, so its centre lies half a unit below the requested top: top 0 puts it at
    // y = -0.5.
    g->transform()->SetPosition(glm::vec3(0.0f, top - 0.5f, 0.0f));
    g->AddComponent<BoxCollider>()->SetSize(glm::vec3(size, 1.0f, size));
    return g;
}

TestCar MakeTestCar(const TestCarDesc& d) {
    TestCar car;
    car.root = GameObject::Create("TestCar");
    car.root->SetLayer(Layers::NameToLayer(d.layer));
    car.root->transform()->SetPosition(glm::vec3(0.0f, d.height, 0.0f));
    car.body = car.root->AddComponent<Rigidbody>();
    car.body->SetMass(d.mass);
    auto* box = car.root->AddComponent<BoxCollider>();
    box->SetSize(glm::vec3(d.track, 1.0f, d.wheelbase + 1.0f));
    // The body box spans y 0.7 to 1.7, which keeps it clear of the wheel mounts at 0.6.
    box->SetCenter(glm::vec3(0.0f, 1.2f, 0.0f));
    car.body->SetCenterOfMass(glm::vec3(0.0f, d.comHeight, d.comForward));
    GameObject* wheels = GameObject::Create("Wheels", car.root->transform());
    const char* names[4] = {"FL", "FR", "RL", "RR"};
    for (int i = 0; i < 4; ++i) {
        GameObject* w = GameObject::Create(names[i], wheels->transform());
        w->SetLayer(car.root->layer());
        // Even indices are left and the first two are front: with the defaults, i = 0 (FL) gets x
        // = -0.9, z = 1.4 and i = 3 (RR) gets x = 0.9, z = -1.4.
        const float x = (i % 2 == 0 ? -0.5f : 0.5f) * d.track;
        const float z = (i < 2 ? 0.5f : -0.5f) * d.wheelbase;
        w->transform()->SetLocalPosition(glm::vec3(x, 0.6f, z));
        WheelCollider* wc = w->AddComponent<WheelCollider>();
        wc->radius = d.wheelRadius;
        wc->suspensionDistance = d.suspensionDistance;
        wc->suspensionSpring = {d.spring, d.damper, d.target};
        car.wheels[i] = wc;
    }
    // With the defaults the mount rests 0.5 * 0.3 + 0.4 = 0.55 above the ground but 0.6 above the
    // origin, so the origin ends at -0.05.
    car.restHeight = -(0.6f - d.target * d.suspensionDistance - d.wheelRadius);
    return car;
}
