/*
 * Turns a camera component's transform and lens settings into view and projection matrices, and
 * finds the cameras to draw. Enabled cameras enter a shared registry and leave it when disabled;
 * allCameras() collects from there and sorts by depth, and main() falls back on that list.
 * WorldToScreenPoint() chains both matrices with the current screen size.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/render/RenderRegistry.h"

REGISTER_COMPONENT(Camera);

void Camera::Bind(ClassBinder<Camera>& b) {
    b.Inherit<Component>();
    b.Field("fieldOfView", &Camera::fieldOfView);
    b.Field("nearClipPlane", &Camera::nearClipPlane);
    b.Field("farClipPlane", &Camera::farClipPlane);
    b.Field("backgroundColor", &Camera::backgroundColor);
    b.Field("depth", &Camera::depth);
    b.Field("clearColor", &Camera::clearColor);
}

Camera* Camera::main() {
    if (GameObject* go = GameObject::FindWithTag("MainCamera")) {
        if (Camera* c = go->GetComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
    }
    const auto& all = allCameras();
    return all.empty() ? nullptr : all.front();
}

const std::vector<Camera*>& Camera::allCameras() {
    // One static list serves each call, main()'s fallback included, so a reference held by a
    // caller changes under it at the next call.
    static std::vector<Camera*> cameras;
    RenderRegistry::Cameras().Collect(cameras);
    // Insertion sort: stable, and unlike std::stable_sort it needs no buffer (a frame allocates nothing).
    for (size_t i = 1; i < cameras.size(); ++i)
        for (size_t j = i; j > 0 && cameras[j]->depth < cameras[j - 1]->depth; --j) std::swap(cameras[j], cameras[j - 1]);
    return cameras;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform* t = transform();
    glm::vec3 p = t->position();
    return glm::lookAtLH(p, p + t->forward(), t->up());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    float nearPlane = std::max(0.01f, nearClipPlane);
    // Keeps the depth range from collapsing: near 5 with far 2 gives far 5.01.
    float farPlane = std::max(nearPlane + 0.01f, farClipPlane);
    float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    return glm::perspectiveLH_NO(glm::radians(fov), std::max(aspect, 0.0001f), nearPlane, farPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    float w = static_cast<float>(std::max(1, Screen::width()));
    float h = static_cast<float>(std::max(1, Screen::height()));
    glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = ProjectionMatrix(w / h) * view;
    // A point in the camera's own plane has no projection, and dividing by w would blow up.
    if (std::abs(clip.w) < 1e-6f) return {0.0f, 0.0f, view.z};
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // Maps -1..1 to pixels: on an 800 x 600 screen the centre gives (400, 300). Behind the camera
    // w is negative and x and y come out mirrored, so check z first.
    return {(ndc.x * 0.5f + 0.5f) * w, (ndc.y * 0.5f + 0.5f) * h, view.z};
}

void Camera::OnEnable() { RenderRegistry::Cameras().Add(this); }
void Camera::OnDisable() { RenderRegistry::Cameras().Remove(this); }
