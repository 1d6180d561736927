// The catalogue "raw/GameSettings": any text either loads or stops the start with a message.
#include <cstdlib>
#include <filesystem>

#include "data/GarbageData.h"
#include "data/MissionData.h"
#include "data/SweeperSettings.h"
#include "fuzz/FuzzSupport.h"
#include "platform/engine/Application.h"
#include "platform/engine/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Prepare();
    static const std::string root = [] {
        std::string dir = fuzz::DataDir() + "/content";
        std::filesystem::create_directories(dir + "/raw");
        Resources::SetContentRoot(dir);
        return dir;
    }();
    fuzz::WriteFile(root + "/raw/GameSettings.xml", fuzz::Text(data, size));
    SweeperSettings sweepers;
    MissionData missions;
    GarbageData garbage;
    const bool loaded = sweepers.LoadDefaultSweeperSettings() && missions.LoadMissionSettings() && garbage.LoadGarbageSettings();
    if (!loaded && Application::failure().empty()) std::abort();  // a refusal always says why
    return 0;
}
