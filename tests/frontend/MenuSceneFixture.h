// The real menu scene, loaded headless on a fresh data directory, with helpers to reach its
// controller and profile and to read the save file.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "data/GameData.h"
#include "frontend/GameMain.h"
#include "frontend/GameNavigation.h"
#include "gui/UiTestSupport.h"

class MenuSceneFixture : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameNavigation::SetCurrentState(GAME_STATE::NONE);
        GameNavigation::SetCurrentState(GAME_STATE::NONE);
    }
    /// Loads scene 0 and runs its first frames.
    void OpenMenu() {
        std::string error;
        ASSERT_TRUE(Engine::Get().LoadSceneNow(0, error)) << error;
        Step(2);
        main = GameObject::FindWithTag("GameMain")->GetComponent<GameMain>();
        data = GameObject::FindWithTag("GameData")->GetComponent<GameData>();
        ASSERT_TRUE(main && data);
    }
    void Click(GAME_EVENT e, int frames = 1) {
        main->OnClick(e);
        Step(frames);
    }
    /// The bytes of the save file as they are on disk now.
    std::string SaveFile() const {
        std::ifstream in(GameData::SaveFilePath(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool Active(const std::string& path) const {
        GameObject* go = GameObject::Find(path);
        return go && go->activeInHierarchy();
    }
    std::string Text(const std::string& path) const;

    GameMain* main = nullptr;
    GameData* data = nullptr;
};

#include "platform/gui/UILabel.h"

inline std::string MenuSceneFixture::Text(const std::string& path) const {
    GameObject* go = GameObject::Find(path);
    UILabel* label = go ? go->GetComponent<UILabel>() : nullptr;
    return label ? label->text : "<no label " + path + ">";
}
