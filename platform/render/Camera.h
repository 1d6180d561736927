// A perspective camera that views the scene from its transform (x right, y up, z forward).
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

class Camera : public Component {
    COMPONENT_CLASS(Camera);

    float fieldOfView = 60.0f;          // vertical, degrees
    float nearClipPlane = 0.3f;         // metres
    float farClipPlane = 1000.0f;       // metres
    Color backgroundColor{0.45f, 0.62f, 0.82f, 1.0f};
    float depth = 0.0f;                 // cameras draw in increasing depth; the last one is on top
    bool clearColor = true;             // false: keep what earlier cameras drew (depth is cleared)

    /// The camera tagged "MainCamera", else the first enabled camera; may be null.
    static Camera* main();
    /// Every enabled camera with an active object, in no particular order.
    static const std::vector<Camera*>& allCameras();

    glm::mat4 ViewMatrix() const;
    /// Perspective projection for this aspect ratio (width / height), left-handed, depth -1..1.
    glm::mat4 ProjectionMatrix(float aspect) const;
    /// World point to screen pixels (origin bottom-left) for the current Screen size; z is the
    /// distance in front of the camera (negative behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

    void OnEnable() override;
    void OnDisable() override;
};
