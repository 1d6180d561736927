// The registered driving-scene controller.
#include "world/CleaningHost.h"

namespace {
// Not owned: the host registers and clears itself.
CleaningHost* gHost = nullptr;
}

CleaningHost* CleaningHost::Instance() { return gHost; }

void CleaningHost::SetInstance(CleaningHost* host) { gHost = host; }
