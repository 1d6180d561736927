/*
 * Flattens the UI tree into a list of nodes and serves hit tests, pointer and finger input, key
 * navigation and drawing from it. OnGUIPass sets the order: layout, pointer, keys, another layout
 * if a handler ran, then drawing. Screen positions have y pointing up throughout; the drawing code
 * flips them for ImGui. Nodes name each other by index, so an index is good only until the next
 * UpdateLayout. Handlers can destroy objects or unload the scene, so the input code keeps Ref
 * handles and tests them again between calls.
 */
#include "platform/gui/UISystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <imgui.h>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/engine/Application.h"
#include "platform/gui/UIAdOverlay.h"
#include "platform/gui/UINotice.h"
#include "platform/gui/UICollider.h"
#include "platform/gui/UICenterOnChild.h"
#include "platform/gui/UIDrawContext.h"
#include "platform/gui/UIKeyNavigation.h"
#include "platform/gui/UISlider.h"
#include "platform/gui/UIPanel.h"
#include "platform/gui/UIRoot.h"
#include "platform/render/GuiFrame.h"

namespace {

const MessageId& OnPressId() {
    static const MessageId id("OnPress");
    return id;
}
const MessageId& OnClickId() {
    static const MessageId id("OnClick");
    return id;
}

float& Volume() {
    static float v = 1.0f;
    return v;
}
std::function<void(const std::string&, float)>& Player() {
    static std::function<void(const std::string&, float)> p;
    return p;
}

// With y up, the top edge is max.y. None yields the parent's own origin, wherever its rectangle
// lies. The stretching anchors end in the default case, and LayoutTree then replaces the centre on
// both axes.
glm::vec2 AnchorPoint(const UIRect& r, UIAnchor a) {
    glm::vec2 c = r.center();
    switch (a) {
    case UIAnchor::None: return {0.0f, 0.0f};
    case UIAnchor::Left: return {r.min.x, c.y};
    case UIAnchor::Right: return {r.max.x, c.y};
    case UIAnchor::Top: return {c.x, r.max.y};
    case UIAnchor::Bottom: return {c.x, r.min.y};
    case UIAnchor::TopLeft: return {r.min.x, r.max.y};
    case UIAnchor::TopRight: return {r.max.x, r.max.y};
    case UIAnchor::BottomLeft: return {r.min.x, r.min.y};
    case UIAnchor::BottomRight: return {r.max.x, r.min.y};
    default: return c;
    }
}

glm::vec2 Apply(const glm::mat4& m, glm::vec2 p) {
    glm::vec4 v = m * glm::vec4(p, 0.0f, 1.0f);
    return {v.x, v.y};
}

// The 2D part of a local -> screen matrix, inverted: screen -> local.
bool Invert(const glm::mat4& m, glm::vec2 screen, glm::vec2& local) {
    float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    float det = a * d - b * c;
    // An object scaled to zero on an axis has no inverse; local is left as it was and callers take
    // this as a miss. Otherwise, with scale 2 and translation (100, 50), the screen point (110,
    // 60) gives p = (10, 10), det = 4 and local (5, 5).
    if (std::abs(det) < 1e-12f) return false;
    glm::vec2 p = screen - glm::vec2(m[3][0], m[3][1]);
    local = {(d * p.x - b * p.y) / det, (-c * p.x + a * p.y) / det};
    return true;
}

enum { kPress, kClick, kDrag, kDragEnd, kHover };

// Which toolkit bases a component class derives from, found once per class: the layout walks
// every UI object each frame, and one table look-up is cheaper than a cast per base.
enum : uint8_t { kIsWidget = 1, kIsPanel = 2, kIsCollider = 4, kIsInteractive = 8, kIsNavigation = 16 };

// The result is a bit set, because one class may derive from several of these bases. Classes with
// no UI base are stored too, with mask 0, so they are not examined again. LayoutTree relies on the
// mask for its static_casts.
uint8_t UIKindOf(const Component* c) {
    struct Entry { const ClassInfo* cls; uint8_t mask; };
    static std::vector<Entry> known;
    const ClassInfo* ci = c->GetClassInfo();
    for (const Entry& e : known)
        if (e.cls == ci) return e.mask;
    uint8_t mask = 0;
    if (ci->IsSubclassOf(reflection_detail::ClassInfoOf<UIWidget>())) mask |= kIsWidget;
    if (ci->IsSubclassOf(reflection_detail::ClassInfoOf<UIPanel>())) mask |= kIsPanel;
    if (ci->IsSubclassOf(reflection_detail::ClassInfoOf<UICollider>())) mask |= kIsCollider;
    if (ci->IsSubclassOf(reflection_detail::ClassInfoOf<UIInteractive>())) mask |= kIsInteractive;
    if (ci->IsSubclassOf(reflection_detail::ClassInfoOf<UIKeyNavigation>())) mask |= kIsNavigation;
    known.push_back({ci, mask});
    return mask;
}

}  // namespace

UISystem& UISystem::Get() {
    // The static initialiser runs once, so the module is registered and the locateUI hook set on
    // the first Get(). The hook captures the raw pointer, so the system must live as long as the
    // engine may call it.
    static UISystem* system = [] {
        auto* s = new UISystem();
        Engine::Get().AddModule(s);
        Engine::Get().locateUI = [s](GameObject* go, glm::vec2& p) { return s->Locate(go, p); };
        return s;
    }();
    return *system;
}

UISystem::UISystem() {
    // These are starting capacities, not limits. clear() keeps the memory, so once the vectors
    // have grown to fit a screen, later layouts of that size do not allocate for them.
    nodes_.reserve(256);
    order_.reserve(256);
    scratch_.reserve(8);
    scratchRaw_.reserve(8);
}

// keyboardSelection_ tells a selection made by keys or by this call from one left by a pointer
// press. Both are held in selected_, but only the first kind is highlighted and moved by the keys.
// Null clears both.
void UISystem::SetSelectedObject(GameObject* go) {
    selected_ = go;
    keyboardSelection_ = go != nullptr;
}

float UISystem::soundVolume() { return Volume(); }
void UISystem::SetSoundVolume(float volume) { Volume() = glm::clamp(volume, 0.0f, 1.0f); }
void UISystem::SetSoundPlayer(std::function<void(const std::string&, float)> player) { Player() = std::move(player); }
void UISystem::PlaySound(const std::string& clip) {
    // Leaving here when muted also means that the hidden source below is not created until a sound
    // is really to be heard.
    if (clip.empty() || Volume() <= 0.0f) return;
    if (Player()) {
        Player()(clip, Volume());
        return;
    }
    // By default a 2D source on a hidden object that outlives scene loads plays UI clips.
    static Ref<AudioSource> source;
    // The handle is empty before the first sound and again if its object has been destroyed, so
    // the source is made anew in either case.
    if (!source) {
        GameObject* go = GameObject::Create("UI Sound");
        DontDestroyOnLoad(go);
        source = go->AddComponent<AudioSource>();
        source->spatial = false;
    }
    source->PlayOneShot(clip, Volume());
}

