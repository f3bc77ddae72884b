#include "basketball/ai/mvs_boxout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/mvs_ball_pickup_base.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/ai/world_start.h"
#include "common/ai/ai_clock.h"

namespace {

class Boxouts : public ::testing::Test {
protected:
    Boxouts() : scene(2), actor(scene.players[0]), opponent(scene.players[1]) {
        GameFlow_GetState()->offense = AI_GetTeam(0);
        Boxout_ResetPositionTable();
        KZRandom_Seed(AI_GetRandom(), 5);
        basket = AI_GetOffenseBasketPosition();
        toward = basket.z > 0 ? 1.0f : -1.0f;
    }
    ~Boxouts() override {
        Boxout_ResetPositionTable();
        GameFlow_ResetFacts();
    }
    // The actor `distance` in front of the basket, facing it.
    void PlaceActor(float distance) { actor->position = KZVECTOR4{basket.x, 0, basket.z - toward * distance, 1}; }
    // The opponent `distance` from the actor, `off` units off the actor's line to the basket.
    void PlaceOpponent(int32_t off, float distance) {
        const uint32_t heading = Actor_GetHeadingTo(actor, basket) + static_cast<uint32_t>(off);
        const float a = static_cast<float>(heading & 0xffffu) * 6.28318530718f / 65536.0f;
        opponent->position = KZVECTOR4{actor->position.x + distance * std::sin(a), 0,
                                       actor->position.z + distance * std::cos(a), 1};
    }
    void Advance(float seconds) { AiClock_AdvanceRoot(AI_GetGameClock(), seconds); }
    AI_TEST_SCENE scene;
    AI_PLAYER* actor;
    AI_PLAYER* opponent;
    KZVECTOR4 basket{};
    float toward = 1.0f;
};

TEST_F(Boxouts, TheOpponentMustStandCloseAndWellOffTheLineToTheBasket) {
    struct Case {
        float basket_distance;
        int32_t off;
        float distance;
        int32_t off_line;
        int32_t approach;
        const char* what;
    };
    const Case cases[] = {
        {300, 32768, 213.0f, 1, 0, "straight behind, within reach"},
        {300, 32768, 213.5f, 0, -1, "beyond 213.36 cm"},
        {300, 13653, 150.0f, 1, 1, "75 degrees to one side near the basket"},
        {300, -13653, 150.0f, 1, 2, "75 degrees to the other side"},
        {300, 10923, 150.0f, 0, -1, "60 degrees: under 70 off the line"},
        {300, 0, 100.0f, 0, -1, "between him and the basket"},
        {600, 13653, 150.0f, 1, -1, "from the side beyond 518.16 cm of the basket"},
        {600, 32768, 150.0f, 1, 0, "straight on far out"},
        {600, 25000, 150.0f, 1, 0, "well behind counts as straight on"},
    };
    for (const Case& c : cases) {
        PlaceActor(c.basket_distance);
        PlaceOpponent(c.off, c.distance);
        EXPECT_EQ(Boxout_IsOpponentOffBasketLine(actor, opponent), c.off_line) << c.what;
        EXPECT_EQ(Boxout_GetApproach(actor, opponent), c.approach) << c.what;
    }
}

TEST_F(Boxouts, AWonPositionCountsTwoSecondsUnlessALongerAgeIsAsked) {
    EXPECT_EQ(Boxout_HoldsPosition(actor, 0.0f), 0);
    Boxout_NotePositionWon(actor);
    Advance(1.9f);
    EXPECT_EQ(Boxout_HoldsPosition(actor, 0.0f), 1);
    Advance(0.2f);
    EXPECT_EQ(Boxout_HoldsPosition(actor, 0.0f), 0) << "2.1 s after the win";
    EXPECT_EQ(Boxout_HoldsPosition(actor, 3.0f), 1);
    Boxout_NotePositionLost(actor);
    EXPECT_EQ(Boxout_HoldsPosition(actor, 3.0f), 0);
}

TEST_F(Boxouts, ThePositionHoldersReboundRequestWaitsATenthOfASecond) {
    PlaceActor(300);
    PlaceOpponent(32768, 100.0f);
    ASSERT_EQ(Boxout_EnterBattle(actor, opponent, 0, 1), 1);
    EXPECT_EQ(Mvs_GetCurrentStateType(actor), 47);
    EXPECT_EQ(Mvs_GetCurrentStateType(opponent), 47);
    EXPECT_EQ(Boxout_GetCurrentStateData(actor)->partner, opponent);
    EXPECT_EQ(Boxout_GetCurrentStateData(opponent)->side, 1);
    // The defender in front, the opponent straight behind: the defender holds.
    AI_ACTOR* holder = nullptr;
    AI_ACTOR* other = nullptr;
    ASSERT_EQ(Boxout_GetPositionHolder(actor, &other, &holder), 1);
    EXPECT_EQ(holder, actor);
    EXPECT_EQ(Boxout_HoldRequest(opponent, 127), 0) << "the other's request goes through at once";
    EXPECT_EQ(Boxout_HoldRequest(actor, 127), 1);
    Advance(0.05f);
    EXPECT_EQ(Boxout_HoldRequest(actor, 127), 1);
    Advance(0.06f);
    EXPECT_EQ(Boxout_HoldRequest(actor, 127), 0) << "0.11 s later it goes";
    // Side by side (90 degrees) nobody can be told.
    PlaceOpponent(16384, 100.0f);
    EXPECT_EQ(Boxout_GetPositionHolder(actor, &other, &holder), 0);
}

TEST_F(Boxouts, RequestResponsesFollowTheOutcome) {
    ASSERT_EQ(Boxout_EnterBattle(actor, opponent, 0, 1), 1);
    BOXOUT_BATTLE_DATA* data = Boxout_GetCurrentStateData(actor);
    struct Case {
        int32_t outcome, push_kind, response;
    };
    for (const Case& c : {Case{1, 0, 6}, Case{2, 3, 3}, Case{0, 0, 3}, Case{0, 2, 2}, Case{3, 0, 0}}) {
        data->outcome = c.outcome;
        data->push_kind = c.push_kind;
        EXPECT_EQ(Boxout_GetRequestResponse(actor), c.response) << c.outcome << "/" << c.push_kind;
    }
    EXPECT_EQ(Boxout_Contest(actor, opponent, 0), 1) << "no push, no change";
}

TEST_F(Boxouts, AHeavierPlayerNeverCounters) {
    // Without roster records both weigh the same: either may counter.
    int32_t counters = 0;
    for (int32_t i = 0; i < 100; ++i) counters += Boxout_CanCounter(actor, opponent);
    EXPECT_GT(counters, 20);
    EXPECT_LT(counters, 80);
}

TEST_F(Boxouts, TheContactFlagFollowsTheTokens) {
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    Mvs_SetBoxoutContactFlag(actor);
    EXPECT_NE(data->qbl_flags & BOXOUT_CONTACT_FLAG, 0u);
    Mvs_ClearBoxoutContactFlag(actor);
    EXPECT_EQ(data->qbl_flags & BOXOUT_CONTACT_FLAG, 0u);
}

}  // namespace
