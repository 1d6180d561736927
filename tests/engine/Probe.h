// A component that records what the engine called on it, for lifecycle and message tests.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"

ENGINE_ENUM(ProbeColour, Red = 1, Green, Blue = 7)

/// Events recorded by every probe, as "name:Hook".
std::vector<std::string>& ProbeEvents();

class Probe : public Component {
    COMPONENT_CLASS(Probe);

    std::string label;
    int count = 0;
    float speed = 1.5f;
    ProbeColour colour = ProbeColour::Red;
    std::vector<int> numbers;
    Ref<GameObject> target;
    Ref<Probe> other;
    bool destroySelfOnPing = false;
    Ref<GameObject> destroyOnPing;

    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void FixedUpdate() override { Record("FixedUpdate"); }
    void Update() override { Record("Update"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnGUI() override { Record("OnGUI"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }
    void OnApplicationPause(bool p) override { Record(p ? "Pause" : "Resume"); }

    void Ping();
    void PingBool(bool b) { Record(b ? "PingBool:true" : "PingBool:false"); }
    void PingColour(ProbeColour c) { Record("PingColour:" + DescribeEnum(c).NameOf(static_cast<int>(c))); }
    void PingText(const std::string& s) { Record("PingText:" + s); }

    std::string Id() const { return label.empty() ? name() : label; }
    void Record(const std::string& what) { ProbeEvents().push_back(Id() + ":" + what); }
};

/// A probe without frame hooks.
class QuietProbe : public Component {
    COMPONENT_CLASS(QuietProbe);
    int value = 0;
    Ref<Probe> source;
    void Ping() { ProbeEvents().push_back(name() + ":QuietPing"); }
    /// A property whose setter reads the other component (as a camera reads the car it follows).
    Ref<Probe> Source() const { return source; }
    void SetSource(Ref<Probe> p) {
        source = p;
        value = p ? p->count : -1;
    }
};

/// A single instance per run that survives scene loads; a later copy removes itself.
class KeeperProbe : public Component {
    COMPONENT_CLASS(KeeperProbe);
    static KeeperProbe* Instance;
    void Awake() override;
    void OnDestroy() override;
};
