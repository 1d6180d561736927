// Planes of a view frustum, for testing bounds on the CPU before anything reaches the GPU.
#pragma once

#include <glm/glm.hpp>

struct Frustum {
    glm::vec4 planes[6];  // inward normals, normalised
    Frustum() = default;
    /// From a view-projection matrix (OpenGL clip space).
    explicit Frustum(const glm::mat4& m) {
        glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0]; planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1]; planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2]; planes[5] = t[3] - t[2];
        for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
    }
    bool Sees(const glm::vec3& c, float r) const {
        for (const glm::vec4& p : planes) if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
        return true;
    }
    /// Whether any part of the box lo..hi may be inside.
    bool SeesBox(const glm::vec3& lo, const glm::vec3& hi) const {
        for (const glm::vec4& p : planes) {
            glm::vec3 far(p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z);
            if (glm::dot(glm::vec3(p), far) + p.w < 0.0f) return false;
        }
        return true;
    }
};
