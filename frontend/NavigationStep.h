// One node of the screen graph: a state, the states it may move on to, and its back-target.
#pragma once

#include <vector>

#include "core/GameState.h"

class NavigationStep {
    RECORD_CLASS(NavigationStep);

    NavigationStep() = default;
    NavigationStep(GAME_STATE cur, std::vector<GAME_STATE> next, GAME_STATE perv)
        : curState(cur), nextState(std::move(next)), pervState(perv) {}

    GAME_STATE curState = GAME_STATE::NONE;
    std::vector<GAME_STATE> nextState;   // forward moves, in the order they are tried (and logged)
    GAME_STATE pervState = GAME_STATE::NONE;  // where Back leads; also always allowed
};
