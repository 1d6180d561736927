// Scene and prefab files: any text builds its objects or is refused with a message naming the
// file, and a refused file leaves nothing behind.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Prepare();
    std::string error;
    auto prefab = Prefab::LoadString(fuzz::Text(data, size), "fuzz.xml", error);
    if (!prefab) {
        if (error.rfind("fuzz.xml", 0) != 0) std::abort();
        return 0;
    }
    // A scene without objects builds nothing and is no error; a refused one leaves nothing behind.
    GameObject* built = prefab->Instantiate(nullptr, error);
    if (!built && !error.empty() && !Engine::Get().roots().empty()) std::abort();
    Engine::Get().RunFrame(1.0f / 60.0f);  // the built objects wake, start and run one frame
    Engine::Get().Reset();
    return 0;
}
