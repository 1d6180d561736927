/*
 * Keeps the three beds and the theme looping from the start and changes only their volumes. At
 * intervals Update finds the road node nearest to the main camera and picks the wanted bed from
 * its district. Every frame the wanted bed's share rises while the others fall. Without a road
 * graph the streets bed stays the wanted one.
 */
#include "world/DistrictAmbience.h"

#include <algorithm>
#include <cmath>

#include "data/GameData.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "world/RoadGraph.h"

REGISTER_COMPONENT(DistrictAmbience);

void DistrictAmbience::Bind(ClassBinder<DistrictAmbience>& b) {
    b.Inherit<Component>();
    b.Field("streetsBed", &DistrictAmbience::streetsBed);
    b.Field("harbourBed", &DistrictAmbience::harbourBed);
    b.Field("parkBed", &DistrictAmbience::parkBed);
    b.Field("music", &DistrictAmbience::music);
    b.Field("roadGraph", &DistrictAmbience::roadGraph);
    b.Field("bedVolume", &DistrictAmbience::bedVolume);
    b.Field("musicVolume", &DistrictAmbience::musicVolume);
    b.Field("fadeSeconds", &DistrictAmbience::fadeSeconds);
    b.Field("checkInterval", &DistrictAmbience::checkInterval);
    b.Property("CurrentBed", &DistrictAmbience::CurrentBed);
}

int DistrictAmbience::BedOf(const std::string& district) {
    if (district == "Harbour") return 1;
    if (district == "Park") return 2;
    return 0;
}

void DistrictAmbience::Start() {
    graph_ = roadGraph.empty() ? nullptr : RoadGraph::Load(roadGraph);
    if (GameObject* go = GameObject::FindWithTag("GameData")) profile_ = go->GetComponent<GameData>();
    for (AudioSource* s : {streetsBed.Get(), harbourBed.Get(), parkBed.Get(), music.Get()})
        if (s) {
            // Everything starts silent; the first Update sets the real volumes.
            s->loop = true;
            s->volume = 0.0f;
            s->Play();
        }
}

void DistrictAmbience::Update() {
    const float dt = Time::deltaTime();
    sinceCheck_ += dt;
    // sinceCheck_ starts out huge, so the first Update looks up the district at once.
    if (graph_ && sinceCheck_ >= checkInterval) {
        sinceCheck_ = 0.0f;
        if (Camera* cam = Camera::main()) {
            const int node = graph_->FindNearest(cam->transform()->position());
            // When no node is found, the last bed stays wanted.
            if (node >= 0) wanted_ = BedOf(graph_->DistrictOf(node));
        }
    }
    // A fade time of zero or less switches beds in a single frame.
    const float step = fadeSeconds > 0.0f ? dt / fadeSeconds : 1.0f;
    for (int i = 0; i < 3; ++i) share_[i] = std::clamp(share_[i] + (i == wanted_ ? step : -step), 0.0f, 1.0f);
    // Without a profile the music volume counts as one half.
    const float master = profile_ ? std::clamp(profile_->MusicValue, 0.0f, 1.0f) : 0.5f;
    AudioSource* beds[3] = {streetsBed.Get(), harbourBed.Get(), parkBed.Get()};
    for (int i = 0; i < 3; ++i)
        if (beds[i]) beds[i]->volume = bedVolume * master * std::sin(share_[i] * 1.5707963f);
    if (AudioSource* m = music.Get()) m->volume = musicVolume * master;
}
