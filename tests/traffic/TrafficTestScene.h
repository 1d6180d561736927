// A small traffic scene in text: a road slab, loop paths of way-points and traffic cars built as
// the traffic prefab builds them (body box, four wheels, CarTraficManager and AICarControll).
// Shared by the traffic tests and benchmarks.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace traffic_test {

inline std::string Vec(const glm::vec3& v) {
    return std::to_string(v.x) + " " + std::to_string(v.y) + " " + std::to_string(v.z);
}

/// A flat road of `half` metres each way from the origin, on "Road".
inline std::string Ground(float half = 200.0f) {
    return "<GameObject name=\"Ground\" layer=\"Road\"><Transform position=\"0 -0.5 0\"/>"
           "<BoxCollider size=\"" + std::to_string(2 * half) + " 1 " + std::to_string(2 * half) + "\"/></GameObject>";
}

/// A static box on `layer`.
inline std::string Block(const std::string& name, const std::string& layer, const glm::vec3& centre,
                         const glm::vec3& size) {
    return "<GameObject name=\"" + name + "\" layer=\"" + layer + "\"><Transform position=\"" + Vec(centre) +
           "\"/><BoxCollider size=\"" + Vec(size) + "\"/></GameObject>";
}

/// A path object whose children WP_000... are the points, in order.
inline std::string Path(const std::string& name, const std::vector<glm::vec3>& points) {
    std::string s = "<GameObject name=\"" + name + "\">";
    char wp[32];
    for (size_t i = 0; i < points.size(); ++i) {
        std::snprintf(wp, sizeof wp, "WP_%03d", static_cast<int>(i % 1000));
        s += std::string("<GameObject name=\"") + wp + "\"><Transform position=\"" + Vec(points[i]) + "\"/></GameObject>";
    }
    return s + "</GameObject>";
}

/// A rounded rectangle loop, driven anticlockwise seen from above (+x right, +z ahead), with a
/// point every `spacing` metres along the straights and a quarter circle of `radius` per corner.
inline std::vector<glm::vec3> Loop(float width, float length, float radius = 8.0f, float spacing = 6.0f) {
    std::vector<glm::vec3> pts;
    const float hx = width * 0.5f, hz = length * 0.5f;
    auto straight = [&](glm::vec3 a, glm::vec3 b) {
        const int n = std::max(1, static_cast<int>(glm::length(b - a) / spacing));
        for (int i = 0; i < n; ++i) pts.push_back(a + (b - a) * (static_cast<float>(i) / n));
    };
    auto corner = [&](glm::vec3 c, float fromDeg) {
        for (int i = 0; i < 3; ++i) {
            const float a = glm::radians(fromDeg + 30.0f * i);
            pts.push_back(c + glm::vec3(std::cos(a), 0.0f, std::sin(a)) * radius);
        }
    };
    // Up the right side (+z), across the top to the left, down the left side, back along the bottom.
    straight({hx, 0, -hz + radius}, {hx, 0, hz - radius});
    corner({hx - radius, 0, hz - radius}, 0.0f);
    straight({hx - radius, 0, hz}, {-hx + radius, 0, hz});
    corner({-hx + radius, 0, hz - radius}, 90.0f);
    straight({-hx, 0, hz - radius}, {-hx, 0, -hz + radius});
    corner({-hx + radius, 0, -hz + radius}, 180.0f);
    straight({-hx + radius, 0, -hz}, {hx - radius, 0, -hz});
    corner({hx - radius, 0, -hz + radius}, 270.0f);
    return pts;
}

struct CarSpec {
    std::string name = "Car";
    glm::vec3 position{0.0f};
    float yaw = 0.0f;              // degrees, positive turns +z toward +x
    std::string path;              // SplineRoot reference ("" = none)
    int initPoint = 0;
    float maxEngineRpm = 2200.0f;  // about 28 km/h on 0.33 m wheels at gear ratio 10
    bool hitSound = true;
};

/// One traffic car on "NPC-Cars", tagged "NPCCars", as the traffic prefab builds them.
inline std::string Car(const CarSpec& c) {
    std::string s = "<GameObject name=\"" + c.name + "\" layer=\"NPC-Cars\" tag=\"NPCCars\">";
    s += "<Transform position=\"" + Vec(c.position) + "\" rotation=\"0 " + std::to_string(c.yaw) + " 0\"/>";
    s += "<Rigidbody mass=\"1200\"/>";
    s += "<BoxCollider size=\"1.8 1.2 4.2\" center=\"0 0.9 0\"/>";
    s += "<CarTraficManager FrontLeftWheel=\"Wheels/FL\" FrontRightWheel=\"Wheels/FR\" BackLeftWheel=\"Wheels/RL\""
         " BackRightWheel=\"Wheels/RR\" MassCenter=\"MassCenter\" distanceRefPoint=\"Front\" minDistance=\"2\""
         " MaxEngineRPM=\"" + std::to_string(c.maxEngineRpm) + "\" CarInitPoint=\"" + std::to_string(c.initPoint) + "\"";
    if (!c.path.empty()) s += " SplineRoot=\"" + c.path + "\"";
    s += "/>";
    s += "<AICarControll AICarName=\"" + c.name + "\" FrontLeftWheel=\"Wheels/FL\" FrontRightWheel=\"Wheels/FR\""
         " BackLeftWheel=\"Wheels/RL\" BackRightWheel=\"Wheels/RR\" MassCenter=\"MassCenter\"" +
         std::string(c.hitSound ? " hitSound=\"Hit\"" : "") + "/>";
    s += "<GameObject name=\"MassCenter\"><Transform position=\"0 0.5 0\"/></GameObject>";
    s += "<GameObject name=\"Front\"><Transform position=\"0 0 1.4\"/></GameObject>";
    s += "<GameObject name=\"Wheels\">";
    const char* names[4] = {"FL", "FR", "RL", "RR"};
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 at((i % 2 ? 0.8f : -0.8f), 0.43f, (i < 2 ? 1.35f : -1.35f));
        s += std::string("<GameObject name=\"") + names[i] + "\"><Transform position=\"" + Vec(at) +
             "\"/><WheelCollider radius=\"0.33\" suspensionDistance=\"0.2\"/></GameObject>";
    }
    s += "</GameObject>";
    if (c.hitSound) s += "<GameObject name=\"Hit\"><AudioSource clip=\"hit\"/></GameObject>";
    return s + "</GameObject>";
}

/// A box sweeper on "PlayerCar", tagged as the player's car; kinematic unless `dynamic`.
inline std::string PlayerCar(const glm::vec3& at, bool dynamic = false) {
    return "<GameObject name=\"Sweeper\" layer=\"PlayerCar\" tag=\"CarControlObject\"><Transform position=\"" + Vec(at) +
           "\"/><Rigidbody mass=\"3000\" isKinematic=\"" + std::string(dynamic ? "false" : "true") +
           "\"/><BoxCollider size=\"2 2 4\" center=\"0 1 0\"/></GameObject>";
}

inline std::string Scene(const std::string& body) { return "<Scene name=\"TrafficTest\">" + body + "</Scene>"; }

}  // namespace traffic_test
