// The screen graph: forward and back moves, refusals, and the debug lines each move writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/GameNavigation.h"
#include "platform/engine/Log.h"

namespace {

using S = GAME_STATE;

// Puts the machine into `current` with `last` as its previous state, without log lines.
void Place(S last, S current) {
    // A direct write moves the old current state into the last state. Writing `last` first and
    // `current` second therefore leaves both in place; the other order would swap them.
    GameNavigation::SetCurrentState(last);
    GameNavigation::SetCurrentState(current);
}

// Runs a table of single moves, each from a fresh start. The expected log shows how a move is
// decided: candidates are written in graph order up to the match, so MAIN_MENU to GARAGE stops
// after CREDITS and GARAGE, while a refused move lists them all and ends with "returning false".
TEST(GameNavigation, MovesLogTheirCandidatesAndKeepTheLastState) {
    struct Case {
        S from;
        S to;
        bool accepted;
        S current;
        std::string log;
    };
    const Case cases[] = {
        {S::MAIN_MENU, S::GARAGE, true, S::GARAGE, "CREDITS\nGARAGE\n"},
        {S::MAIN_MENU, S::NONE, true, S::NONE, "CREDITS\nGARAGE\nOPTIONS\nCURRENT: NONE\n"},
        {S::UPGRADE, S::GARAGE, true, S::GARAGE, "GARAGE\n"},
        {S::GARAGE, S::INGAME, false, S::GARAGE, "MAIN_MENU\nMISSION\nACHIEVEMENTS\nUPGRADE\nreturning false\n"},
        {S::INGAME_FUEL_REFILL, S::NONE, true, S::NONE, "INGAME\nCURRENT: NONE\n"},
        {S::INGAME_FUEL_REFILL, S::INGAME, true, S::INGAME, "INGAME\n"},
        {S::PAUSE, S::INGAME_OPTIONS, true, S::INGAME_OPTIONS, "GARAGE\nINGAME\nINGAME_OPTIONS\n"},
        // A back move logs the back-target of the state just entered.
        {S::INGAME_OPTIONS, S::PAUSE, true, S::PAUSE, "PAUSE\n"},
        {S::INGAME_REFILL_CARGOS, S::INGAME, true, S::INGAME, "INGAME\n"},
        {S::INGAME, S::INGAME_OPTIONS, false, S::INGAME,
         "GARAGE\nPAUSE\nOPTIONS\nINGAME_REFILL_CARGOS\nINGAME_MISSION_ACCOMPLISH\nINGAME_FUEL_REFILL\n"
         "INGAME_MESSAGE_PANEL\nreturning false\n"},
        {S::NONE, S::NONE, true, S::NONE, "MAIN_MENU\nCURRENT: NONE\n"},
        {S::MISSION, S::MISSION, false, S::MISSION, "GARAGE\nINGAME\nreturning false\n"},
        {S::ACHIEVEMENTS, S::MAIN_MENU, false, S::ACHIEVEMENTS, "GARAGE\nreturning false\n"},
        {S::CREDITS, S::MAIN_MENU, true, S::MAIN_MENU, "MAIN_MENU\n"},
    };
    for (const Case& c : cases) {
        // CREDITS as the last state makes a refusal visible: GARAGE to INGAME must leave it there,
        // while an accepted move replaces it with the state just left.
        Place(S::CREDITS, c.from);
        // Cleared after placing, so that the comparison sees the lines of this one move.
        Log::ClearCapture();
        EXPECT_EQ(GameNavigation::SetGameState(c.to), c.accepted);
        EXPECT_EQ(GameNavigation::CurrentState(), c.current);
        EXPECT_EQ(GameNavigation::LastState(), c.accepted ? c.from : S::CREDITS) << "last state after the move";
        EXPECT_EQ(Log::Captured(), c.log);
    }
}

TEST(GameNavigation, SilentMoveAndDirectWrite) {
    Place(S::CREDITS, S::MAIN_MENU);
    Log::ClearCapture();
    // The silent move obeys the same graph but changes just the current state: the last state
    // stays CREDITS, not MAIN_MENU.
    EXPECT_TRUE(GameNavigation::SetGameStateOnly(S::OPTIONS));
    EXPECT_EQ(GameNavigation::CurrentState(), S::OPTIONS);
    EXPECT_EQ(GameNavigation::LastState(), S::CREDITS);
    EXPECT_FALSE(GameNavigation::SetGameStateOnly(S::INGAME));
    EXPECT_EQ(GameNavigation::CurrentState(), S::OPTIONS);
    EXPECT_EQ(Log::Captured(), "");

    // The driving scene started without the menu: a direct write ignores the graph.
    Place(S::NONE, S::NONE);
    GameNavigation::SetCurrentState(S::INGAME);
    EXPECT_EQ(GameNavigation::CurrentState(), S::INGAME);
    EXPECT_EQ(GameNavigation::LastState(), S::NONE);
    EXPECT_EQ(Log::Captured(), "");
}

TEST(GameNavigation, EveryStateIsInTheGraphWithItsMoves) {
    const auto& graph = GameNavigation::NavigationDictionary();
    // The loop takes its states from the enum's description, so a state added there fails here
    // until the graph has an entry for it.
    for (const EnumEntry& e : DescribeEnum(S{}).entries) {
        auto it = graph.find(static_cast<S>(e.value));
        // This has to be an assert, because the iterator is dereferenced right after.
        ASSERT_NE(it, graph.end()) << e.name;
        EXPECT_EQ(static_cast<int64_t>(it->second.curState), e.value);
        EXPECT_FALSE(it->second.nextState.empty()) << e.name;
    }
    Place(S::NONE, S::INGAME);
    // These are the seven candidates in the INGAME row of the move table, in the same order, so
    // index 2 is the third line logged there.
    EXPECT_EQ(GameNavigation::NextStates().size(), 7u);
    EXPECT_EQ(GameNavigation::NextStates()[2], S::OPTIONS);  // the menu's options state, not INGAME_OPTIONS
    // The back target comes from the graph: the last state was placed as NONE, yet GARAGE is
    // returned.
    EXPECT_EQ(GameNavigation::PervState(), S::GARAGE);
}

}  // namespace
