/*
 * Keeps the enabled listeners in a shared list, in enabling order, beside a master volume and a
 * pause flag. OnEnable appends and OnDisable removes, while the audio module reads the result
 * every frame, so the setters make no sound calls themselves.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Object.h"

REGISTER_COMPONENT(AudioListener);

namespace {
std::vector<Ref<AudioListener>>& Listeners() { static std::vector<Ref<AudioListener>> l; return l; }
float gVolume = 1.0f;
bool gPaused = false;
}  // namespace

void AudioListener::Bind(ClassBinder<AudioListener>& b) { b.Inherit<Component>(); }

AudioListener* AudioListener::main() {
    auto& list = Listeners();
    // The earliest enabled listener wins; refs whose object is gone are skipped.
    for (auto& r : list) if (AudioListener* l = r.Get()) return l;
    return nullptr;
}

float AudioListener::volume() { return gVolume; }
void AudioListener::SetVolume(float v) { gVolume = std::clamp(v, 0.0f, 1.0f); }
bool AudioListener::pause() { return gPaused; }
void AudioListener::SetPause(bool paused) { gPaused = paused; }

void AudioListener::OnEnable() { Listeners().push_back(Ref<AudioListener>(this)); }
void AudioListener::OnDisable() {
    auto& list = Listeners();
    // Sweeps out dead refs along with this one.
    list.erase(std::remove_if(list.begin(), list.end(), [this](const Ref<AudioListener>& r) {
                   return !r.Get() || r.Get() == this;
               }),
               list.end());
}
