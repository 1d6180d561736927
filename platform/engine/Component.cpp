// Component basics: enabled flag, names through the object, invokes and routines.
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

REGISTER_COMPONENT(Component);

void Component::Bind(ClassBinder<Component>& b) {
    // Bound through the setter, so changing it by reflection also activates or deactivates the
    // component.
    b.Property("enabled", &Component::enabled, &Component::SetEnabled);
}

Component::~Component() = default;

const ClassInfo* Component::GetClassInfo() const { return reflection_detail::ClassInfoOf<Component>(); }

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }
// Unlike transform(), the name and tag calls need an owning object and do not check for one.
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

// The flag is recorded even on an inactive object, but the engine is told only when the component
// is attached, active in the hierarchy and not destroyed. Setting the same value again does
// nothing.
void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) return;
    if (value) Engine::Get().ActivateComponent(this);
    else Engine::Get().DeactivateComponent(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroyed_;
}

void Component::Invoke(std::string_view method, float delay) {
    Engine& e = Engine::Get();
    // The due time is absolute: at time 10 a delay of 2.5 gives 12.5, and a negative delay gives
    // 10. The final -1 marks a call that does not repeat.
    e.AddInvoke(this, MessageId(method), e.time + (delay > 0 ? delay : 0), -1.0);
}

void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
    Engine& e = Engine::Get();
    // A rate of zero or less is passed as 0, so it cannot be mistaken for the -1 of a single call.
    e.AddInvoke(this, MessageId(method), e.time + (delay > 0 ? delay : 0), rate > 0 ? rate : 0.0);
}

// A null method means all of this component's invokes; the overload below narrows it to one.
void Component::CancelInvoke() { Engine::Get().CancelInvokes(this, nullptr); }

void Component::CancelInvoke(std::string_view method) {
    MessageId id(method);
    Engine::Get().CancelInvokes(this, &id);
}

bool Component::IsInvoking(std::string_view method) const { return Engine::Get().IsInvoking(this, MessageId(method)); }

// Registered with this component as owner, which is how StopAllCoroutines finds its routines;
// StopCoroutine needs only the handle.
RoutineHandle Component::StartCoroutine(Routine routine) { return Engine::Get().AddRoutine(this, std::move(routine)); }
void Component::StopCoroutine(RoutineHandle handle) { Engine::Get().StopRoutine(handle); }
void Component::StopAllCoroutines() { Engine::Get().StopRoutines(this); }
