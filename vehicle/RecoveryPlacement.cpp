// The current scene's recovery placement.
#include "vehicle/RecoveryPlacement.h"

namespace {
// Borrowed, not owned: a placement destroyed while still registered would leave Recover calling a
// dead object.
RecoveryPlacement* gPlacement = nullptr;
}

RecoveryPlacement* RecoveryPlacement::Current() { return gPlacement; }

void RecoveryPlacement::SetCurrent(RecoveryPlacement* placement) { gPlacement = placement; }
