// The sound of the city around the sweeper: a bed for the streets, the harbour and the park,
// cross-faded by the district of the road the listener is nearest to, and the driving theme —
// all at the player's music volume.
#pragma once

#include <string>

#include "platform/engine/GameObject.h"

class AudioSource;
class GameData;
class RoadGraph;

class DistrictAmbience : public Component {
    COMPONENT_CLASS(DistrictAmbience);

    Ref<AudioSource> streetsBed;
    Ref<AudioSource> harbourBed;
    Ref<AudioSource> parkBed;
    Ref<AudioSource> music;                     // the driving theme
    std::string roadGraph = "city/RoadGraph";
    float bedVolume = 0.35f;                    // a bed at full share, before the music volume
    float musicVolume = 0.6f;                   // the theme, before the music volume
    float fadeSeconds = 2.0f;                   // a district change cross-fades over about this
    float checkInterval = 0.25f;                // seconds between district look-ups

    /// Which bed a district sounds like: 1 harbour, 2 park, 0 every other street.
    static int BedOf(const std::string& district);
    /// The bed playing loudest now (tests, read-outs).
    int CurrentBed() const { return wanted_; }

    void Start() override;
    void Update() override;

private:
    RoadGraph* graph_ = nullptr;
    GameData* profile_ = nullptr;
    float share_[3] = {1.0f, 0.0f, 0.0f};
    int wanted_ = 0;
    float sinceCheck_ = 1e9f;
};
