// The radar of the driving view: a square in a corner of the screen with one icon per tagged
// object near the player (placed by its offset on the ground), a background and a compass.
// Sizes are given for a 2048 x 1536 reference screen and scaled to the real one; objects out of
// range can be pinned to the rim in their direction. It sits on the player camera and draws in
// the GUI pass.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/GameObject.h"

class RadarIcon;

/// Where the radar square sits on the screen.
ENGINE_ENUM(Alignment, None = 0, LeftTop = 1, RightTop = 2, LeftBot = 3, RightBot = 4, MiddleTop = 5, MiddleBot = 6);

/// One icon drawn by the last GUI pass: which tag, where (screen pixels before the map turn).
struct RadarBlip {
    int tagIndex = 0;
    glm::vec4 rect{0.0f};  // x, y, width, height
    bool onRim = false;
    GameObject* object = nullptr;
};

class RadarSystem : public Component {
    COMPONENT_CLASS(RadarSystem);

    static constexpr float kReferenceWidth = 2048.0f;
    static constexpr float kReferenceHeight = 1536.0f;

    float Size = 400.0f;                      // radar side at the reference width, pixels
    float Distance = 100.0f;                  // range in world units at defScale 1
    std::vector<std::string> Navtexture;      // icon image per EnemyTag entry (same index)
    std::vector<std::string> EnemyTag;        // tags of the objects shown
    std::string NavCompass;                   // compass image; "" = none
    std::string NavBG;                        // background image; "" = none
    glm::vec2 PositionOffset{0.0f};           // from the aligned corner, reference pixels
    Alignment PositionAlignment = Alignment::None;
    float defScale = 1.0f;                    // world units per reference pixel
    float ScaleIndicator = 1.0f;              // icon size factor
    bool MapRotation = false;                 // turn the map with the camera's heading
    Ref<GameObject> Player;                   // centre of the radar; the own object when unset
    bool Show = true;
    Color ColorMult{1.0f, 1.0f, 1.0f, 1.0f};  // tint of everything drawn
    bool ShowAlwaysAllNav = false;            // pin out-of-range icons to the rim

    /// Recomputes the screen-dependent sizes for the current screen.
    void CalculateScreenScale();
    /// Screen position (pixels, y down) of a world position; (0, 0) without a player.
    glm::vec2 ConvertToNavPosition(const glm::vec3& pos) const;
    /// Draws one icon per object (in range, or on the rim when ShowAlwaysAllNav).
    void DrawNav(const std::vector<GameObject*>& enemylists, const std::string& navtexture);

    // Read-only views of the computed values.
    glm::vec2 inposition() const { return inposition_; }
    float ActSize() const { return ActSize_; }
    float ActDistance() const { return ActDistance_; }
    float Scale() const { return Scale_; }
    glm::vec2 ActPositionOffset() const { return ActPositionOffset_; }
    /// The icons of the last GUI pass, in drawing order.
    const std::vector<RadarBlip>& drawnIcons() const { return drawn_; }
    int drawnIconCount() const { return static_cast<int>(drawn_.size()); }
    /// Icons of the last GUI pass for one tag (automation).
    int DrawnIconsOfTag(const std::string& tag) const;

    void Start() override;
    void LateUpdate() override;
    void OnGUI() override;

private:
    struct Tracked {
        Ref<GameObject> object;
        Ref<Component> iconOwner;   // the component that is a RadarIcon, or unset
        RadarIcon* icon = nullptr;  // valid while iconOwner is alive
    };
    glm::vec2 ScreenSize() const;
    float Heading() const;
    void DrawIcon(const glm::vec4& rect, const std::string& texture, GameObject* object, bool onRim);
    void DrawOnRim(const glm::vec3& e, const glm::vec3& p, float iw, float ih, const std::string& texture, GameObject* object);
    /// The tagged objects, found again every few frames (one walk of the scene for all tags).
    void RefreshTracked();
    void Track(GameObject* go);

    glm::vec2 inposition_{0.0f};
    float ActSize_ = 0.0f;
    float ActDistance_ = 0.0f;
    glm::vec2 ActPositionOffset_{0.0f};
    float _tmpDefScale = 0.0f;
    int screenWidth = 0, screenHeight = 0;
    float Scale_ = 1.0f;
    float lastUsedDistance = 0.0f, lastUsedScale = 0.0f, lastUsedScaleIndicator = 0.0f;

    std::vector<std::vector<Tracked>> tracked_;  // per EnemyTag entry
    std::vector<GameObject*> scratch_;           // the objects of one tag for DrawNav
    std::vector<RadarBlip> drawn_;
    int currentTag_ = 0;
    int64_t trackedFrame_ = -1000;
    std::vector<std::string> trackedTags_;       // EnemyTag at the last refresh
    std::vector<GameObject*> walk_;
};
