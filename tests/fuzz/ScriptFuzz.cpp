// Automation scripts: any text loads or is refused; a loaded script runs a few frames of an empty
// game without crashing, whatever its commands.
#include <cstdlib>
#include <sstream>

#include "app/AutomationRunner.h"
#include "fuzz/FuzzSupport.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Prepare();
    std::istringstream in(fuzz::Text(data, size));
    AutomationRunner runner;
    std::string error;
    if (!runner.Load(in, "fuzz.txt", error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    std::ostringstream out;
    for (int frame = 0; frame < 8 && runner.BeforeFrame(out); ++frame) {
        Input::BeginFrame();
        Engine::Get().RunFrame(1.0f / 60.0f);
        runner.AfterFrame();
    }
    Engine::Get().Reset();
    Input::Reset();
    return 0;
}
