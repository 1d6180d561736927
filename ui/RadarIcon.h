// What a scene object can tell the radar about itself: a component that implements this decides
// whether its object's icon shows (garbage that has been swept up drops off the radar while its
// object stays in the scene).
#pragma once

class RadarIcon {
public:
    virtual ~RadarIcon() = default;
    /// True while the object's icon belongs on the radar.
    virtual bool IsShownOnRadar() const = 0;
};
