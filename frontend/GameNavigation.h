// The process-wide screen state machine: current and previous GAME_STATE and the fixed graph of
// allowed moves. It survives scene loads and is never reset or saved.
#pragma once

#include <map>
#include <vector>

#include "frontend/NavigationStep.h"

class GameNavigation {
public:
    GameNavigation() = delete;

    static GAME_STATE CurrentState();
    /// Direct write without a graph check or log line; the previous state becomes LastState.
    static void SetCurrentState(GAME_STATE state);
    /// The state that was current before the last accepted move (or direct write).
    static GAME_STATE LastState();
    /// The forward moves of the current state.
    static const std::vector<GAME_STATE>& NextStates();
    /// The back-target of the current state.
    static GAME_STATE PervState();

    /// The guarded move: logs every forward candidate tried, "CURRENT: <back-target of the new
    /// state>" after a back move, or "returning false" when the move is refused.
    static bool SetGameState(GAME_STATE nextState);
    /// The same test without log lines; LastState is left alone.
    static bool SetGameStateOnly(GAME_STATE nextState);

    /// The graph, built on first use; every GAME_STATE value is a key.
    static const std::map<GAME_STATE, NavigationStep>& NavigationDictionary();

private:
    static const NavigationStep& StepOf(GAME_STATE state);
    static inline GAME_STATE mCurrentGameState = GAME_STATE::NONE;
    static inline GAME_STATE mLastGameSate = GAME_STATE::NONE;
};
