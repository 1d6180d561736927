// Every panel of every scene the game ships, at the screen shapes of phones and tablets: no
// widget leaves the screen or its safe area, no two buttons of a panel overlap, text stays
// legible. Panels are found, not listed: a UI root's children and every object with a UIPanel,
// so panels added to the scenes later are checked too.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "platform/gui/UIInteractive.h"
#include "platform/gui/UILabel.h"
#include "platform/gui/UIPanel.h"
#include "platform/gui/UIRoot.h"
#include "platform/gui/UISystem.h"
#include "support/EngineFixture.h"

namespace {

struct Shape {
    const char* name;
    int width, height;
    SafeInsets safe;
};

const Shape kShapes[] = {
    {"1280x720", 1280, 720, {}},
    {"1920x1080", 1920, 1080, {}},
    {"2400x1080 phone", 2400, 1080, {}},
    {"2340x1080 with a notch", 2340, 1080, {110, 0, 40, 30}},  // notch left, round corners, gesture bar
    {"2048x1536 tablet", 2048, 1536, {}},
    {"800x480", 800, 480, {}},
};

constexpr float kMinTextPixels = 10.0f;  // smaller type cannot be read at arm's length
constexpr float kSlack = 1.0f;           // pixels of rounding allowed at an edge

std::string PathOf(GameObject* go) {
    std::string path;
    for (Transform* t = go->transform(); t; t = t->parent()) path = "/" + t->gameObject()->name() + path;
    return path;
}

std::string Describe(const UIRect& r) {
    std::ostringstream s;
    s << "[" << r.min.x << "," << r.min.y << " .. " << r.max.x << "," << r.max.y << "]";
    return s.str();
}

bool Inside(const UIRect& r, const UIRect& outer) {
    return r.min.x >= outer.min.x - kSlack && r.min.y >= outer.min.y - kSlack && r.max.x <= outer.max.x + kSlack &&
           r.max.y <= outer.max.y + kSlack;
}

bool Overlap(const UIRect& a, const UIRect& b) {
    float w = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
    float h = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
    return w > kSlack && h > kSlack;
}

bool IsAncestor(GameObject* a, GameObject* b) {
    for (Transform* t = b->transform()->parent(); t; t = t->parent())
        if (t->gameObject() == a) return true;
    return false;
}

// The panel a widget belongs to: its nearest ancestor (or itself) with a UIPanel.
GameObject* OwningPanel(GameObject* go) {
    for (Transform* t = go->transform(); t; t = t->parent())
        if (t->gameObject()->GetComponent<UIPanel>()) return t->gameObject();
    return nullptr;
}

void Collect(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (int i = 0; i < go->transform()->childCount(); ++i) Collect(go->transform()->GetChild(i)->gameObject(), out);
}

class ScreenShapeTest : public EngineFixture {
protected:
    // Shows `panel` (and what holds it) as the game would, lays the UI out and checks it.
    void CheckPanel(GameObject* panel, const Shape& shape, const std::string& where) {
        std::vector<std::pair<GameObject*, bool>> restore;
        for (Transform* t = panel->transform(); t; t = t->parent()) {
            restore.emplace_back(t->gameObject(), t->gameObject()->activeSelf());
            t->gameObject()->SetActive(true);
        }
        UISystem& ui = UISystem::Get();
        ui.UpdateLayout();
        const UIRect screen{{0.0f, 0.0f}, {static_cast<float>(shape.width), static_cast<float>(shape.height)}};
        const UIRect safe = ui.SafeRect();
        std::vector<GameObject*> objects;
        Collect(panel, objects);
        std::vector<std::pair<GameObject*, UIRect>> buttons;
        for (GameObject* go : objects) {
            UIRect r;
            float unit = 1.0f;
            if (!go->activeInHierarchy() || !ui.IsShown(go) || !ui.ScreenRect(go, r, &unit)) continue;
            std::string what = where + ", panel " + PathOf(panel) + ": " + PathOf(go) + " " + Describe(r);
            // A backdrop covering the whole safe area may run under the notch and off the edges.
            bool backdrop = r.min.x <= safe.min.x && r.min.y <= safe.min.y && r.max.x >= safe.max.x && r.max.y >= safe.max.y;
            if (!backdrop) {
                EXPECT_TRUE(Inside(r, screen)) << what << " leaves the screen";
                EXPECT_TRUE(Inside(r, safe)) << what << " leaves the safe area " << Describe(safe);
            }
            if (UILabel* label = go->GetComponent<UILabel>(); label && !label->plainText().empty()) {
                EXPECT_GE(label->fontSize * unit, kMinTextPixels) << what << ": text of " << label->fontSize * unit << " px";
            }
            if (go->GetComponent<UIInteractive>()) buttons.emplace_back(go, r);
        }
        for (size_t i = 0; i < buttons.size(); ++i)
            for (size_t j = i + 1; j < buttons.size(); ++j) {
                GameObject* a = buttons[i].first;
                GameObject* b = buttons[j].first;
                if (OwningPanel(a) != OwningPanel(b) || IsAncestor(a, b) || IsAncestor(b, a)) continue;
                EXPECT_FALSE(Overlap(buttons[i].second, buttons[j].second))
                    << where << ": buttons " << PathOf(a) << " " << Describe(buttons[i].second) << " and " << PathOf(b) << " "
                    << Describe(buttons[j].second) << " overlap";
            }
        for (auto it = restore.rbegin(); it != restore.rend(); ++it) it->first->SetActive(it->second);
    }
};

}  // namespace

