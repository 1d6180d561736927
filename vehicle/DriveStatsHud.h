// A small read-out for the test grounds: the sweeper's real speed in km/h, its gear, engine
// revolutions and whether the brush runs; C switches the brush there.
#pragma once

#include <string>

#include "platform/engine/GameObject.h"

class CarControll;
class UILabel;

class DriveStatsHud : public Component {
    COMPONENT_CLASS(DriveStatsHud);

    Ref<CarControll> car;                       // the sweeper read; the first active one tagged "CarControlObject" when unset
    Ref<UILabel> label;                         // where the read-out goes
    std::string formatKey = "LABEL_DRIVE_STATS";
    bool brushKey = true;                       // C switches the brush

    void Update() override;

private:
    int lastKmh_ = -1, lastGear_ = -1, lastRpm_ = -1;
    int lastBrush_ = -1;
    std::string text_;
};