glm::vec2 UISystem::screenSize() const {
    glm::vec2 s = GuiFrame::DisplaySize();
    // The GUI frame's size is preferred, then the window's, then a fixed size. Both axes of the
    // result are positive, so the layout has a real area to scale to even when there is no window.
    if (s.x <= 0.0f || s.y <= 0.0f) s = glm::vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    if (s.x <= 0.0f || s.y <= 0.0f) s = glm::vec2(1280.0f, 720.0f);
    return s;
}

// ---- Layout ----

void UISystem::UpdateLayout() {
    nodes_.clear();
    order_.clear();
    screen_ = screenSize();
    // Queries such as HitTest and ScreenToLocal compare this stamp with the current frame and lay
    // out again only when it is old. Code that needs changes made within the frame calls
    // UpdateLayout itself, as Release does before its click test.
    layoutFrame_ = Time::frameCount();
    const auto& roots = Engine::Get().roots();
    for (GameObject* go : roots) {
        if (!go->IsAlive() || !go->activeInHierarchy()) continue;
        UIRoot* root = go->GetComponent<UIRoot>();
        if (!root || !root->enabled()) continue;
        // The canvas fills the safe area (clear of a notch and rounded corners), not the screen.
        UIRect safe = SafeRect();
        // The canvas is the safe area measured in virtual pixels: a safe area of 2560x1440 at
        // scale 2 makes 1280x720, and the root's rectangle then runs from (-640, -360) to (640,
        // 360) about its centre.
        float s = root->ScaleFor(safe.size());
        glm::vec2 canvas = safe.size() / s;
        Node n;
        n.go = go;
        n.ref = go;
        n.world = glm::translate(glm::mat4(1.0f), glm::vec3(safe.center(), 0.0f)) *
                  glm::scale(glm::mat4(1.0f), glm::vec3(s, s, 1.0f));
        n.rect = {-canvas * 0.5f, canvas * 0.5f};
        // The whole screen in the root's local units. With a screen 2000 wide, a left inset of 100
        // and scale 1, the safe centre is at x 1050, so this rectangle runs from -1050 to 950.
        n.screenRect = {-safe.center() / s, (screen_ - safe.center()) / s};
        n.spansCanvas = true;
        n.rootOrder = root->order;
        n.clip = {0.0f, 0.0f, screen_.x, screen_.y};
        currentRootOrder_ = root->order;
        int index = static_cast<int>(nodes_.size());
        nodes_.push_back(n);
        Transform* t = go->transform();
        // The rectangle is passed by reference into nodes_, which can move in memory as children
        // are added. That holds up because LayoutTree copies it before it appends, and the element
        // is looked up again for each child.
        for (int i = 0; i < t->childCount(); ++i) LayoutTree(t->GetChild(i)->gameObject(), index, nodes_[index].rect);
    }
    // Draw order: roots, then panels by depth, then widgets by depth, then tree order.
    for (int i = 0; i < static_cast<int>(nodes_.size()); ++i) order_.push_back(i);
    // Before() ends on tree order, so a plain sort is stable (and, unlike stable_sort, allocates nothing).
    std::sort(order_.begin(), order_.end(), [this](int a, int b) { return Before(a, b); });
}

// Compares two nodes for drawing, the lower one first. The panelNode test keeps two panels of
// equal depth apart: if panels at nodes 3 and 9 share a depth, a widget of depth 50 in the first
// still draws below one of depth 0 in the second. The final index test makes the order total.
bool UISystem::Before(int a, int b) const {
    const Node& x = nodes_[a];
    const Node& y = nodes_[b];
    if (x.rootOrder != y.rootOrder) return x.rootOrder < y.rootOrder;
    if (x.panelDepth != y.panelDepth) return x.panelDepth < y.panelDepth;
    if (x.panelNode != y.panelNode) return x.panelNode < y.panelNode;
    if (x.depth != y.depth) return x.depth < y.depth;
    return a < b;
}

