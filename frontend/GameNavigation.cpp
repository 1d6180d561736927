/*
 * Holds the current and last screen state in two statics and checks moves against a fixed graph.
 * SetGameState and SetGameStateOnly look up the current state's step, try its forward moves in
 * order and then its back-target; SetCurrentState skips that test. The names used in log lines and
 * script queries come from a cache filled on demand.
 */
#include "frontend/GameNavigation.h"

#include "platform/engine/Automation.h"
#include "platform/engine/Log.h"

namespace {
const std::string& NameOf(GAME_STATE s) {
    // The cache lets NameOf return a reference; map nodes do not move when others are added, so
    // earlier references stay valid.
    static std::map<GAME_STATE, std::string> names;
    auto it = names.find(s);
    if (it == names.end()) it = names.emplace(s, DescribeEnum(s).NameOf(static_cast<int64_t>(s))).first;
    return it->second;
}

// Scripts read the screen state as "state" and "laststate".
const bool kQueriesRegistered = [] {
    // Runs during static initialization, so no caller has to register the queries; each one reads
    // the state when it is asked.
    AutomationQueries::Register("state", [] { return NameOf(GameNavigation::CurrentState()); });
    AutomationQueries::Register("laststate", [] { return NameOf(GameNavigation::LastState()); });
    return true;
}();

}  // namespace

const std::map<GAME_STATE, NavigationStep>& GameNavigation::NavigationDictionary() {
    using S = GAME_STATE;
    static const std::map<GAME_STATE, NavigationStep> graph = [] {
        std::map<GAME_STATE, NavigationStep> g;
        // Arguments are the state, its forward moves in the order tried, and its back-target. A
        // second add for the same state would replace the first.
        auto add = [&g](S cur, std::vector<S> next, S perv) { g[cur] = NavigationStep(cur, std::move(next), perv); };
        add(S::NONE, {S::MAIN_MENU}, S::NONE);
        add(S::MAIN_MENU, {S::CREDITS, S::GARAGE, S::OPTIONS}, S::NONE);
        add(S::OPTIONS, {S::MAIN_MENU}, S::MAIN_MENU);
        add(S::CREDITS, {S::MAIN_MENU}, S::MAIN_MENU);
        add(S::GARAGE, {S::MAIN_MENU, S::MISSION, S::ACHIEVEMENTS, S::UPGRADE}, S::MAIN_MENU);
        add(S::UPGRADE, {S::GARAGE}, S::GARAGE);
        add(S::MISSION, {S::GARAGE, S::INGAME}, S::GARAGE);
        add(S::INGAME, {S::GARAGE, S::PAUSE, S::OPTIONS, S::INGAME_REFILL_CARGOS, S::INGAME_MISSION_ACCOMPLISH,
                        S::INGAME_FUEL_REFILL, S::INGAME_MESSAGE_PANEL},
            S::GARAGE);
        add(S::PAUSE, {S::GARAGE, S::INGAME, S::INGAME_OPTIONS}, S::INGAME);
        add(S::INGAME_OPTIONS, {S::PAUSE}, S::PAUSE);
        add(S::INGAME_REFILL_CARGOS, {S::INGAME}, S::INGAME);
        add(S::INGAME_MISSION_ACCOMPLISH, {S::INGAME, S::GARAGE}, S::INGAME);
        add(S::ACHIEVEMENTS, {S::GARAGE}, S::GARAGE);
        add(S::INGAME_FUEL_REFILL, {S::INGAME}, S::NONE);
        add(S::INGAME_MESSAGE_PANEL, {S::INGAME}, S::INGAME);
        return g;
    }();
    return graph;
}

const NavigationStep& GameNavigation::StepOf(GAME_STATE state) {
    const auto& graph = NavigationDictionary();
    auto it = graph.find(state);
    // Every value is a key; a value forced in from outside the enumeration falls back to NONE.
    return it != graph.end() ? it->second : graph.at(GAME_STATE::NONE);
}

GAME_STATE GameNavigation::CurrentState() { return mCurrentGameState; }

void GameNavigation::SetCurrentState(GAME_STATE state) {
    // Saved first, or the old state would be lost.
    mLastGameSate = mCurrentGameState;
    mCurrentGameState = state;
}

GAME_STATE GameNavigation::LastState() { return mLastGameSate; }

const std::vector<GAME_STATE>& GameNavigation::NextStates() { return StepOf(mCurrentGameState).nextState; }

GAME_STATE GameNavigation::PervState() { return StepOf(mCurrentGameState).pervState; }

bool GameNavigation::SetGameState(GAME_STATE nextState) {
    for (GAME_STATE candidate : StepOf(mCurrentGameState).nextState) {
        // Logged before the test, so the accepted candidate appears too: MISSION to INGAME logs
        // GARAGE, then INGAME.
        Log::Debug(NameOf(candidate));
        if (candidate == nextState) {
            mLastGameSate = mCurrentGameState;
            mCurrentGameState = nextState;
            return true;
        }
    }
    // In this graph every back-target except NONE is also a forward move, so just a move to NONE
    // gets this far and succeeds.
    if (StepOf(mCurrentGameState).pervState == nextState) {
        mLastGameSate = mCurrentGameState;
        mCurrentGameState = nextState;
        Log::Debug("CURRENT: " + NameOf(StepOf(mCurrentGameState).pervState));
        return true;
    }
    Log::Debug("returning false");
    return false;
}

bool GameNavigation::SetGameStateOnly(GAME_STATE nextState) {
    const NavigationStep& step = StepOf(mCurrentGameState);
    for (GAME_STATE candidate : step.nextState) {
        if (candidate == nextState) {
            // LastState keeps its value: with MISSION last and INGAME current, moving to PAUSE
            // this way still leaves MISSION as last.
            mCurrentGameState = nextState;
            return true;
        }
    }
    if (step.pervState == nextState) {
        mCurrentGameState = nextState;
        return true;
    }
    return false;
}
