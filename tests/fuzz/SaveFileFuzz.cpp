// The save file: any bytes either load or are refused with a message; what loads is within its
// ranges and writes back to bytes that load to the same profile.
#include <cstdlib>

#include "data/GameData.h"
#include "fuzz/FuzzSupport.h"
#include "platform/engine/GameObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Prepare();
    static GameData* profile = [] {
        GameObject* go = GameObject::Create("GameData");
        return go->AddComponent<GameData>();
    }();
    profile->InitGameData();
    std::string error;
    if (!profile->ApplySaveFile(std::string_view(reinterpret_cast<const char*>(data), size), error)) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    const std::string written = profile->SerializeProfile();
    profile->InitGameData();
    if (!profile->ApplySaveFile(written, error) || profile->SerializeProfile() != written) std::abort();
    return 0;
}