void UISystem::LayoutTree(GameObject* go, int parentIndex, const UIRect& parentArea) {
    // Dropping a node drops its whole subtree. activeSelf is enough here, since the recursion does
    // not get below an inactive parent.
    if (!go->IsAlive() || !go->activeSelf()) return;
    // A backdrop (a widget with nothing in it stretched over the whole canvas, directly or through
    // panels that span it too: a dimmer, a background) covers the whole screen, notch and rounded
    // corners included; everything else keeps to the safe area.
    UIRect parentRect = parentArea;
    bool spansCanvas = false;
    if (nodes_[parentIndex].spansCanvas) {
        const Transform* pt = go->transform();
        const UIWidget* sw = go->GetComponent<UIWidget>();
        // Any offset, scale or rotation would make the parent's rectangle wrong for this object's
        // children, so only an identity transform can pass the spanning on.
        bool plain = pt->localPosition() == glm::vec3(0.0f) && pt->localScale() == glm::vec3(1.0f) &&
                     pt->localRotation() == glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        spansCanvas = plain && (!sw || (sw->anchor == UIAnchor::Stretch && sw->width == 0.0f && sw->height == 0.0f &&
                                        sw->pivot == glm::vec2(0.5f)));
        // The widget must be childless: children would anchor to the widened rectangle and could
        // end up under the notch.
        if (spansCanvas && sw && pt->childCount() == 0) parentRect = nodes_[parentIndex].screenRect;
    }
    Node n;
    n.go = go;
    n.ref = go;
    n.parent = parentIndex;
    n.spansCanvas = spansCanvas;
    n.screenRect = nodes_[parentIndex].screenRect;
    {
        // This reference is valid only until the push_back further down, which may move the nodes.
        // The copied values are defaults that the widget and panel steps below override, so a
        // plain group hands on its ancestors' depth, panel and clip.
        const Node& p = nodes_[parentIndex];
        n.inheritedAlpha = p.alpha;
        n.rootOrder = p.rootOrder;
        n.panelDepth = p.panelDepth;
        n.panelNode = p.panelNode;
        n.depth = p.depth;
        n.clipped = p.clipped;
        n.clip = p.clip;
    }
    Transform* t = go->transform();
    glm::vec3 lp = t->localPosition();
    glm::vec3 ls = t->localScale();
    UIWidget* w = nullptr;
    UIPanel* panel = nullptr;
    UICollider* collider = nullptr;
    bool interactiveHit = false;
    // The first live component of each kind counts, whereas for taps a single willing interactive
    // component is enough. A disabled widget is still laid out, so its children keep their places;
    // Draw is what skips it.
    for (const auto& owned : go->components()) {
        Component* c = owned.get();
        if (!c->IsAlive()) continue;
        uint8_t kind = UIKindOf(c);
        if (!kind) continue;
        if ((kind & kIsWidget) && !w) w = static_cast<UIWidget*>(c);
        if ((kind & kIsPanel) && !panel) panel = static_cast<UIPanel*>(c);
        if ((kind & kIsCollider) && !collider) collider = static_cast<UICollider*>(c);
        if (kind & kIsInteractive) interactiveHit |= static_cast<UIInteractive*>(c)->IsHitTarget();
        if ((kind & kIsNavigation) && !n.nav) n.nav = static_cast<UIKeyNavigation*>(c);
    }
    glm::vec2 anchorPt(0.0f);
    if (w) {
        // Stretched axes take the parent's size (plus the widget's own width / height).
        glm::vec2 ps = parentRect.size();
        bool sx = w->anchor == UIAnchor::Stretch || w->anchor == UIAnchor::StretchHorizontal;
        bool sy = w->anchor == UIAnchor::Stretch || w->anchor == UIAnchor::StretchVertical;
        // On a stretched axis the widget's own size is added to the parent's, so a negative one
        // works as a margin: width -40 in a parent 800 wide gives 760, which leaves 20 on either
        // side.
        w->size_ = {sx ? ps.x + w->width : w->width, sy ? ps.y + w->height : w->height};
        anchorPt = AnchorPoint(parentRect, w->anchor);
        // The object's origin is the widget's pivot, so it is moved to keep the stretched
        // rectangle centred. With width 760 and pivot x 0 it goes 380 to the left of the parent's
        // centre, to the widget's left edge.
        if (sx) anchorPt.x = parentRect.center().x + (w->pivot.x - 0.5f) * w->size_.x;
        if (sy) anchorPt.y = parentRect.center().y + (w->pivot.y - 0.5f) * w->size_.y;
        // The other axis of a one-way stretch sits at the parent's edge the pivot names
        // (pivot y 1: the top edge), so a bar can hug any side.
        if (w->anchor == UIAnchor::StretchHorizontal) anchorPt.y = parentRect.min.y + w->pivot.y * ps.y;
        if (w->anchor == UIAnchor::StretchVertical) anchorPt.x = parentRect.min.x + w->pivot.x * ps.x;
        n.rect = w->localRect();
        n.widget = w;
        n.depth = w->depth;
    }
    // Read from the right: scale, then rotate, then move. The local position is therefore an
    // offset from the anchor point in the parent's units, untouched by the object's own scale or
    // rotation.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), glm::vec3(anchorPt, 0.0f) + lp) *
                      glm::mat4_cast(t->localRotation()) * glm::scale(glm::mat4(1.0f), ls);
    n.world = nodes_[parentIndex].world * local;
    if (!w) {
        // A plain group object measures from its parent's rectangle.
        glm::vec2 s(std::abs(ls.x) > 1e-6f ? ls.x : 1.0f, std::abs(ls.y) > 1e-6f ? ls.y : 1.0f);
        // For a parent from -400 to 400, a group at x 100 with scale 2 gets (-400 - 100) / 2 =
        // -250 to (400 - 100) / 2 = 150, which are the same edges in its own units. A scale near
        // zero counts as 1 to avoid the division.
        n.rect = {(parentRect.min - glm::vec2(lp)) / s, (parentRect.max - glm::vec2(lp)) / s};
        // A negative scale mirrors the group and turns the edges round; they are swapped so that
        // min stays below max.
        if (n.rect.min.x > n.rect.max.x) std::swap(n.rect.min.x, n.rect.max.x);
        if (n.rect.min.y > n.rect.max.y) std::swap(n.rect.min.y, n.rect.max.y);
    }
    float own = 1.0f;
    // The colour's alpha is part of what children inherit, so they fade along with a translucent
    // parent.
    if (w) own *= w->alpha * w->color.a;
    if (panel && panel->enabled()) {
        own *= panel->alpha;
        // A nested panel's depth replaces the outer one's and is not added to it, so an inner
        // panel with a lower depth draws below its parent's widgets.
        n.panelDepth = panel->depth;
        // This is the index the node is about to get, as it is pushed only after this step. Draw
        // compares the two to recognise the node that carries the panel itself.
        n.panelNode = static_cast<int>(nodes_.size());
        if (!w) n.depth = 0;
        if (panel->clipping) {
            UIRect cr{-panel->clipSize * 0.5f, panel->clipSize * 0.5f};
            if (!w) n.rect = cr;
            // All four corners are needed because the panel may be rotated. The clip is the
            // upright box around them, so for a rotated panel it is larger than the panel.
            glm::vec2 c0 = Apply(n.world, cr.min), c1 = Apply(n.world, cr.max);
            glm::vec2 c2 = Apply(n.world, {cr.min.x, cr.max.y}), c3 = Apply(n.world, {cr.max.x, cr.min.y});
            glm::vec2 lo = glm::min(glm::min(c0, c1), glm::min(c2, c3));
            glm::vec2 hi = glm::max(glm::max(c0, c1), glm::max(c2, c3));
            glm::vec4 clip{lo.x, lo.y, hi.x, hi.y};
            // Nested clips are intersected: an outer 0 to 400 and an inner 300 to 700 leave 300 to
            // 400. If they do not overlap, the low edge ends above the high one and InsideHit
            // rejects every point.
            if (n.clipped) {
                clip = {std::max(clip.x, n.clip.x), std::max(clip.y, n.clip.y), std::min(clip.z, n.clip.z),
                        std::min(clip.w, n.clip.w)};
            }
            n.clip = clip;
            n.clipped = true;
        }
    }
    n.alpha = n.inheritedAlpha * own;

    // Tap target: a UICollider decides alone; else any interactive component that wants taps.
    if (UICollider* col = collider) {
        n.hit = col->enabled();
        // A collider without a positive size on both axes uses the object's rectangle. A disabled
        // collider still decides, so it makes the object untappable even if it has a button.
        if (col->size.x > 0.0f && col->size.y > 0.0f) n.hitRect = {col->center - col->size * 0.5f, col->center + col->size * 0.5f};
        else n.hitRect = n.rect;
    } else {
        n.hit = interactiveHit;
        n.hitRect = n.rect;
    }

    int index = static_cast<int>(nodes_.size());
    // The parent is pushed before its children, so index order is tree order. Before, the Tab
    // navigation and the parent look-ups all build on this.
    nodes_.push_back(n);
    for (int i = 0; i < t->childCount(); ++i) {
        // Copied for each child, because the recursive call appends to nodes_ and may invalidate a
        // reference into it.
        UIRect r = nodes_[index].rect;
        LayoutTree(t->GetChild(i)->gameObject(), index, r);
    }
}

