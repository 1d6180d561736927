/*
 * Simulates particles on the CPU and leaves the drawing to whoever reads the particle list. Awake
 * applies the preset and may start emission; Update then ages and moves the living particles,
 * drops the dead ones and has Emit add new ones. Play and Stop only switch emission, while the
 * look of a particle follows from its age through ColorOf and SizeOf. A particle keeps its own
 * position after birth, so moving the emitter does not drag it along.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/RenderRegistry.h"

REGISTER_COMPONENT(ParticleSystem);

void ParticleSystem::Bind(ClassBinder<ParticleSystem>& b) {
    b.Inherit<Component>();
    b.Field("preset", &ParticleSystem::preset);
    b.Field("playOnAwake", &ParticleSystem::playOnAwake);
    b.Field("loop", &ParticleSystem::loop);
    b.Field("duration", &ParticleSystem::duration, {0, 3600});
    b.Field("emissionRate", &ParticleSystem::emissionRate, {0, ParticleSystem::kMaxParticles});
    b.Field("maxParticles", &ParticleSystem::maxParticles, {0, ParticleSystem::kMaxParticles});
    b.Field("startLifetime", &ParticleSystem::startLifetime, {0, 60});
    b.Field("startSpeed", &ParticleSystem::startSpeed, {-1000, 1000});
    b.Field("startSize", &ParticleSystem::startSize, {0, 100});
    b.Field("endSize", &ParticleSystem::endSize, {0, 100});
    b.Field("spreadAngle", &ParticleSystem::spreadAngle, {0, 180});
    b.Field("gravity", &ParticleSystem::gravity, {-1000, 1000});
    b.Field("startColor", &ParticleSystem::startColor);
    b.Field("endColor", &ParticleSystem::endColor);
    b.Property("isPlaying", &ParticleSystem::isPlaying);
    b.Property("particleCount", &ParticleSystem::particleCount);
    b.Message("Play", &ParticleSystem::Play);
    b.Message("Stop", &ParticleSystem::Stop);
    b.Message("Clear", &ParticleSystem::Clear);
}

void ParticleSystem::ApplyPreset(ParticlePreset p) {
    switch (p) {
        case ParticlePreset::Custom: break;
        case ParticlePreset::Dust:
            emissionRate = 40.0f; startLifetime = 1.4f; startSpeed = 1.6f;
            startSize = 0.4f; endSize = 1.8f; spreadAngle = 45.0f;
            // Positive y makes the dust drift upwards while it grows and fades.
            gravity = {0.0f, 0.35f, 0.0f};
            startColor = {0.58f, 0.52f, 0.43f, 0.55f};
            endColor = {0.62f, 0.58f, 0.5f, 0.0f};
            break;
        case ParticlePreset::WaterSpray:
            emissionRate = 120.0f; startLifetime = 0.6f; startSpeed = 5.0f;
            startSize = 0.1f; endSize = 0.35f; spreadAngle = 14.0f;
            gravity = {0.0f, -9.81f, 0.0f};
            startColor = {0.75f, 0.86f, 1.0f, 0.75f};
            endColor = {0.85f, 0.92f, 1.0f, 0.0f};
            break;
    }
}

void ParticleSystem::Awake() {
    ApplyPreset(preset);
    if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() { RenderRegistry::Particles().Add(this); }

void ParticleSystem::OnDisable() {
    RenderRegistry::Particles().Remove(this);
    // playing_ is kept, so a system that was emitting resumes with an empty list when it is
    // enabled again.
    particles_.clear();
}

void ParticleSystem::Play() {
    // Only a start from standstill resets the clock; calling Play during a non-looping run does
    // not lengthen it.
    if (!playing_) { emitTime_ = 0.0f; emitAccumulator_ = 0.0f; }
    playing_ = true;
    // The clamp also keeps a negative maxParticles from turning into a huge size_t.
    particles_.reserve(static_cast<size_t>(std::clamp(maxParticles, 0, kMaxParticles)));
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() {
    playing_ = false;
    particles_.clear();
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    // A lifetime of zero counts as the end of life, which avoids dividing by it.
    float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    return Color::Lerp(startColor, endColor, t);
}

// Linear in age: Dust at 0.35 s of a 1.4 s life has t = 0.25 and size 0.4 + 1.4 * 0.25 = 0.75.
float ParticleSystem::SizeOf(const Particle& p) const {
    float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    return startSize + (endSize - startSize) * t;
}

void ParticleSystem::Emit(int count) {
    const Transform* t = transform();
    glm::vec3 origin = t->position();
    glm::vec3 fwd = t->forward(), right = t->right(), up = t->up();
    // Sideways reach per unit forward. The tangent runs away at 90 degrees, hence the limit of 89.
    // Both axes are drawn separately, so at 45 degrees a corner draw tilts about 55 degrees.
    float spread = std::tan(glm::radians(std::clamp(spreadAngle, 0.0f, 89.0f)));
    // Particles beyond the cap are dropped, not postponed: Update has already taken them off the
    // accumulator.
    int room = std::max(0, std::min(maxParticles, kMaxParticles) - particleCount());
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) {
        // xorshift: cheap, deterministic, no global state
        auto next = [this] {
            // The state must never be zero, or it would stay zero; a nonzero seed keeps it so. The
            // low 24 bits map to -1..1.
            seed_ ^= seed_ << 13; seed_ ^= seed_ >> 17; seed_ ^= seed_ << 5;
            return static_cast<float>(seed_ & 0xffffff) / static_cast<float>(0xffffff) * 2.0f - 1.0f;
        };
        float a = next(), b = next(), c = next();
        glm::vec3 dir = glm::normalize(fwd + (right * a + up * b) * spread);
        Particle p;
        p.position = origin;
        // Speed varies from 0.6 to 1.0 of startSpeed, lifetime below from 0.7 to 1.0 of
        // startLifetime.
        p.velocity = dir * startSpeed * (0.8f + 0.2f * c);
        p.lifetime = std::max(0.01f, startLifetime * (0.85f + 0.15f * next()));
        particles_.push_back(p);
    }
}

void ParticleSystem::Update() {
    float dt = Time::deltaTime();
    if (dt <= 0.0f) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Removing the dead before emitting frees their room under the cap in the same frame.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (!playing_) return;
    emitTime_ += dt;
    // Rates set from code are held to the same bound as those from files; more than a full
    // system's worth in one frame is never emitted.
    emitAccumulator_ += std::clamp(emissionRate, 0.0f, static_cast<float>(kMaxParticles)) * dt;
    emitAccumulator_ = std::min(emitAccumulator_, static_cast<float>(kMaxParticles));
    // The fraction is carried over: 40 per second at 60 frames adds about 0.67 a frame, giving 0,
    // 1, 1 particles over three frames.
    int n = static_cast<int>(emitAccumulator_);
    emitAccumulator_ -= static_cast<float>(n);
    if (n > 0) Emit(n);
    // Tested after Emit, so the frame that crosses the duration still emits its share.
    if (!loop && emitTime_ >= duration) playing_ = false;
}
