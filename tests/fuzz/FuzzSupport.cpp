/*
 * Gives the fuzz targets one headless engine and one scratch directory per process, set up by the
 * first Prepare call and reused for later inputs. DataDir is empty until then, so Prepare must run
 * first.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/StoredSettings.h"

namespace fuzz {

namespace {
std::string gDataDir;
}

void Prepare() {
    // A non-empty path doubles as the started mark, which the "/tmp" fallback sets too.
    if (gDataDir.empty()) {
        char tmpl[] = "/tmp/vardello-fuzz-XXXXXX";
        const char* dir = mkdtemp(tmpl);
        gDataDir = dir ? dir : "/tmp";
        Engine& e = Engine::Get();
        e.Reset();
        e.virtualClock = true;
        Log::SetEcho(false);
        Application::ResetState();
        Application::SetHeadless(true);
        Application::SetOpenURLHandler([](const std::string&) {});
        Application::SetPersistentDataPath(gDataDir);
        StoredSettings::Reload();
        Resources::SetContentRoot(VARDELLO_SOURCE_CONTENT);
        std::atexit([] {
            std::error_code ec;
            // The prefix test spares the plain "/tmp" fallback from being deleted.
            if (gDataDir.rfind("/tmp/vardello-fuzz-", 0) == 0) std::filesystem::remove_all(gDataDir, ec);
        });
    }
    Log::ClearCapture();
    Application::ResetState();
    Application::SetHeadless(true);
    Application::SetPersistentDataPath(gDataDir);
}

const std::string& DataDir() { return gDataDir; }

void WriteFile(const std::string& path, const std::string& bytes) {
    // The temporary stream closes as this statement ends, before the caller reads the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzz
