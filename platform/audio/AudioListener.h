// The ears of the scene: spatial sounds are heard from this object's transform (put it on the
// camera; without any listener the main camera's transform is used).
#pragma once

#include "platform/engine/Component.h"

class AudioListener : public Component {
    COMPONENT_CLASS(AudioListener);

    /// The enabled listener heard from; may be null.
    static AudioListener* main();
    /// Master volume of everything heard, 0..1.
    static float volume();
    static void SetVolume(float v);
    static bool pause();
    /// Holds every source (application pause).
    static void SetPause(bool paused);

    void OnEnable() override;
    void OnDisable() override;
};
