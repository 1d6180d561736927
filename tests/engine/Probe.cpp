/*
 * Registers the probe components, binds their members by name and holds the event list they all
 * append to. The list is a function-local static, created on first use and then shared by every
 * caller. Ping is bound four times under one name, told apart by parameter type.
 */
#include "engine/Probe.h"

REGISTER_COMPONENT(Probe);
REGISTER_COMPONENT(QuietProbe);
REGISTER_COMPONENT(KeeperProbe);

std::vector<std::string>& ProbeEvents() {
    static std::vector<std::string> events;
    return events;
}

void Probe::Bind(ClassBinder<Probe>& b) {
    b.Inherit<Component>();
    b.Field("label", &Probe::label);
    b.Field("count", &Probe::count);
    b.Field("speed", &Probe::speed);
    b.Field("colour", &Probe::colour);
    b.Field("numbers", &Probe::numbers);
    b.Field("target", &Probe::target);
    b.Field("other", &Probe::other);
    b.Field("destroySelfOnPing", &Probe::destroySelfOnPing);
    b.Field("destroyOnPing", &Probe::destroyOnPing);
    b.Message("Ping", &Probe::Ping);
    b.Message("Ping", &Probe::PingBool);
    b.Message("Ping", &Probe::PingColour);
    b.Message("Ping", &Probe::PingText);
}

// Recording and counting come first and self-destruction last, because both use this object's
// members.
void Probe::Ping() {
    Record("Ping");
    ++count;
    if (GameObject* g = destroyOnPing.Get()) DestroyImmediate(g);
    if (destroySelfOnPing) DestroyImmediate(this);
}

void QuietProbe::Bind(ClassBinder<QuietProbe>& b) {
    b.Inherit<Component>();
    b.Field("value", &QuietProbe::value);
    b.Property("Source", &QuietProbe::Source, &QuietProbe::SetSource);
    b.Message("Ping", &QuietProbe::Ping);
}

KeeperProbe* KeeperProbe::Instance = nullptr;

void KeeperProbe::Bind(ClassBinder<KeeperProbe>& b) { b.Inherit<Component>(); }

void KeeperProbe::Awake() {
    // A second keeper returns before it touches Instance, so the first one stays registered.
    if (Instance && Instance != this) {
        ProbeEvents().push_back(name() + ":KeeperDuplicate");
        Destroy(gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
    ProbeEvents().push_back(name() + ":KeeperAwake");
}

void KeeperProbe::OnDestroy() {
    // A destroyed duplicate leaves the pointer alone; only the registered keeper clears it.
    if (Instance == this) Instance = nullptr;
}