// Returns -1 for an object that was not laid out: one that is inactive, dead or outside an enabled
// UIRoot. Callers must test for it before indexing.
int UISystem::FindNode(const GameObject* go) const {
    for (int i = 0; i < static_cast<int>(nodes_.size()); ++i)
        if (nodes_[i].go == go) return i;
    return -1;
}

bool UISystem::Locate(GameObject* go, glm::vec2& screenPoint) {
    if (!go) return false;
    // Always lays out afresh, so that objects created or moved earlier in this frame are found
    // where they are now. For a tappable object the answer is the centre of its tap area, which a
    // collider may have shifted away from the drawn rectangle.
    UpdateLayout();
    int i = FindNode(go);
    if (i < 0) return false;
    const Node& n = nodes_[i];
    screenPoint = Apply(n.world, n.hit ? n.hitRect.center() : n.rect.center());
    return true;
}

bool UISystem::ScreenToLocal(GameObject* go, glm::vec2 screen, glm::vec2& local) {
    if (layoutFrame_ != Time::frameCount()) UpdateLayout();
    int i = FindNode(go);
    return i >= 0 && Invert(nodes_[i].world, screen, local);
}

// Collects the widgets at or below root and returns the box around them in the local units of
// space, going through screen coordinates. Groups without a widget are skipped, since their
// rectangle usually only repeats the parent's. If there is no widget the result is false and out
// is unchanged.
bool UISystem::Bounds(GameObject* root, GameObject* space, UIRect& out) {
    if (layoutFrame_ != Time::frameCount()) UpdateLayout();
    int si = FindNode(space);
    if (si < 0) return false;
    bool any = false;
    for (const Node& n : nodes_) {
        if (!n.widget) continue;
        // Descendant of `root` (or root itself)?
        bool under = false;
        for (const Transform* t = n.go->transform(); t; t = t->parent()) {
            if (t->gameObject() == root) { under = true; break; }
        }
        if (!under) continue;
        // Rotation between the two objects can put any corner outermost, so min and max alone
        // would not do.
        glm::vec2 corners[4] = {n.rect.min, n.rect.max, {n.rect.min.x, n.rect.max.y}, {n.rect.max.x, n.rect.min.y}};
        for (glm::vec2 c : corners) {
            glm::vec2 l;
            if (!Invert(nodes_[si].world, Apply(n.world, c), l)) continue;
            if (!any) { out.min = out.max = l; any = true; }
            else { out.min = glm::min(out.min, l); out.max = glm::max(out.max, l); }
        }
    }
    return any;
}

UIRect UISystem::SafeRect() const {
    SafeInsets in = Screen::safeArea();
    // With y up, the bottom inset raises min.y and the top inset lowers max.y.
    UIRect r{{static_cast<float>(in.left), static_cast<float>(in.bottom)},
             {screen_.x - static_cast<float>(in.right), screen_.y - static_cast<float>(in.top)}};
    // Insets that leave less than half the screen are a mistake: the whole screen is used then.
    if (r.size().x < screen_.x * 0.5f || r.size().y < screen_.y * 0.5f) r = {{0.0f, 0.0f}, screen_};
    return r;
}

// Gives the upright box around a widget in screen pixels, cut to the clip of its panels. It fails
// for groups without a widget and for widgets whose visible part is empty; in the latter case out
// has already been written.
bool UISystem::ScreenRect(GameObject* go, UIRect& out, float* pixelsPerUnit) {
    if (layoutFrame_ != Time::frameCount()) UpdateLayout();
    int i = FindNode(go);
    if (i < 0 || !nodes_[i].widget) return false;
    const Node& n = nodes_[i];
    glm::vec2 c[4] = {Apply(n.world, n.rect.min), Apply(n.world, n.rect.max), Apply(n.world, {n.rect.min.x, n.rect.max.y}),
                      Apply(n.world, {n.rect.max.x, n.rect.min.y})};
    out.min = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
    out.max = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
    if (n.clipped) {
        out.min = glm::max(out.min, glm::vec2(n.clip.x, n.clip.y));
        out.max = glm::min(out.max, glm::vec2(n.clip.z, n.clip.w));
        if (out.max.x <= out.min.x || out.max.y <= out.min.y) return false;  // scrolled out of its panel
    }
    // The length of the local y axis on screen: at a total scale of 2, one local unit is 2 pixels.
    // With uneven scaling it speaks for the vertical axis only.
    if (pixelsPerUnit) *pixelsPerUnit = glm::length(glm::vec2(n.world[1]));
    return true;
}

bool UISystem::InsideHit(const Node& n, glm::vec2 screen) const {
    // The clip is in screen pixels and the tap area in local units, hence the two separate tests.
    // Without this one, an item scrolled out of its view could still be tapped.
    if (n.clipped && (screen.x < n.clip.x || screen.y < n.clip.y || screen.x > n.clip.z || screen.y > n.clip.w)) return false;
    glm::vec2 l;
    return Invert(n.world, screen, l) && n.hitRect.Contains(l);
}

GameObject* UISystem::HitTest(glm::vec2 screen) {
    if (layoutFrame_ != Time::frameCount()) UpdateLayout();
    // Top-most first: the last in draw order wins.
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        const Node& n = nodes_[*it];
        // The handle is returned and not the raw pointer, because the object may have been
        // destroyed since this layout was made.
        if (n.hit && InsideHit(n, screen)) return n.ref.Get();
    }
    return nullptr;
}

// Shown means laid out, enabled and not faded out. Being covered by another widget or clipped away
// does not count against it.
bool UISystem::IsShown(GameObject* go) {
    if (layoutFrame_ != Time::frameCount()) UpdateLayout();
    int i = FindNode(go);
    return i >= 0 && nodes_[i].widget && nodes_[i].widget->enabled() && nodes_[i].alpha > 0.001f;
}

// ---- Pointer ----

UIPointer UISystem::PointerFor(GameObject* go, glm::vec2 screen, glm::vec2 delta) {
    UIPointer p;
    p.screen = screen;
    p.delta = delta;
    p.dragging = dragging_;
    // If the object is not in the layout or is squashed flat, the local point keeps its default
    // value.
    ScreenToLocal(go, screen, p.local);
    return p;
}

void UISystem::Dispatch(GameObject* go, int what, const UIPointer& p, bool pressed) {
    // Tells OnGUIPass that a handler may have changed the scene, so the layout is made again
    // before drawing.
    dispatched_ = true;
    // Handles: a handler may destroy the object or its other components at once.
    scratchRaw_.clear();
    go->GetComponents<UIInteractive>(scratchRaw_);
    scratch_.clear();
    for (UIInteractive* c : scratchRaw_) scratch_.push_back(Ref<UIInteractive>(c));
    for (size_t i = 0; i < scratch_.size(); ++i) {
        // Tested on each turn, since an earlier handler in this loop may have destroyed or
        // disabled this component.
        UIInteractive* c = scratch_[i].Get();
        if (!c || !c->enabled()) continue;
        switch (what) {
        case kPress: c->OnPointerPress(pressed, p); break;
        case kClick: c->OnPointerClick(p); break;
        case kDrag: c->OnPointerDrag(p); break;
        case kDragEnd: c->OnPointerDragEnd(p); break;
        // For hovering, the pressed argument carries whether the pointer came in or went out.
        case kHover: c->OnPointerHover(pressed); break;
        }
    }
}

