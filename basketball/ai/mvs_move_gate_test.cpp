#include "basketball/ai/mvs_move_gate.h"

#include <gtest/gtest.h>

namespace {

MVS_MOVE_GATE_FACTS GateFacts(int32_t state, int32_t previous, float time) {
    MVS_MOVE_GATE_FACTS facts;
    facts.game_state = state;
    facts.previous_game_state = previous;
    facts.time_in_state = time;
    return facts;
}

TEST(MoveGateTest, GameStatesDecideWhetherAPlayerMoves) {
    struct CASE {
        int32_t state, previous;
        float time;
        int32_t moves;
    };
    const CASE cases[] = {
        {10, 8, 5.0f, 1},  {9, 8, 5.0f, 1},   {7, 10, 0.1f, 0},  {0, 10, 0.1f, 0},  {19, 10, 0.1f, 0},
        {23, 10, 0.1f, 0}, {18, 8, 5.0f, 1},  {21, 8, 5.0f, 1},
        // Stoppages after live play hold the player only after the first second.
        {12, 10, 0.0f, 1}, {12, 10, 0.99f, 1}, {12, 10, 1.0f, 0}, {12, 8, 0.5f, 0},
        {5, 10, 0.5f, 1},  {8, 10, 0.5f, 1},   {14, 10, 0.5f, 1}, {17, 10, 1.5f, 0},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(Mvs_CanTakeMoveRequest(GateFacts(c.state, c.previous, c.time)), c.moves)
            << "state " << c.state << " after " << c.previous << " at " << c.time << " s";
}

TEST(MoveGateTest, ContestRulesAndActorKindsHoldPlayers) {
    MVS_MOVE_GATE_FACTS facts = GateFacts(10, 8, 5.0f);
    facts.dunk_contest = true;
    EXPECT_EQ(Mvs_CanTakeMoveRequest(facts), 0);
    facts = GateFacts(18, 10, 5.0f);
    facts.frontcourt_rule = true;
    EXPECT_EQ(Mvs_CanTakeMoveRequest(facts), 0);
    facts = GateFacts(22, 10, 5.0f);
    facts.is_player = false;
    EXPECT_EQ(Mvs_CanTakeMoveRequest(facts), 0);
    facts.is_player = true;
    EXPECT_EQ(Mvs_CanTakeMoveRequest(facts), 1);
}

}  // namespace
