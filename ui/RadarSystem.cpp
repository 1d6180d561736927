/*
 * Draws a square map around the player with an icon for each tracked object. LateUpdate turns the
 * settings and screen size into a pixel size, scale and corner, which the drawing in OnGUI then
 * reads. OnGUI refreshes the cached list of tagged objects when it is due, filters it tag by tag
 * and hands the rest to DrawNav, which places icons inside the circle or on its rim. Each icon
 * drawn is also recorded in drawn_, which is emptied at the start of the next visible pass.
 */
#include "ui/RadarSystem.h"

#include <cmath>

#include "core/GameModeState.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/gui/GuiPainter.h"
#include "platform/render/GuiFrame.h"
#include "ui/RadarIcon.h"

REGISTER_COMPONENT(RadarSystem);

namespace {
constexpr const char* kMissionPointTag = "MissionPoint";
// The tagged objects are looked up again this often: one walk of the whole city is far dearer
// than drawing, and the objects of a drive (points, garbage) come and go seldom. Objects that
// are switched off and on (a blinking point) stay tracked and show as soon as they are active.
constexpr int64_t kRefreshFrames = 30;
const std::string kNoTexture;  // a tag without an icon draws nothing
}  // namespace

void RadarSystem::Bind(ClassBinder<RadarSystem>& b) {
    b.Inherit<Component>();
    b.Field("Size", &RadarSystem::Size);
    b.Field("Distance", &RadarSystem::Distance);
    b.Field("Navtexture", &RadarSystem::Navtexture);
    b.Field("EnemyTag", &RadarSystem::EnemyTag);
    b.Field("NavCompass", &RadarSystem::NavCompass);
    b.Field("NavBG", &RadarSystem::NavBG);
    b.Field("PositionOffset", &RadarSystem::PositionOffset);
    b.Field("PositionAlignment", &RadarSystem::PositionAlignment);
    b.Field("defScale", &RadarSystem::defScale);
    b.Field("ScaleIndicator", &RadarSystem::ScaleIndicator);
    b.Field("MapRotation", &RadarSystem::MapRotation);
    b.Field("Player", &RadarSystem::Player);
    b.Field("Show", &RadarSystem::Show);
    b.Field("ColorMult", &RadarSystem::ColorMult);
    b.Field("ShowAlwaysAllNav", &RadarSystem::ShowAlwaysAllNav);
    b.Property("inposition", &RadarSystem::inposition);
    b.Property("ActSize", &RadarSystem::ActSize);
    b.Property("ActDistance", &RadarSystem::ActDistance);
    b.Property("Scale", &RadarSystem::Scale);
    b.Property("ActPositionOffset", &RadarSystem::ActPositionOffset);
    b.Property("drawnIconCount", &RadarSystem::drawnIconCount);
    b.Message("CalculateScreenScale", &RadarSystem::CalculateScreenScale);
}

glm::vec2 RadarSystem::ScreenSize() const { return GuiFrame::DisplaySize(); }

// The heading comes from the object carrying the radar, not from Player.
float RadarSystem::Heading() const { return transform()->eulerAngles().y; }

// Sizes follow the screen width; only the vertical offset follows the height. On a 1024 x 768
// screen the defaults give ActSize_ 200, ActDistance_ 50 and Scale_ 2, so the square shrinks while
// still covering 400 world units, and the range stays 50 * 2 = 100.
void RadarSystem::CalculateScreenScale() {
    const glm::vec2 screen = ScreenSize();
    const float w = screen.x, h = screen.y;
    lastUsedDistance = Distance;
    lastUsedScale = defScale;
    lastUsedScaleIndicator = ScaleIndicator;
    _tmpDefScale = defScale;
    screenWidth = static_cast<int>(w);
    screenHeight = static_cast<int>(h);
    ActSize_ = Size * w / kReferenceWidth;
    ActDistance_ = Distance * w / kReferenceWidth;
    Scale_ = defScale * kReferenceWidth / w;
    ActPositionOffset_ = glm::vec2(PositionOffset.x * w / kReferenceWidth, PositionOffset.y * h / kReferenceHeight);
}

void RadarSystem::Start() { CalculateScreenScale(); }