void UISystem::ProcessPointer() {
    // Button-down and button-up hold for a whole frame, so a second run in it would press or
    // release twice.
    if (inputFrame_ == Time::frameCount()) return;
    inputFrame_ = Time::frameCount();
    const glm::vec2 pos = Input::mousePosition();
    const bool down = Input::GetMouseButtonDown(0);
    const bool held = Input::GetMouseButton(0);
    const bool up = Input::GetMouseButtonUp(0);

    // Ads over the screen take the pointer first.
    if (down) pointerBlocked_ = false;
    // Once an ad has taken a press, pointerBlocked_ keeps the pointer from the UI until the button
    // goes up, even if the ad stops claiming it. The rest of that press therefore does not reach a
    // widget that was underneath.
    if (UIAdOverlay::HandlePointer(down, up, pos, screen_) || pointerBlocked_) {
        // A press held when an ad covers the screen ends without a click (a held pedal lets go).
        if (pressed_) {
            clickCancelled_ = true;
            Release(lastPos_);
        }
        if (down) pointerBlocked_ = true;
        if (up) pointerBlocked_ = false;
        lastPos_ = pos;
        ProcessFingers(true);
        return;
    }

    // Hovering is followed only while the button is up, so it stays with the old object during a
    // press or drag.
    if (!held && !up && !Application::isHeadless()) {
        GameObject* h = HitTest(pos);
        GameObject* old = hovered_.Get();
        if (h != old) {
            if (old) Dispatch(old, kHover, UIPointer{}, false);
            hovered_ = h;
            if (h) Dispatch(h, kHover, UIPointer{}, true);
        }
    }

    // A press still held from an earlier frame that ends in the same frame as a new one begins
    // (scripted taps one after another) is released where it was, before the new press.
    const bool releaseFirst = down && up && pressed_;
    if (releaseFirst) Release(lastPos_);
    if (down) {
        Press(pos);
    } else if (held) {
        // The hit test runs only when the pointer has moved. Objects that take drags keep the
        // press outside their rectangle, so a slider can be dragged with the pointer above or
        // below it.
        if (GameObject* p = pressed_.Get(); p && pos != lastPos_ && LetsGoWhenLeft(p) && HitTest(pos) != p) {
            clickCancelled_ = true;  // slid off the button: it lets go, and no click follows
            Release(pos);
        } else if (p) {
            glm::vec2 delta = pos - lastPos_;
            // Moves within the threshold are sent as well, with dragging still false. With a
            // threshold of 10 and a press at x 100, a move to 106 sends 6, and one on to 112 sends
            // 12 with dragging set. A handler that adds up deltas should count only from the first
            // one with dragging set.
            if (!dragging_ && glm::length(pos - pressPos_) > dragThreshold) {
                dragging_ = true;
                scratchRaw_.clear();
                p->GetComponents<UIInteractive>(scratchRaw_);
                // One enabled component that objects is enough, and the click stays cancelled
                // until the next press.
                for (UIInteractive* c : scratchRaw_) clickCancelled_ |= c->enabled() && c->CancelsClickOnDrag();
                delta = pos - pressPos_;  // the whole way from the press, so nothing is lost
            }
            if (delta.x != 0.0f || delta.y != 0.0f) Dispatch(p, kDrag, PointerFor(p, pos, delta), false);
        }
    }
    // After releaseFirst, a button that is still held means that the up belonged to the old press
    // and the new one goes on. If it is not held, the new press also ended in this frame and is
    // released here.
    if (up && (!releaseFirst || !held)) Release(pos);
    // Set only now, because the drag and release steps above take their delta from the previous
    // position.
    lastPos_ = pos;
    ProcessFingers(false);
}

bool UISystem::LetsGoWhenLeft(GameObject* go) {
    scratchRaw_.clear();
    go->GetComponents<UIInteractive>(scratchRaw_);
    for (UIInteractive* c : scratchRaw_)
        if (c->enabled() && c->TakesDrags()) return false;
    return true;
}

// Gives every finger besides the pointer's own a separate press, drag and click, so several
// controls can be held at once. The seen flag starts false and is set for fingers still down;
// those left without it are dropped at the end.
void UISystem::ProcessFingers(bool blocked) {
    for (Finger& f : fingers_) f.seen = false;
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        if (t.pointer) continue;  // the pointer's finger went the pointer's way above
        // Matched by finger id, because a touch's place in the list may change from frame to
        // frame.
        auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == t.fingerId; });
        if (t.phase == TouchPhase::Began) {
            if (it != fingers_.end()) FingerRelease(*it, it->lastPos, false);  // its end was never seen
            else it = fingers_.insert(fingers_.end(), Finger{});
            *it = Finger{};
            it->id = t.fingerId;
            // A finger that lands while the screen is blocked is still recorded, but without a
            // target, so it presses nothing later on.
            if (!blocked) FingerPress(*it, t.position);
            it->seen = true;
            continue;
        }
        if (it == fingers_.end()) continue;
        Finger& f = *it;
        f.seen = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
        GameObject* p = f.pressed.Get();
        if (blocked || !p) {
            // An ad that appears during a finger's press ends it without a click.
            if (p) FingerRelease(f, t.position, false);
            f.lastPos = t.position;
            continue;
        }
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            FingerRelease(f, t.position, t.phase == TouchPhase::Ended);
            continue;
        }
        if (t.position == f.lastPos) continue;
        if (LetsGoWhenLeft(p) && HitTest(t.position) != p) {
            FingerRelease(f, t.position, false);
            continue;
        }
        glm::vec2 delta = t.position - f.lastPos;
        if (!f.dragging && glm::length(t.position - f.pressPos) > dragThreshold) {
            f.dragging = true;
            delta = t.position - f.pressPos;
            scratchRaw_.clear();
            p->GetComponents<UIInteractive>(scratchRaw_);
            for (UIInteractive* c : scratchRaw_) f.cancelled |= c->enabled() && c->CancelsClickOnDrag();
        }
        // Filled by hand because PointerFor reports the dragging state of the main pointer, not
        // this finger's.
        UIPointer ptr;
        ptr.screen = t.position;
        ptr.delta = delta;
        ptr.dragging = f.dragging;
        ScreenToLocal(p, t.position, ptr.local);
        Dispatch(p, kDrag, ptr, false);
        f.lastPos = t.position;
    }
    // A finger gone without an end (the window lost it) lets go without a click.
    for (Finger& f : fingers_)
        if (!f.seen && f.pressed) FingerRelease(f, f.lastPos, false);
    // Erasing waits until the releases are done, as it shifts the elements that the loops above
    // refer to.
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return !f.seen; }), fingers_.end());
}

