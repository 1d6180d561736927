// Billboard particles simulated on the CPU: presets for the sweeper's dust and water spray.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

/// Starting values of a particle system. `Custom` keeps the fields as set; the other presets set
/// the emission fields when the component awakes (fields given in the scene file after the preset
/// keep their values only with `Custom`).
ENGINE_ENUM(ParticlePreset, Custom = 0, Dust, WaterSpray)

class ParticleSystem : public Component {
    COMPONENT_CLASS(ParticleSystem);

    /// Most particles one system holds, and most it emits a second.
    static constexpr int32_t kMaxParticles = 10000;

    ParticlePreset preset = ParticlePreset::Dust;
    bool playOnAwake = false;
    bool loop = true;                     // false: emits for `duration` seconds, then stops
    float duration = 1.0f;                // seconds of emission of a non-looping system
    float emissionRate = 40.0f;           // particles per second
    int32_t maxParticles = 200;
    float startLifetime = 1.2f;           // seconds
    float startSpeed = 2.0f;              // metres per second
    float startSize = 0.5f;               // metres
    float endSize = 1.5f;                 // metres, at the end of a particle's life
    float spreadAngle = 25.0f;            // degrees around the emitter's forward axis
    glm::vec3 gravity{0.0f, -1.0f, 0.0f}; // metres per second squared
    Color startColor{0.55f, 0.5f, 0.42f, 0.6f};
    Color endColor{0.55f, 0.5f, 0.42f, 0.0f};

    void Play();
    /// Stops emitting; particles alive keep flying until their life ends.
    void Stop();
    /// Stops emitting and removes every particle.
    void Clear();
    /// True from Play until Stop (or the end of a non-looping system's emission).
    bool isPlaying() const { return playing_; }
    /// Particles currently alive.
    int particleCount() const { return static_cast<int>(particles_.size()); }

    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
    };
    const std::vector<Particle>& particles() const { return particles_; }
    /// Colour and size of a particle at its current age.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    /// Applies a preset's values to the emission fields.
    void ApplyPreset(ParticlePreset p);

    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Emit(int count);
    bool playing_ = false;
    float emitAccumulator_ = 0.0f;
    float emitTime_ = 0.0f;
    uint32_t seed_ = 0x9e3779b9u;
    std::vector<Particle> particles_;
};