void RadarSystem::LateUpdate() {
    const glm::vec2 screen = ScreenSize();
    const int w = static_cast<int>(screen.x), h = static_cast<int>(screen.y);
    // The remembered screen size starts at zero and is compared each frame, so a resized window is
    // picked up without a call from outside.
    if (w != screenWidth || h != screenHeight || _tmpDefScale != defScale) CalculateScreenScale();
    if (lastUsedDistance != Distance || lastUsedScale != defScale || lastUsedScaleIndicator != ScaleIndicator)
        CalculateScreenScale();
    if (!Player) Player = gameObject();
    // Written as a negation so that NaN is caught as well as zero and negatives;
    // ConvertToNavPosition divides by this value.
    if (!(Scale_ > 0.0f)) Scale_ = 1.0f;
    const float s = ActSize_;
    const glm::vec2 o = ActPositionOffset_;
    // Yields the square's top left corner with y running down. For RightTop on a 2048 wide screen,
    // side 400 and offset (-20, 30) give (1628, 30).
    switch (PositionAlignment) {
        case Alignment::None: inposition_ = o; break;
        case Alignment::LeftTop: inposition_ = o; break;
        case Alignment::RightTop: inposition_ = glm::vec2(w - s, 0.0f) + o; break;
        case Alignment::LeftBot: inposition_ = glm::vec2(0.0f, h - s) + o; break;
        case Alignment::RightBot: inposition_ = glm::vec2(w - s, h - s) + o; break;
        // One radar side below the top edge, unlike the other top alignments.
        case Alignment::MiddleTop: inposition_ = glm::vec2(static_cast<float>(w / 2) - s * 0.5f, s) + o; break;
        case Alignment::MiddleBot: inposition_ = glm::vec2(static_cast<float>(w / 2) - s * 0.5f, h - s) + o; break;
        default: break;
    }
}

// Works in world units from the square's edge, then divides by Scale_ to get pixels; z is
// subtracted because screen y runs down. With the corner at (0, 0), side 400, scale 1 and the
// player at the origin, an object at x 50, z 100 lands at (250, 100), right of and above the
// centre (200, 200). Positions outside the square are not clamped.
glm::vec2 RadarSystem::ConvertToNavPosition(const glm::vec3& pos) const {
    GameObject* player = Player.Get();
    if (!player) return glm::vec2(0.0f);
    const glm::vec3 p = player->transform()->position();
    const float half = ActSize_ * Scale_ * 0.5f;
    return glm::vec2(inposition_.x + ((pos.x - p.x) + half) / Scale_, inposition_.y + (half - (pos.z - p.z)) / Scale_);
}

void RadarSystem::OnGUI() {
    if (!Show) return;
    drawn_.clear();
    GuiPainter::ResetMatrix();
    GuiPainter::SetColor(ColorMult);
    const glm::vec2 centre = inposition_ + glm::vec2(ActSize_ * 0.5f);
    const float heading = Heading();
    // The turn is in the painter's matrix, so the positions computed below stay unturned.
    if (MapRotation) GuiPainter::RotateAroundPivot(-heading, centre);
    if (!NavBG.empty()) GuiPainter::DrawTexture(glm::vec4(inposition_, ActSize_, ActSize_), NavBG);

    RefreshTracked();
    const bool freeplay = GameModeState::Active == GameMode::Freeplay;
    for (size_t i = 0; i < EnemyTag.size() && i < tracked_.size(); ++i) {
        if (freeplay && EnemyTag[i] == kMissionPointTag) continue;
        scratch_.clear();
        for (const Tracked& t : tracked_[i]) {
            GameObject* go = t.object.Get();
            // The list can be many frames old, so life, activity and tag are checked again before
            // each drawing.
            if (!go || !go->activeInHierarchy() || go->tag() != EnemyTag[i]) continue;
            // The owner is tested before the raw icon pointer is used, since that pointer is valid
            // only while the component lives. An object whose icon component is gone is drawn like
            // one that never had any.
            if (t.icon && t.iconOwner && !t.icon->IsShownOnRadar()) continue;
            scratch_.push_back(go);
        }
        // DrawIcon stamps this index on each record, so it must be set before DrawNav runs.
        currentTag_ = static_cast<int>(i);
        DrawNav(scratch_, i < Navtexture.size() ? Navtexture[i] : kNoTexture);
    }

    // Always turned back by the heading: with the map turning the compass stays upright, with a
    // fixed map the compass turns.
    GuiPainter::RotateAroundPivot(heading, centre);
    int cw = 0, ch = 0;
    // The compass keeps its image's own pixel size and does not scale with the screen.
    if (!NavCompass.empty() && GuiPainter::TextureSize(NavCompass, cw, ch))
        GuiPainter::DrawTexture(glm::vec4(centre.x - cw * 0.5f, centre.y - ch * 0.5f, static_cast<float>(cw),
                                          static_cast<float>(ch)), NavCompass);
    // Matrix and tint belong to the painter, so they are put back for whatever draws next.
    GuiPainter::ResetMatrix();
    GuiPainter::SetColor(Color{});
}