// Does what Press does for the main pointer, but leaves the selection alone.
void UISystem::FingerPress(Finger& f, glm::vec2 pos) {
    f.pressPos = f.lastPos = pos;
    GameObject* target = HitTest(pos);
    f.pressed = target;
    if (!target) return;
    UIPointer ptr;
    ptr.screen = pos;
    ScreenToLocal(target, pos, ptr.local);
    Dispatch(target, kPress, ptr, true);
    if (GameObject* g = f.pressed.Get()) g->SendMessage(OnPressId(), true);
}

void UISystem::FingerRelease(Finger& f, glm::vec2 pos, bool click) {
    GameObject* p = f.pressed.Get();
    // Cleared before any handler runs, so this press cannot be released a second time. The order
    // that follows is fixed: press ended, drag ended, OnPress message, then the click.
    f.pressed = nullptr;
    if (!p) return;
    Ref<GameObject> keep(p);
    UIPointer ptr;
    ptr.screen = pos;
    ptr.delta = pos - f.lastPos;
    ptr.dragging = f.dragging;
    ScreenToLocal(p, pos, ptr.local);
    f.lastPos = pos;
    Dispatch(p, kPress, ptr, false);
    if (f.dragging && keep) Dispatch(p, kDragEnd, ptr, false);
    if (keep) p->SendMessage(OnPressId(), false);
    if (!keep || !click || f.cancelled) return;
    UpdateLayout();  // handlers may have changed the scene
    // A click needs the same object still on top at the release point. If a release handler opened
    // a pop-up over the button, no click follows.
    if (HitTest(pos) != p) return;
    Dispatch(p, kClick, ptr, false);
    if (keep) p->SendMessage(OnClickId(), SendMessageOptions::DontRequireReceiver);
}

void UISystem::Press(glm::vec2 pos) {
    GameObject* target = HitTest(pos);
    pressed_ = target;
    pressPos_ = lastPos_ = pos;
    dragging_ = false;
    clickCancelled_ = false;
    if (!target) return;
    // A press selects its target without a highlight; keys pressed later look for their own
    // starting point.
    selected_ = target;
    keyboardSelection_ = false;
    Dispatch(target, kPress, PointerFor(target, pos, {0.0f, 0.0f}), true);
    // Read again from pressed_, as the handler may have destroyed the target or unloaded the
    // scene, which empties the handle.
    if (GameObject* g = pressed_.Get()) g->SendMessage(OnPressId(), true);
}

void UISystem::Release(glm::vec2 pos) {
    GameObject* p = pressed_.Get();
    pressed_ = nullptr;
    bool wasDragging = dragging_;
    dragging_ = false;
    if (!p) return;
    Ref<GameObject> keep(p);
    UIPointer ptr = PointerFor(p, pos, pos - lastPos_);
    // dragging_ has been reset above, so PointerFor reports false here; handlers should still
    // learn that the press was a drag.
    ptr.dragging = wasDragging;
    Dispatch(p, kPress, ptr, false);
    if (wasDragging && keep) Dispatch(p, kDragEnd, ptr, false);
    if (keep) p->SendMessage(OnPressId(), false);
    if (!keep || clickCancelled_) return;
    UpdateLayout();  // handlers may have changed the scene
    if (HitTest(pos) != p) return;
    Dispatch(p, kClick, ptr, false);
    if (keep) p->SendMessage(OnClickId(), SendMessageOptions::DontRequireReceiver);
}

// ---- Drawing ----

void UISystem::Draw() {
    drawn_ = 0;
    if (!GuiFrame::InFrame()) return;
    ImDrawList* dl = GuiFrame::DrawList();
    if (!dl) return;
    const float H = screen_.y;
    for (int idx : order_) {
        Node& n = nodes_[idx];
        UIWidget* w = n.widget;
        // The layout may be older than the last handler, so an object destroyed since then is
        // skipped by its handle.
        if (!w || !w->enabled() || !n.ref) continue;
        // n.alpha would not do here, because it already holds the colour's alpha, which is kept
        // out of ctx.alpha.
        float alpha = n.inheritedAlpha * w->alpha;
        // inheritedAlpha covers only the ancestors, so a panel on the widget's own object has to
        // be multiplied in here.
        if (UIPanel* panel = n.panelNode == idx ? n.go->GetComponent<UIPanel>() : nullptr) alpha *= panel->alpha;
        if (alpha <= 0.001f || w->color.a * w->tint_.a <= 0.001f) continue;
        // local -> draw list (y down): origin o and linear part A.
        glm::vec2 o = Apply(n.world, {0.0f, 0.0f});
        float a00 = n.world[0][0], a01 = n.world[1][0], a10 = n.world[0][1], a11 = n.world[1][1];
        float det = a00 * a11 - a01 * a10;
        if (std::abs(det) < 1e-8f) continue;  // edge-on: nothing to see
        // The geometric mean of the two scales: 2 across and 8 up give 4. The widget is drawn at
        // 4, and the straightening step then multiplies by 0.5 and 2.
        float s = std::sqrt(std::abs(det));
        UIDrawContext ctx;
        ctx.drawList = dl;
        ctx.origin = {o.x, H - o.y};
        ctx.scale = s;
        ctx.alpha = alpha;
        // Flipping y exchanges the edges: the clip's highest y becomes the top of ImGui's
        // rectangle.
        if (n.clipped) dl->PushClipRect(ImVec2(n.clip.x, H - n.clip.w), ImVec2(n.clip.z, H - n.clip.y), true);
        // Remembers where this widget's vertices begin, so the transform below leaves those of
        // earlier widgets alone.
        int first = dl->VtxBuffer.Size;
        w->Draw(ctx);
        // Straighten: the widget drew axis-aligned at scale s; apply rotation and uneven scale.
        float c00 = a00 / s, c01 = -a01 / s, c10 = -a10 / s, c11 = a11 / s;
        if (std::abs(c00 - 1.0f) > 1e-4f || std::abs(c11 - 1.0f) > 1e-4f || std::abs(c01) > 1e-4f || std::abs(c10) > 1e-4f) {
            for (int v = first; v < dl->VtxBuffer.Size; ++v) {
                ImVec2& p = dl->VtxBuffer[v].pos;
                float dx = p.x - ctx.origin.x, dy = p.y - ctx.origin.y;
                p = ImVec2(ctx.origin.x + c00 * dx + c01 * dy, ctx.origin.y + c10 * dx + c11 * dy);
            }
        }
        if (n.clipped) dl->PopClipRect();
        ++drawn_;
    }
    // Order matters from here on: the highlight lies over all widgets, and the ad overlay is drawn
    // after it.
    DrawSelection(dl, H);
    UIAdOverlay::Draw(screen_);
    UINotice::Draw(screen_);
}

