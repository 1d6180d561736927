// The sun of a scene: a directional light along its transform's forward axis, the ambient light
// and the distance fog.
#pragma once

#include "platform/engine/Component.h"

class Light : public Component {
    COMPONENT_CLASS(Light);

    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    Color ambientColor{0.38f, 0.42f, 0.5f, 1.0f};   // light that reaches every surface
    bool shadows = true;                           // cast shadows (at quality levels that allow them)
    float shadowDistance = 80.0f;                  // metres around the camera covered by the shadow map
    bool fog = true;
    Color fogColor{0.62f, 0.7f, 0.8f, 1.0f};
    float fogStart = 60.0f;                        // metres from the camera: fog begins
    float fogEnd = 400.0f;                         // metres: everything is fog colour

    /// The light that lights the scene: the first enabled one; may be null.
    static Light* main();

    void OnEnable() override;
    void OnDisable() override;
};
