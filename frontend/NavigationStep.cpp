/*
 * Exposes a step's state, forward moves and back-target to the binding system by name.
 */
#include "frontend/NavigationStep.h"

void NavigationStep::Bind(ClassBinder<NavigationStep>& b) {
    b.Field("curState", &NavigationStep::curState);
    b.Field("nextState", &NavigationStep::nextState);
    b.Field("pervState", &NavigationStep::pervState);
}
