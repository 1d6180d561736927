// A headless engine with what garbage needs around it: the profile with the shipped catalogue and
// a sweeper being driven, a probe standing in for the driving scene's controller, and a brush
// (a kinematic trigger) that the tests move over the garbage.
#pragma once

#include <string>
#include <vector>

#include "core/GameModeState.h"
#include "data/GameData.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "support/EngineFixture.h"
#include "world/CleaningHost.h"
#include "world/GarbageBehaviour.h"
#include "world/GarbagePile.h"

/// Records what the cleaning world reports, in order; passes cleaned free-play items to their
/// pile as the driving scene's controller does.
class HostProbe : public CleaningHost {
public:
    std::vector<std::string> calls;
    std::vector<GarbageBehaviour*> cleared;
    std::vector<GarbagePile*> pilesCleared;

    int Count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : calls) n += c == call;
        return n;
    }
    void OnGarbageCollected() override { calls.push_back("OnGarbageCollected"); }
    void FlashCleanButton() override { calls.push_back("FlashCleanButton"); }
    void DisplayAdvancedGarbageMessage() override { calls.push_back("DisplayAdvancedGarbageMessage"); }
    void GarbageCleared(GarbageBehaviour* garbage) override {
        calls.push_back("GarbageCleared");
        cleared.push_back(garbage);
        if (GameModeState::Active == GameMode::Freeplay)
            if (GarbagePile* pile = garbage->Pile()) pile->OnGarbageCleaned(garbage);
    }
    void OnGarbagePileCleared(GarbagePile* pile) override {
        calls.push_back("OnGarbagePileCleared");
        pilesCleared.push_back(pile);
    }
};

class CleaningWorldFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameModeState::Active = GameMode::Mission;
        CleaningHost::SetInstance(&host);
        GameObject* dataObject = Make("GameData");
        dataObject->SetTag("GameData");
        gameData = dataObject->AddComponent<GameData>();
        ASSERT_TRUE(gameData->catalogueLoaded());
        DriveSweeper(0);  // the Mini, level 1
        GameObject* brushObject = Make("Brush");
        brushObject->SetTag("SweeperBrushOff");
        brushObject->transform()->SetPosition(glm::vec3(0.0f, 0.0f, -50.0f));
        brushBody = brushObject->AddComponent<Rigidbody>();
        brushBody->SetIsKinematic(true);
        brush = brushObject->AddComponent<SphereCollider>();
        brush->SetIsTrigger(true);
        brush->SetRadius(0.5f);
    }
    void TearDown() override {
        CleaningHost::SetInstance(nullptr);
        GameModeState::Active = GameMode::Mission;
        EngineFixture::TearDown();
    }

    /// Starts a drive with the catalogue's sweeper in `slot`.
    void DriveSweeper(int slot) {
        gameData->SelectedSweeperIndex = slot;
        gameData->curSweeperIngameData = std::make_shared<InGameSweeper>(gameData->GameSweeperSettings[slot]);
    }
    void SetBrush(bool on) { brush->gameObject()->SetTag(on ? "SweeperBrushOn" : "SweeperBrushOff"); }
    /// Puts the brush over a world point (far away moves it off everything).
    void MoveBrush(const glm::vec3& p) { brush->transform()->SetPosition(p); }

    /// A garbage item of `kind` at `position` (under `parent` when given).
    static std::string GarbageXml(const std::string& name, const std::string& kind, const glm::vec3& position,
                                  const std::string& material = "color=\"0.3 0.5 0.2 1\" transparent=\"true\"") {
        return "<GameObject name=\"" + name + "\" tag=\"Mission_Garbage\">"
               "<Transform position=\"" + std::to_string(position.x) + " " + std::to_string(position.y) + " " +
               std::to_string(position.z) + "\"/>"
               "<GarbageBehaviour GarbageType=\"" + kind + "\" GarbageObject=\"Visual\" GarbageAudioSource=\".\"/>"
               "<BoxCollider isTrigger=\"true\" size=\"1 0.6 1\"/><AudioSource clip=\"pickup\"/>"
               "<GameObject name=\"Visual\"><MeshRenderer mesh=\"Box\" size=\"0.8 0.5 0.8\"><material " + material +
               "/></MeshRenderer></GameObject></GameObject>";
    }
    GarbageBehaviour* MakeGarbage(const std::string& kind, const glm::vec3& position = glm::vec3(0.0f)) {
        GameObject* go = Build("<Prefab>" + GarbageXml("Garbage", kind, position) + "</Prefab>");
        return go ? go->GetComponent<GarbageBehaviour>() : nullptr;
    }

    HostProbe host;
    GameData* gameData = nullptr;
    Rigidbody* brushBody = nullptr;
    SphereCollider* brush = nullptr;
};