void RadarSystem::DrawNav(const std::vector<GameObject*>& enemylists, const std::string& navtexture) {
    GameObject* player = Player.Get();
    if (!player) return;
    int tw = 0, th = 0;
    if (!GuiPainter::TextureSize(navtexture, tw, th)) return;  // an icon needs its image
    const glm::vec3 p = player->transform()->position();
    // Icons shrink when Scale_ is above 1 but never grow when it is below: a 64 pixel image with
    // factor 1 is drawn at 32 for scale 2 and at 64 for scale 0.5.
    const float m = std::max(Scale_, 1.0f);
    const float iw = ScaleIndicator * static_cast<float>(tw) / m;
    const float ih = ScaleIndicator * static_cast<float>(th) / m;
    const glm::vec2 centre = inposition_ + glm::vec2(ActSize_ * 0.5f);
    for (GameObject* go : enemylists) {
        if (!go) continue;
        const glm::vec3 e = go->transform()->position();
        // This distance includes the height difference, although the icon's place ignores it. An
        // object far above the player can therefore be out of range while directly over the
        // centre.
        if (glm::length(e - p) > ActDistance_ * Scale_) {
            if (ShowAlwaysAllNav) DrawOnRim(e, p, iw, ih, navtexture, go);
            continue;
        }
        const glm::vec2 n = ConvertToNavPosition(e);
        // Keeps icons within the circle inscribed in the square, using half the unscaled image
        // width as margin. With side 400 and a 64 pixel image, the icon's centre must be less than
        // 168 pixels from the middle.
        if (glm::length(n - centre) + static_cast<float>(tw / 2) < ActSize_ * 0.5f)
            DrawIcon(glm::vec4(n.x - iw * 0.5f, n.y - ih * 0.5f, iw, ih), navtexture, go, false);
        else if (ShowAlwaysAllNav)
            DrawOnRim(e, p, iw, ih, navtexture, go);
    }
}

void RadarSystem::DrawOnRim(const glm::vec3& e, const glm::vec3& p, float iw, float ih, const std::string& texture,
                            GameObject* object) {
    glm::vec2 d(e.x - p.x, e.z - p.z);
    const float len = glm::length(d);
    // An object straight above or below the player has no direction; the zero vector puts its icon
    // at the centre and avoids dividing by zero.
    d = len > 0.0f ? d / len : glm::vec2(0.0f);
    // The rim radius takes the icon's width for both axes.
    const float r = (ActSize_ - iw) * 0.5f;
    // With side 400 and icon width 40 the radius is 180, so an object due +x sits 380 pixels from
    // the left edge and its icon just touches the rim.
    const float x = inposition_.x + ActSize_ * 0.5f + d.x * r;
    const float y = inposition_.y + ActSize_ * 0.5f - d.y * r;
    DrawIcon(glm::vec4(x - iw * 0.5f, y - ih * 0.5f, iw, ih), texture, object, true);
}

void RadarSystem::DrawIcon(const glm::vec4& rect, const std::string& texture, GameObject* object, bool onRim) {
    GuiPainter::DrawTexture(rect, texture);
    drawn_.push_back(RadarBlip{currentTag_, rect, onRim, object});
}

// The records keep indices into EnemyTag, which may have been shortened since the pass, hence the
// bounds check before the lookup.
int RadarSystem::DrawnIconsOfTag(const std::string& tag) const {
    int n = 0;
    for (const RadarBlip& b : drawn_)
        n += static_cast<size_t>(b.tagIndex) < EnemyTag.size() && EnemyTag[static_cast<size_t>(b.tagIndex)] == tag;
    return n;
}

void RadarSystem::RefreshTracked() {
    const int64_t frame = Time::frameCount();
    // Reuses the lists until 30 frames have passed, the tags change or the frame counter runs
    // backwards. The initial trackedFrame_ of -1000 forces a walk on the first call.
    if (frame - trackedFrame_ < kRefreshFrames && frame >= trackedFrame_ && trackedTags_ == EnemyTag) return;
    trackedFrame_ = frame;
    trackedTags_ = EnemyTag;
    tracked_.resize(EnemyTag.size());
    for (std::vector<Tracked>& list : tracked_) list.clear();
    // Inactive objects too, so that a point blinking off at the moment of the walk stays tracked.
    walk_.clear();
    for (GameObject* root : Engine::Get().roots())
        if (root && root->IsAlive()) walk_.push_back(root);
    while (!walk_.empty()) {
        GameObject* go = walk_.back();
        walk_.pop_back();
        Track(go);
        Transform* t = go->transform();
        // Children are pushed last to first so that the stack pops them in sibling order, each
        // with its whole subtree before the next.
        for (int c = t->childCount() - 1; c >= 0; --c)
            if (GameObject* child = t->GetChild(c)->gameObject(); child->IsAlive()) walk_.push_back(child);
    }
}

// A tag listed twice puts the object in both lists, each with its own icon image. The first living
// component that is a RadarIcon decides for the object.
void RadarSystem::Track(GameObject* go) {
    for (size_t i = 0; i < EnemyTag.size(); ++i) {
        if (go->tag() != EnemyTag[i]) continue;
        Tracked t;
        t.object = go;
        for (const auto& c : go->components()) {
            if (!c->IsAlive()) continue;
            if (RadarIcon* icon = dynamic_cast<RadarIcon*>(c.get())) {
                t.iconOwner = c.get();
                t.icon = icon;
                break;
            }
        }
        tracked_[i].push_back(t);
    }
}
