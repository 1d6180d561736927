/*
 * Loads a template by path and puts a copy into the scene, for numbered missions and for free play
 * alike. Both go through Place, which reports failure as null plus a text in error.
 */
#include "driving/SceneMission.h"

#include "core/Format.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneFile.h"
#include "world/FreeplayManager.h"

std::string SceneMission::MissionPath(int index) { return Format("Prefabs/Missions/Mission_{0:00#}", index); }

GameObject* SceneMission::Place(const std::string& path, std::string& error) {
    const Prefab* prefab = Resources::LoadPrefab(path, error);
    if (!prefab) return nullptr;
    GameObject* copy = prefab->Instantiate(nullptr, error);
    if (!copy) {
        error = "cannot place '" + path + "': " + error;
        return nullptr;
    }
    return copy;
}

GameObject* SceneMission::LoadMission(int index, std::string& error) { return Place(MissionPath(index), error); }

FreeplayManager* SceneMission::LoadFreePlay(std::string& error) {
    GameObject* copy = Place(FreeplayPath, error);
    if (!copy) return nullptr;
    FreeplayManager* manager = copy->GetComponentInChildren<FreeplayManager>(true);
    if (!manager) {
        // The copy is already in the scene here, so it is destroyed before null is returned;
        // otherwise a failed load would leave its content behind.
        error = std::string("'") + FreeplayPath + "' has no FreeplayManager";
        DestroyImmediate(copy);
    }
    return manager;
}