void UISystem::DrawSelection(ImDrawList* dl, float H) {
    if (!keyboardSelection_ || !highlightSelection) return;
    GameObject* sel = selected_.Get();
    if (!sel) return;
    int i = FindNode(sel);
    if (i < 0) return;
    const Node& n = nodes_[i];
    const UIRect& r = n.hit ? n.hitRect : n.rect;
    // The corners go round the rectangle in order; with min and max next to each other the outline
    // would cross itself.
    glm::vec2 c[4] = {Apply(n.world, r.min), Apply(n.world, {r.max.x, r.min.y}), Apply(n.world, r.max),
                      Apply(n.world, {r.min.x, r.max.y})};
    ImVec2 pts[4];
    for (int k = 0; k < 4; ++k) pts[k] = ImVec2(c[k].x, H - c[k].y);
    // The pulse moves between 0.2 and 1, an opacity of about 51 to 255, roughly once a second.
    // Unscaled time keeps it going while the game is paused.
    float pulse = 0.6f + 0.4f * std::sin(static_cast<float>(Time::unscaledTime()) * 6.0f);
    dl->AddPolyline(pts, 4, IM_COL32(255, 214, 64, static_cast<int>(255 * pulse)), ImDrawFlags_Closed, 3.0f);
}

void UISystem::OnGUIPass() {
    UpdateLayout();
    dispatched_ = false;
    // The pointer may already have been handled earlier in this frame, in which case only the keys
    // are left.
    if (inputFrame_ != Time::frameCount()) ProcessPointer();
    ProcessKeys();
    if (dispatched_) UpdateLayout();  // what the handlers changed shows in this frame
    Draw();
}

void UISystem::OnSceneUnload() {
    // Nodes hold raw pointers to objects, widgets and navigation components, so they must go with
    // the scene. Presses are forgotten without release events, and selected_ is left for OnReset
    // to clear.
    nodes_.clear();
    order_.clear();
    pressed_ = nullptr;
    hovered_ = nullptr;
    dragging_ = false;
    fingers_.clear();
}

void UISystem::OnReset() {
    OnSceneUnload();
    selected_ = nullptr;
    keyboardSelection_ = false;
    keysInUse_ = false;
    pointerBlocked_ = false;
    // No frame has the number -1, so layout and input run again even if the frame counter starts
    // over.
    layoutFrame_ = inputFrame_ = keyFrame_ = -1;
}

// ---- Keyboard and gamepad selection ----

namespace {
// The first four values index kNavDirection and the explicit targets in NavigationTarget, and
// everything from kNavNext on is treated as Tab. Keep this order when adding a value.
enum { kNavNone = -1, kNavUp, kNavDown, kNavLeft, kNavRight, kNavNext, kNavPrevious };
const glm::vec2 kNavDirection[4] = {{0.0f, 1.0f}, {0.0f, -1.0f}, {-1.0f, 0.0f}, {1.0f, 0.0f}};
// A target off the line of the key counts this many times its sideways distance.
constexpr float kSidewaysWeight = 2.0f;
// A slider without steps moves by this share of its range per key press.
constexpr float kSliderKeyStep = 0.1f;
}  // namespace

bool UISystem::Navigable(const Node& n) const {
    // n.hit makes a disabled button unreachable, and the handle guards against objects destroyed
    // since the layout.
    return n.nav && n.nav->enabled() && n.hit && n.alpha > 0.001f && n.ref;
}

bool UISystem::HasKeyboardSelection() const {
    // Asks the object itself and not the nodes, so the answer needs no layout and is also right
    // before the first one in a frame.
    if (!keyboardSelection_) return false;
    GameObject* sel = selected_.Get();
    if (!sel || !sel->activeInHierarchy()) return false;
    UIKeyNavigation* nav = sel->GetComponent<UIKeyNavigation>();
    if (!nav || !nav->enabled()) return false;
    // A disabled button is no selection: the screen's own keys apply.
    for (const auto& c : sel->components())
        if (UIKindOf(c.get()) & kIsInteractive)
            if (static_cast<UIInteractive*>(c.get())->IsHitTarget()) return true;
    return false;
}

// The nearest navigable node from `from` in a direction (same panel layer), or -1.
int UISystem::NavigationTarget(int from, int direction) const {
    const Node& f = nodes_[from];
    if (direction >= kNavNext) {
        // Tab: the next (or previous) navigable node of the layer in tree order, wrapping round.
        const int count = static_cast<int>(nodes_.size());
        const int step = direction == kNavNext ? 1 : -1;
        for (int k = 1; k < count; ++k) {
            // Adding count before the second modulo keeps the index positive: with 5 nodes, one
            // step back from 0 gives -1, then 4. The loop ends before it comes back to the
            // starting node.
            int i = ((from + step * k) % count + count) % count;
            const Node& n = nodes_[i];
            if (Navigable(n) && n.rootOrder == f.rootOrder && n.panelDepth == f.panelDepth) return i;
        }
        return -1;
    }
    UIKeyNavigation* nav = f.nav;
    const Ref<GameObject>* explicitTarget[4] = {&nav->onUp, &nav->onDown, &nav->onLeft, &nav->onRight};
    // A target set by hand wins and may lie in another layer. If it is unset or cannot be chosen
    // now, the search by position takes over.
    if (GameObject* t = explicitTarget[direction]->Get()) {
        int i = FindNode(t);
        if (i >= 0 && Navigable(nodes_[i])) return i;
    }
    const glm::vec2 dir = kNavDirection[direction];
    const glm::vec2 origin = Apply(f.world, f.hitRect.center());
    int best = -1;
    float bestScore = 0.0f;
    for (int i = 0; i < static_cast<int>(nodes_.size()); ++i) {
        const Node& n = nodes_[i];
        if (i == from || !Navigable(n) || n.rootOrder != f.rootOrder || n.panelDepth != f.panelDepth) continue;
        glm::vec2 d = Apply(n.world, n.hitRect.center()) - origin;
        float along = glm::dot(d, dir);
        // Targets must lie more than a pixel ahead, so neighbours in the same row are not found by
        // the up and down keys.
        if (along <= 1.0f) continue;
        float sideways = std::abs(d.x * dir.y - d.y * dir.x);
        // The lowest score wins. For the right key, a target at (100, 0) scores 100 and one at
        // (60, 30) scores 60 + 2 * 30 = 120, so the farther but straight one is taken.
        float score = along + kSidewaysWeight * sideways;
        if (best < 0 || score < bestScore) { best = i; bestScore = score; }
    }
    return best;
}

