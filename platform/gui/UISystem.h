// The UI toolkit's frame work, as an engine module: in the GUI pass it lays out every UI tree
// (objects under a UIRoot), routes the pointer to the top-most tap target (press, drag, release,
// click; "OnPress"(bool) and "OnClick" by name), draws the widgets in depth order with ImGui draw
// lists, and draws the ad service's banner and full-screen ads over everything. It also holds the
// keyboard selection and the UI sound volume, and tells the automation runner where objects are.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Engine.h"
#include "platform/gui/UIInteractive.h"
#include "platform/gui/UIWidget.h"

class UIPanel;
class UIKeyNavigation;
struct ImDrawList;

class UISystem : public EngineModule {
public:
    /// The one UI system; joins the engine's frame on first use.
    static UISystem& Get();

    // ---- Keyboard selection ----
    GameObject* selectedObject() const { return selected_.Get(); }
    /// Selects an object for keyboard use (highlighted while visible); null clears it.
    void SetSelectedObject(GameObject* go);
    bool selectionFromKeyboard() const { return keyboardSelection_; }
    /// A selection made with the keys is on screen: Return and Space go to it in this frame's
    /// GUI pass (screens that give Return a meaning of their own leave it alone then).
    bool HasKeyboardSelection() const;
    /// Moves the keyboard selection with this frame's arrow and Tab keys and clicks it with
    /// Return or Space, among the objects with a UIKeyNavigation (once per frame).
    void ProcessKeys();
    /// Draw a pulsing frame around a selection made for the keyboard.
    bool highlightSelection = true;

    // ---- Sound ----
    /// Volume of UI sounds 0..1 (button clicks).
    static float soundVolume();
    static void SetSoundVolume(float volume);
    /// Plays a UI clip at the UI volume (through the installed player, else a 2D audio source).
    static void PlaySound(const std::string& clip);
    /// Installed by the audio layer: plays `clip` once at `volume`.
    static void SetSoundPlayer(std::function<void(const std::string& clip, float volume)> player);

    // ---- Pointer ----
    GameObject* pressedObject() const { return pressed_.Get(); }
    GameObject* hoveredObject() const { return hovered_.Get(); }
    /// Screen pixels the pointer must move before a press becomes a drag.
    float dragThreshold = 12.0f;

    // ---- Layout queries (the layout of the current frame, made on demand) ----
    /// Lays out every UI tree now.
    void UpdateLayout();
    /// Screen point (pixels, origin bottom-left) of the centre of an object's rectangle; false
    /// when the object is not part of a shown UI tree.
    bool Locate(GameObject* go, glm::vec2& screenPoint);
    /// A screen point in an object's local units; false when the object is not laid out.
    bool ScreenToLocal(GameObject* go, glm::vec2 screen, glm::vec2& local);
    /// The rectangle covering the widgets of `root` and its descendants, in `space`'s local units.
    bool Bounds(GameObject* root, GameObject* space, UIRect& out);
    /// The top-most tap target under a screen point, or null.
    GameObject* HitTest(glm::vec2 screen);
    /// Whether a widget of this object was drawn (or would be) in the current layout.
    bool IsShown(GameObject* go);
    /// Screen rectangle (pixels, origin bottom-left) of an object's widget as laid out, cut to
    /// the clipping panels around it, and the pixels one of its units covers; false when it has
    /// no widget in the layout or is scrolled out of its panel entirely.
    bool ScreenRect(GameObject* go, UIRect& out, float* pixelsPerUnit = nullptr);
    /// The part of the screen the UI lays out in: the screen less the safe-area insets.
    UIRect SafeRect() const;
    /// Widgets drawn by the last Draw.
    int drawnWidgets() const { return drawn_; }
    /// Screen size the layout uses (the GUI frame's display size).
    glm::vec2 screenSize() const;

    /// Routes this frame's pointer and touch input (once per frame; the GUI pass may run more
    /// often): the pointer (mouse or first finger) and each further finger press, drag and
    /// release on their own; a finger that slides off a button lets go of it without a click.
    void ProcessPointer();
    /// Draws the widgets into the GUI frame's draw list (nothing when no GUI frame is open).
    void Draw();

    // EngineModule
    void OnGUIPass() override;
    void OnSceneUnload() override;
    void OnReset() override;

private:
    UISystem();
    struct Node {
        GameObject* go = nullptr;
        Ref<GameObject> ref;
        int parent = -1;
        glm::mat4 world{1.0f};   // local units -> screen pixels, y up
        UIRect rect;
        UIRect screenRect;       // the whole screen in the root's units (a root's rect is the safe area)
        bool spansCanvas = false;  // covers the root's canvas exactly (the root, full-size panels)
        float inheritedAlpha = 1.0f, alpha = 1.0f;
        UIWidget* widget = nullptr;
        int32_t rootOrder = 0, panelDepth = 0, depth = 0;
        int panelNode = -1;
        bool clipped = false;
        glm::vec4 clip{0.0f};    // minx, miny, maxx, maxy in screen pixels (y up)
        bool hit = false;
        UIRect hitRect;
        UIKeyNavigation* nav = nullptr;
    };
    void LayoutTree(GameObject* go, int parent, const UIRect& parentRect);
    int FindNode(const GameObject* go) const;
    bool Before(int a, int b) const;  // draw order
    bool InsideHit(const Node& n, glm::vec2 screen) const;
    void Dispatch(GameObject* go, int what, const UIPointer& p, bool pressed);
    void Press(glm::vec2 pos);
    void Release(glm::vec2 pos);
    UIPointer PointerFor(GameObject* go, glm::vec2 screen, glm::vec2 delta);
    void DrawSelection(ImDrawList* dl, float screenH);
    bool Navigable(const Node& n) const;
    int NavigationTarget(int from, int direction) const;
    void SelectForKeys(int node);
    void ClickForKeys(GameObject* go);

    std::vector<Node> nodes_;
    std::vector<int> order_;
    std::vector<Ref<UIInteractive>> scratch_;
    std::vector<UIInteractive*> scratchRaw_;
    int64_t layoutFrame_ = -1;
    int64_t inputFrame_ = -1;
    glm::vec2 screen_{1280.0f, 720.0f};
    int32_t currentRootOrder_ = 0;

    Ref<GameObject> pressed_, hovered_, selected_;
    bool keyboardSelection_ = false;
    bool keysInUse_ = false;       // the last input was a navigation key, not the pointer
    int64_t keyFrame_ = -1;
    glm::vec2 pressPos_{0.0f}, lastPos_{0.0f};
    bool dragging_ = false, clickCancelled_ = false;
    /// A finger other than the pointer's, holding what it pressed (several thumbs at once:
    /// gas held with one while the other steers).
    struct Finger {
        int id = 0;
        Ref<GameObject> pressed;
        glm::vec2 pressPos{0.0f}, lastPos{0.0f};
        bool dragging = false, cancelled = false;
        bool seen = false;  // in this frame's touches
    };
    std::vector<Finger> fingers_;
    void ProcessFingers(bool blocked);
    void FingerPress(Finger& f, glm::vec2 pos);
    void FingerRelease(Finger& f, glm::vec2 pos, bool click);
    /// Whether the press of `go` ends when the pointer leaves it.
    bool LetsGoWhenLeft(GameObject* go);
    bool pointerBlocked_ = false;  // this press began on an ad
    bool dispatched_ = false;      // pointer handlers ran this frame
    int drawn_ = 0;
};