TEST_F(ScreenShapeTest, EveryPanelOfEverySceneFitsEveryScreen) {
    std::vector<std::string> scenes;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VARDELLO_SOURCE_CONTENT) + "/scenes"))
        if (entry.path().extension() == ".xml") scenes.push_back(entry.path().string());
    std::sort(scenes.begin(), scenes.end());
    ASSERT_FALSE(scenes.empty());
    int panelsChecked = 0;
    for (const std::string& scene : scenes) {
        for (const Shape& shape : kShapes) {
            Screen::SetSize(shape.width, shape.height);
            Screen::SetSafeArea(shape.safe);
            std::string error;
            ASSERT_TRUE(Engine::Get().LoadSceneFileNow(scene, error)) << error;
            Step(2);  // the GUI frame takes the new screen size
            std::vector<GameObject*> panels;
            for (GameObject* root : Engine::Get().roots()) {
                if (!root->GetComponent<UIRoot>()) continue;
                std::vector<GameObject*> tree;
                Collect(root, tree);
                for (GameObject* go : tree)
                    if (go->transform()->parent() == root->transform() || go->GetComponent<UIPanel>()) panels.push_back(go);
            }
            std::string where = std::filesystem::path(scene).filename().string() + " at " + shape.name;
            for (GameObject* panel : panels) CheckPanel(panel, shape, where);
            panelsChecked += static_cast<int>(panels.size());
        }
    }
    EXPECT_GT(panelsChecked, 0) << "no scene has a UI to check";
    Screen::SetSafeArea({});
}

TEST_F(ScreenShapeTest, TheUiKeepsClearOfTheSafeAreaInsets) {
    // A bar pinned to the left edge and one to the top right corner move in by the insets.
    Screen::SetSize(2340, 1080);
    Screen::SetSafeArea({110, 0, 40, 30});
    Build(R"(<Prefab><GameObject name="UI"><UIRoot virtualWidth="1280" virtualHeight="720"/>
      <GameObject name="Left"><UISprite anchor="Left" pivot="0 0.5" width="100" height="100"/></GameObject>
      <GameObject name="TopRight"><UISprite anchor="TopRight" pivot="1 1" width="100" height="100"/></GameObject>
      <GameObject name="Bottom"><UISprite anchor="Bottom" pivot="0.5 0" width="100" height="100"/></GameObject>
      <GameObject name="Dim"><UISprite anchor="Stretch" width="0" height="0"/></GameObject>
      <GameObject name="Panel"><UISprite anchor="Stretch" width="0" height="0"/>
        <GameObject name="Corner"><UISprite anchor="TopLeft" pivot="0 1" width="50" height="50"/></GameObject>
      </GameObject>
    </GameObject></Prefab>)");
    Step(2);
    UISystem& ui = UISystem::Get();
    UIRect left, topRight, bottom;
    ASSERT_TRUE(ui.ScreenRect(GameObject::Find("/UI/Left"), left));
    ASSERT_TRUE(ui.ScreenRect(GameObject::Find("/UI/TopRight"), topRight));
    ASSERT_TRUE(ui.ScreenRect(GameObject::Find("/UI/Bottom"), bottom));
    EXPECT_NEAR(left.min.x, 110.0f, 0.5f);
    EXPECT_NEAR(topRight.max.x, 2340.0f - 40.0f, 0.5f);
    EXPECT_NEAR(topRight.max.y, 1080.0f, 0.5f);
    EXPECT_NEAR(bottom.min.y, 30.0f, 0.5f);
    // The canvas keeps its virtual height in the safe area: 1050 pixels for 720 units.
    EXPECT_NEAR(left.max.y - left.min.y, 100.0f * 1050.0f / 720.0f, 0.5f);
    // A backdrop stretched over the root runs under the notch to the screen's edges; a panel
    // stretched over it keeps what it holds in the safe area.
    UIRect dim, corner;
    ASSERT_TRUE(ui.ScreenRect(GameObject::Find("/UI/Dim"), dim));
    ASSERT_TRUE(ui.ScreenRect(GameObject::Find("/UI/Panel/Corner"), corner));
    EXPECT_NEAR(dim.min.x, 0.0f, 0.5f);
    EXPECT_NEAR(dim.min.y, 0.0f, 0.5f);
    EXPECT_NEAR(dim.max.x, 2340.0f, 0.5f);
    EXPECT_NEAR(dim.max.y, 1080.0f, 0.5f);
    EXPECT_NEAR(corner.min.x, 110.0f, 0.5f);
    EXPECT_NEAR(corner.max.y, 1080.0f, 0.5f);
    Screen::SetSafeArea({});
}