void UISystem::SelectForKeys(int node) {
    GameObject* go = nodes_[node].go;
    selected_ = go;
    keyboardSelection_ = true;
    // An entry of a centring scroll view glides to the middle, so the selection stays in sight.
    for (Transform* t = go->transform(); t && t->parent(); t = t->parent()) {
        // At this point t is the direct child of the centring object that holds the selection,
        // which is the item to centre. The search ends at the nearest such object, even a disabled
        // one.
        if (UICenterOnChild* centre = t->parent()->gameObject()->GetComponent<UICenterOnChild>()) {
            if (centre->enabled()) centre->CenterOn(t);
            break;
        }
    }
}

// A key press on the selection is a tap on it: press, release, click.
void UISystem::ClickForKeys(GameObject* go) {
    Ref<GameObject> keep(go);
    UIPointer p;
    Locate(go, p.screen);
    // The index is looked up here because Locate has just made a new layout, and any index from
    // before it is void.
    p.local = nodes_[FindNode(go)].hitRect.center();
    // Unlike a pointer release, the steps below do no hit test, so the click follows as long as
    // the object survives each one.
    Dispatch(go, kPress, p, true);
    if (keep) go->SendMessage(OnPressId(), true);
    if (keep) Dispatch(go, kPress, p, false);
    if (keep) go->SendMessage(OnPressId(), false);
    if (keep) Dispatch(go, kClick, p, false);
    if (keep) go->SendMessage(OnClickId(), SendMessageOptions::DontRequireReceiver);
}

void UISystem::ProcessKeys() {
    if (keyFrame_ == Time::frameCount()) return;
    keyFrame_ = Time::frameCount();
    int direction = kNavNone;
    if (Input::GetKeyDown(KeyCode::Up)) direction = kNavUp;
    else if (Input::GetKeyDown(KeyCode::Down)) direction = kNavDown;
    else if (Input::GetKeyDown(KeyCode::Left)) direction = kNavLeft;
    else if (Input::GetKeyDown(KeyCode::Right)) direction = kNavRight;
    else if (Input::GetKeyDown(KeyCode::Tab)) direction = Input::GetKey(KeyCode::LeftShift) ? kNavPrevious : kNavNext;
    const bool submit = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space);
    // A key pressed in the same frame as the mouse button turns the keys on again in the next
    // line, but the old selection stays gone.
    if (Input::GetMouseButtonDown(0)) keysInUse_ = keyboardSelection_ = false;  // the pointer took over
    if (direction != kNavNone || submit) keysInUse_ = true;
    if (!keysInUse_) return;

    // The top-most layer that has navigable objects: a pop-up keeps the keys to itself.
    int top = -1;
    for (int i = 0; i < static_cast<int>(nodes_.size()); ++i) {
        const Node& n = nodes_[i];
        if (!Navigable(n)) continue;
        // A layer is the pair of root order and panel depth, so it does not matter which of its
        // nodes is kept in top.
        if (top < 0 || n.rootOrder > nodes_[top].rootOrder ||
            (n.rootOrder == nodes_[top].rootOrder && n.panelDepth > nodes_[top].panelDepth))
            top = i;
    }
    if (top < 0) return;
    int current = keyboardSelection_ ? FindNode(selected_.Get()) : -1;
    // A selection left in a lower layer when a pop-up opens is dropped, so the keys start again
    // inside the pop-up.
    if (current >= 0 && (!Navigable(nodes_[current]) || nodes_[current].rootOrder != nodes_[top].rootOrder ||
                         nodes_[current].panelDepth != nodes_[top].panelDepth))
        current = -1;
    if (current < 0) {
        keyboardSelection_ = false;
        // The layer's marked first choice (even while it cannot be chosen) and its first target.
        const Node& layer = nodes_[top];
        int marked = -1, first = -1;
        for (int i = 0; i < static_cast<int>(nodes_.size()); ++i) {
            const Node& n = nodes_[i];
            if (!n.nav || !n.nav->enabled() || n.rootOrder != layer.rootOrder || n.panelDepth != layer.panelDepth) continue;
            if (marked < 0 && n.nav->startsSelected) marked = i;
            if (first < 0 && Navigable(n)) first = i;
        }
        // A new screen shown while the keys are in use selects its first choice by itself.
        if (marked >= 0 && Navigable(nodes_[marked]) && direction == kNavNone && !submit) {
            SelectForKeys(marked);
            return;
        }
        if (direction == kNavNone && !submit) return;
        // The arrows the first choice leaves to the screen (the garage's carousel) select nothing.
        if (marked >= 0) {
            // Tab and the submit keys are neither horizontal nor vertical, so the constraint does
            // not hold them back.
            const UINavigationConstraint c = nodes_[marked].nav->constraint;
            const bool horizontal = direction == kNavLeft || direction == kNavRight;
            const bool vertical = direction == kNavUp || direction == kNavDown;
            if ((horizontal && c == UINavigationConstraint::Vertical) || (vertical && c == UINavigationConstraint::Horizontal))
                return;
        }
        // Otherwise the key only shows where the selection is.
        int pick = marked >= 0 && Navigable(nodes_[marked]) ? marked : first;
        // Return and Space also only select at this point; it takes a second press to click.
        if (pick >= 0) SelectForKeys(pick);
        return;
    }
    GameObject* sel = nodes_[current].go;
    if (submit) {
        ClickForKeys(sel);
        return;
    }
    if (direction == kNavNone) return;
    const UINavigationConstraint constraint = nodes_[current].nav->constraint;
    const bool horizontal = direction == kNavLeft || direction == kNavRight;
    const bool vertical = direction == kNavUp || direction == kNavDown;
    if ((horizontal && constraint == UINavigationConstraint::Vertical) ||
        (vertical && constraint == UINavigationConstraint::Horizontal))
        return;
    // Left and right move a selected slider's value.
    if (UISlider* slider = sel->GetComponent<UISlider>(); slider && slider->interactable && horizontal) {
        // Five steps are 1 / (5 - 1) = 0.25 apart, so each key press moves by exactly one.
        // SetValue clamps at the ends of the range.
        float step = slider->numberOfSteps >= 2 ? 1.0f / static_cast<float>(slider->numberOfSteps - 1) : kSliderKeyStep;
        slider->SetValue(slider->value() + (direction == kNavRight ? step : -step));
        // A key press has no release, so each one counts as a finished drag. dispatched_ is set by
        // hand below because Dispatch is not involved.
        slider->onDragFinished.Invoke();
        dispatched_ = true;
        return;
    }
    int next = NavigationTarget(current, direction);
    // With nothing to go to in that direction, the selection stays where it is.
    if (next >= 0) SelectForKeys(next);
}
