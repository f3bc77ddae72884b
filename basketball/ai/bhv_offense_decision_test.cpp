#include "basketball/ai/bhv_offense_decision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/bhv_ball_handler.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_services.h"
#include "basketball/ai/bhv_shoot.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/bhv_utility.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "common/ai/ai_calltrace.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

int32_t DecisionTraceCount(const char* name) {
    int32_t count = 0;
    for (int32_t i = 0; i < AiTrace_GetCount(); ++i)
        if (std::strcmp(AiTrace_GetEntry(i)->name, name) == 0) ++count;
    return count;
}

// Live play with ten players: even players attack +z (team 0), odd ones -z.
// Player 0 holds the game ball unless a test moves it.
class OffenseDecision : public ::testing::Test {
protected:
    void SetUp() override {
        GameType_StartNormalGame();
        GameType_SetGameState(10);
        // Early in a period with a fresh shot clock: no clock pressure
        // forces a shot.
        saved_shot_clock_ = GameFlow_GetState()->shot_clock.time;
        saved_shot_length_ = GameFlow_GetState()->shot_clock_length;
        GameFlow_GetState()->shot_clock.time = 24.0;
        GameFlow_GetState()->shot_clock_length = 24.0f;
        GAMEFLOW_FACTS facts{1, 720.0f, 600.0f, AI_GetOffenseDirection(), {0, 0}, 1.0f / 60.0f};
        GameFlow_SetFacts(facts);
        AI_SetGameBall(scene_.ball);
        for (int32_t i = 0; i < 10; ++i) Player(i)->position_slot = i / 2 + 1;
        // Everybody far away and spread out unless a test moves him.
        for (int32_t i = 0; i < 10; ++i) Player(i)->position = {static_cast<float>(i * 150 - 700), 0, -1200, 1};
        GiveBall(Player(0));
    }
    void TearDown() override {
        if (scene_.ball->owner) scene_.ball->DetachPropFromActor();
        for (AI_PLAYER* player : scene_.players) {
            MvsStateTypes_Set(player, 0);
            Mvs_SetDribbleState(player, 0, 0.0f);
            TeamAi_SetPlayState(player->team, 0);
        }
        TeamAi_ClearPassAnswers();
        GameFlow_SetBackcourtTimeLeft(10.0f);
        for (int32_t slot = 1; slot <= 5; ++slot) GameFlow_SetLaneTime(slot, 4.0f, false);
        GameType_SetRuleValue(5, 0);
        GameType_SetRuleValue(3, 0);
        SetPlay_SetModuleState(false, false);
        AI_SetGameBall(nullptr);
        GameType_DestroyCurrent();
        GameFlow_GetState()->shot_clock.time = saved_shot_clock_;
        GameFlow_GetState()->shot_clock_length = saved_shot_length_;
        GameFlow_ResetFacts();
    }

    AI_PLAYER* Player(int32_t index) { return scene_.players[index]; }
    void GiveBall(AI_PLAYER* player) {
        if (scene_.ball->owner) scene_.ball->DetachPropFromActor();
        scene_.ball->AttachPropToActor(player);
    }
    // Choices 9 and 10 both score 0.05 for player 0 standing in his
    // backcourt with a team-mate past midcourt.
    void SetUpEqualLowScores() {
        Player(0)->position = {0, 0, -300, 1};
        Player(2)->position = {200, 0, 100, 1};
        TeamAi_SetPassAnswer(Player(2), 0.5f, 0, 0);
        GameType_SetRuleValue(5, 1);
        GameFlow_SetLaneTime(Player(0)->position_slot, 0.3f, false);
        GameType_SetRuleValue(3, 1);
        GameFlow_SetBackcourtTimeLeft(0.5f);
    }
    BHV_OFFENSE_DECISION Decide(uint32_t mask) {
        BHV_OFFENSE_QUERY query;
        query.option_mask = mask;
        BHV_OFFENSE_DECISION decision;
        Bhv_EvaluateOffenseChoices(&decision, query, Player(0), 0);
        Bhv_ScoreOffenseChoices(&decision, query, Player(0));
        return decision;
    }

    AI_TEST_SCENE scene_{10};
    double saved_shot_clock_ = 0.0;
    float saved_shot_length_ = 0.0f;
};

TEST_F(OffenseDecision, TheMaskLeavesChoicesUnscored) {
    SetUpEqualLowScores();
    struct CASE {
        uint32_t mask;
        int32_t chosen;
        int32_t left_out[3];
    };
    const CASE cases[] = {
        {0x0, OFFENSE_CHOICE_LEAVE_LANE, {0, 0, 0}},
        {0x200, OFFENSE_CHOICE_BACKCOURT_PASS, {9, 0, 0}},
        {0x2280, OFFENSE_CHOICE_BACKCOURT_PASS, {7, 9, 13}},
    };
    for (const CASE& c : cases) {
        const BHV_OFFENSE_DECISION decision = Decide(c.mask);
        EXPECT_EQ(decision.chosen, c.chosen) << c.mask;
        for (int32_t choice = 1; choice <= OFFENSE_CHOICE_COUNT; ++choice) {
            const bool left_out = choice == c.left_out[0] || choice == c.left_out[1] || choice == c.left_out[2];
            if (left_out) {
                EXPECT_EQ(decision.scores[choice], 0.0f) << c.mask << " choice " << choice;
            } else {
                EXPECT_NE(decision.scores[choice], 0.0f) << c.mask << " choice " << choice;
            }
        }
    }
}

TEST_F(OffenseDecision, EqualBestScoresKeepTheLowerChoice) {
    SetUpEqualLowScores();
    const BHV_OFFENSE_DECISION decision = Decide(0);
    ASSERT_FLOAT_EQ(decision.scores[9], 0.05f);
    ASSERT_FLOAT_EQ(decision.scores[10], 0.05f);
    EXPECT_EQ(decision.chosen, 9);
    EXPECT_EQ(decision.chosen_target, nullptr);
    // The whole decision carries choice 9 out: the live dribble leaves the lane.
    BHV_STACK* stack = Player(0)->behaviour_data;
    EXPECT_EQ(Bhv_RunOffenseDecision(Player(0), 0), 2);
    EXPECT_TRUE(Bhv_IsActorTopBehaviour(Player(0), Bhv_IsGetOutOfKey));
    EXPECT_EQ(stack->depth, 1);
}

TEST_F(OffenseDecision, NothingAboveTheThresholdChoosesNothing) {
    const BHV_OFFENSE_DECISION decision = Decide(0);
    EXPECT_EQ(decision.chosen, OFFENSE_CHOICE_NONE);
    EXPECT_EQ(Bhv_RunOffenseDecision(Player(0), 0), 1);
    EXPECT_EQ(Player(0)->behaviour_data->depth, 0);
}

TEST_F(OffenseDecision, NoDecisionOutsideLivePlayOrWhileACalledPlayRuns) {
    SetUpEqualLowScores();
    GameType_SetGameState(8);
    EXPECT_EQ(Bhv_RunOffenseDecision(Player(0), 0), 0);
    GameType_SetGameState(10);
    SetPlay_SetModuleState(true, false);
    for (int32_t state : {3, 4}) {
        TeamAi_SetPlayState(Player(0)->team, state);
        EXPECT_EQ(Decide(0).chosen, OFFENSE_CHOICE_NONE) << state;
    }
    // A stopped runner lets the players decide again.
    SetPlay_SetModuleState(true, true);
    EXPECT_EQ(Decide(0).chosen, OFFENSE_CHOICE_LEAVE_LANE);
}

TEST_F(OffenseDecision, PushShootTwiceInAFramePushesOneShot) {
    BHV_STACK* stack = Player(0)->behaviour_data;
    EXPECT_EQ(Bhv_PushShoot(Player(0), 0, 0), 1);
    EXPECT_EQ(Bhv_PushShootDefault(Player(0)), 1);
    EXPECT_EQ(stack->depth, 1);
    EXPECT_TRUE(Bhv_HasShoot(Player(0)));
    // Without the ball there is no shot.
    EXPECT_EQ(Bhv_PushShoot(Player(2), 0, 0), 0);
    EXPECT_FALSE(Bhv_HasShoot(Player(2)));
}

TEST_F(OffenseDecision, SelfPostUpFollowsThePostTendency) {
    EXPECT_FLOAT_EQ(Offense_GetSelfPostChance(5), 0.0f);
    EXPECT_FLOAT_EQ(Offense_GetSelfPostChance(99), 0.75f);
    KZRandom_Seed(KZRandom_GetGlobal(), 7);
    struct CASE {
        int32_t tendency;
        int32_t lowest;
        int32_t highest;
    };
    for (const CASE& c : {CASE{5, 0, 0}, CASE{0, 0, 0}, CASE{99, 270, 330}}) {
        Player_SetPostTendency(Player(0), c.tendency);
        AiTrace_Clear();
        for (int32_t i = 0; i < 400; ++i) Bhv_CarryOutOffenseChoice(OFFENSE_CHOICE_SELF_POST_UP, Player(0), nullptr);
        const int32_t posts = DecisionTraceCount("Bhv_PushSelfPostUp");
        EXPECT_GE(posts, c.lowest) << c.tendency;
        EXPECT_LE(posts, c.highest) << c.tendency;
        Bhv_PopBehavioursTo(Player(0), 0);
    }
    Player_SetPostTendency(Player(0), 50);
}

TEST_F(OffenseDecision, PressureNearTheBasketUsesTheShortestRanges) {
    const OFFENSE_PRESSURE_RANGES ranges = AI_GetPressureRanges(121.92f);
    EXPECT_FLOAT_EQ(ranges.pull, 0.0f);
    EXPECT_FLOAT_EQ(ranges.near, 60.96f);
    EXPECT_FLOAT_EQ(ranges.far, 213.36f);
    const OFFENSE_PRESSURE_RANGES far_out = AI_GetPressureRanges(1000.0f);
    EXPECT_FLOAT_EQ(far_out.pull, 121.92f);
    EXPECT_FLOAT_EQ(far_out.near, 121.92f);
    EXPECT_FLOAT_EQ(far_out.far, 365.76f);

    // 121.92 cm out the reference point is the basket itself: one opponent
    // between the player and the basket within 60.96 cm of it weighs fully,
    // one 213.36 cm from it nothing.
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(Player(0));
    Player(0)->position = {0, 0, basket.z - 121.92f, 1};
    Player(1)->position = {0, 0, basket.z - 50.0f, 1};
    EXPECT_NEAR(AI_GetDefensivePressure(Player(0)), 1.0f, 1e-4f);
    Player(1)->position = {0, 0, basket.z - 213.36f - 121.92f, 1};
    EXPECT_NEAR(AI_GetDefensivePressure(Player(0)), 0.0f, 1e-4f);

    // Within 91.44 cm of the basket the reference point stays on the basket
    // instead of passing behind it: an opponent 120 cm from the basket on
    // the far side of the player (a quarter turn or more off, weight 0.1).
    Player(0)->position = {0, 0, basket.z - 50.0f, 1};
    Player(1)->position = {0, 0, basket.z - 120.0f, 1};
    const float m = (120.0f - 60.96f) / (213.36f - 60.96f);
    EXPECT_NEAR(AI_GetDefensivePressure(Player(0)), 0.1f * (1.0f - m) * (1.0f - m), 1e-4f);
}

TEST_F(OffenseDecision, ThePassToTheOpenManMakesTheReceiverCatchAndShoot) {
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(Player(0));
    Player(0)->position = {0, 0, basket.z - 600.0f, 1};
    Player(2)->position = {-700, 0, basket.z, 1};
    TeamAi_SetPassAnswer(Player(2), 0.9f, 0, 0);
    const BHV_OFFENSE_DECISION decision = Decide(0);
    EXPECT_EQ(decision.chosen, OFFENSE_CHOICE_CATCH_AND_SHOOT_PASS);
    EXPECT_EQ(decision.chosen_target, Player(2));
    EXPECT_GT(decision.scores[5], 0.0f);
    EXPECT_EQ(Bhv_RunOffenseDecision(Player(0), 0), 2);
    ASSERT_TRUE(Bhv_IsTopKeepPassing(Player(0)));
    auto* passing = static_cast<BHV_KEEPPASSING*>(Bhv_GetTopBehaviour(Player(0)->behaviour_data).Get());
    EXPECT_EQ(passing->receiver, Player(2));
    AI_REF_PTR<BHV_BASE> receiving = Bhv_GetTopBehaviour(Player(2)->behaviour_data);
    ASSERT_TRUE(Bhv_IsOfClass(receiving, BHV_CATCHANDSHOOT::ClassId));
    EXPECT_EQ(static_cast<BHV_CATCHANDSHOOT*>(receiving.Get())->kind, 1);
    // The receiver's team left its play for freelance.
    EXPECT_EQ(TeamAi_GetPlayState(Player(2)->team), 6);
}

TEST_F(OffenseDecision, TheSwingPassWaitsForNothingBetterAfterSixSeconds) {
    Mvs_SetDribbleState(Player(0), MVS_DRIBBLE_USED, Bhv_GetGameTime() - 6.5f);
    BHV_OFFENSE_DECISION decision;
    BHV_OFFENSE_QUERY query;
    Bhv_EvaluateOffenseChoices(&decision, query, Player(0), 0);
    AI_PLAYER* target = nullptr;
    EXPECT_FLOAT_EQ(Offense_ScoreSwingPass(&target, decision, query, Player(0)), 0.7f);
    decision.scores[OFFENSE_CHOICE_SHOOT] = 0.3f;
    EXPECT_FLOAT_EQ(Offense_ScoreSwingPass(&target, decision, query, Player(0)), -1.0f);
    // A live dribble never swings.
    decision.scores[OFFENSE_CHOICE_SHOOT] = 0.0f;
    Mvs_SetDribbleState(Player(0), MVS_DRIBBLE_LIVE, 0.0f);
    EXPECT_FLOAT_EQ(Offense_ScoreSwingPass(&target, decision, query, Player(0)), -1.0f);
}

TEST_F(OffenseDecision, ChoicesWithATargetPushOnBothPlayers) {
    struct CASE {
        int32_t choice;
        bool passer_keeps_passing;
        uint32_t receiver_top;
    };
    const CASE cases[] = {
        {OFFENSE_CHOICE_PASS_FOR_SHOT, true, BHV_CATCHANDSHOOT::ClassId},
        {OFFENSE_CHOICE_SWING_PASS, true, 0},
        {OFFENSE_CHOICE_POST_ENTRY, true, BHV_WAITFORBALL::ClassId},
        {OFFENSE_CHOICE_DOUBLE_TEAM_PASS, true, 0},
        {OFFENSE_CHOICE_BACKCOURT_PASS, true, 0},
        {OFFENSE_CHOICE_ALLEY_OOP, true, 0},
    };
    for (const CASE& c : cases) {
        Bhv_PopBehavioursTo(Player(0), 0);
        Bhv_PopBehavioursTo(Player(2), 0);
        Bhv_CarryOutOffenseChoice(c.choice, Player(0), Player(2));
        EXPECT_EQ(Bhv_IsTopKeepPassing(Player(0)), c.passer_keeps_passing) << c.choice;
        AI_REF_PTR<BHV_BASE> top = Bhv_GetTopBehaviour(Player(2)->behaviour_data);
        if (c.receiver_top) {
            EXPECT_TRUE(Bhv_IsOfClass(top, c.receiver_top)) << c.choice;
        } else {
            EXPECT_FALSE(top) << c.choice;
        }
    }
    // Without a target nothing is pushed, and choice 0 does nothing.
    Bhv_PopBehavioursTo(Player(0), 0);
    Bhv_CarryOutOffenseChoice(OFFENSE_CHOICE_CATCH_AND_SHOOT_PASS, Player(0), nullptr);
    Bhv_CarryOutOffenseChoice(OFFENSE_CHOICE_NONE, Player(0), Player(2));
    EXPECT_EQ(Player(0)->behaviour_data->depth, 0);
}

TEST_F(OffenseDecision, AShotInTransitionKeepsTheTransitionRunning) {
    TeamAi_SetPlayState(Player(0)->team, 1);
    Bhv_CarryOutOffenseChoice(OFFENSE_CHOICE_SHOOT, Player(0), nullptr);
    EXPECT_EQ(TeamAi_GetPlayState(Player(0)->team), 1);
    EXPECT_TRUE(Bhv_IsTopShoot(Player(0)));
    Bhv_PopBehavioursTo(Player(0), 0);
    Bhv_CarryOutOffenseChoice(OFFENSE_CHOICE_POST_UP, Player(0), nullptr);
    EXPECT_EQ(TeamAi_GetPlayState(Player(0)->team), 6);
}

TEST_F(OffenseDecision, AtMostTheTwoNearestTeamMatesSupportASittingBallHandler) {
    MvsStateTypes_Set(Player(0), 19);
    Player(0)->position = {0, 0, 0, 1};
    const float distances[] = {100, 300, 200, 400};
    for (int32_t i = 0; i < 4; ++i) Player(2 + 2 * i)->position = {distances[i], 0, 0, 1};
    EXPECT_EQ(Offense_ScoreSittingSupport(Player(2)), 1.0f);
    EXPECT_EQ(Offense_ScoreSittingSupport(Player(6)), 1.0f);
    EXPECT_EQ(Offense_ScoreSittingSupport(Player(4)), -1.0f);
    EXPECT_EQ(Offense_ScoreSittingSupport(Player(8)), -1.0f);
    // Once two support already, nobody else does.
    Bhv_PushSittingSupport(Player(4));
    Bhv_PushSittingSupport(Player(8));
    EXPECT_EQ(Offense_ScoreSittingSupport(Player(2)), -1.0f);
    // Without the ball a player's decision carries the support out.
    Bhv_PopBehavioursTo(Player(4), 0);
    Bhv_PopBehavioursTo(Player(8), 0);
    EXPECT_EQ(Bhv_RunOffenseDecision(Player(2), 0, 0), 2);
    EXPECT_TRUE(Bhv_IsActorTopBehaviour(Player(2), Bhv_IsSittingSupport));
}

TEST_F(OffenseDecision, APathIsClearedByNobodyNearIt) {
    const KZVECTOR4 start{0, 0, 0, 1};
    const KZVECTOR4 end{0, 0, 400, 1};
    EXPECT_FLOAT_EQ(Offense_PathClearance(Player(0), start, end, 91.44f, 0.5f, 0), 1.0f);
    // Someone in the middle of the path blocks it; a team-mate counts as
    // much as his weight.
    Player(1)->position = {0, 0, 200, 1};
    EXPECT_FLOAT_EQ(Offense_PathClearance(Player(0), start, end, 91.44f, 0.5f, 0), 0.0f);
    Player(1)->position = {0, 0, -1200, 1};
    Player(2)->position = {0, 0, 200, 1};
    EXPECT_FLOAT_EQ(Offense_PathClearance(Player(0), start, end, 91.44f, 0.5f, 0), 0.5f);
}

TEST_F(OffenseDecision, TheTimingContextCapsTheTransitionClock) {
    GameFlow_ResetFacts();
    OFFENSE_TIMING timing;
    timing.weight = 0.25f;
    Offense_GetTimingContext(&timing, Player(0));
    const float open_clock = timing.time_left;
    EXPECT_FLOAT_EQ(timing.weight, 1.0f) << "no late-game call";
    EXPECT_EQ(timing.kind_flag, 0);
    TeamAi_SetPlayState(Player(0)->team, 1);
    Offense_GetTimingContext(&timing, Player(0));
    EXPECT_FLOAT_EQ(timing.time_left, std::min(open_clock, 18.0f));
    // The lane count bounds the time to act.
    GameFlow_SetLaneTime(Player(0)->position_slot, 0.5f, false);
    EXPECT_FLOAT_EQ(Offense_GetTimeToAct(Player(0)), 0.5f);
    EXPECT_FLOAT_EQ(Offense_GetTimeToActPlusOne(Player(0)), 1.5f);
    // And so does the game clock near the end of a period.
    GAMEFLOW_FACTS facts{1, 720.0f, 0.3f, 1, {0, 0}, 1.0f / 60.0f};
    GameFlow_SetFacts(facts);
    EXPECT_FLOAT_EQ(Offense_GetTimeToActPlusOne(Player(0)), 0.3f);
    GameFlow_ResetFacts();
}

TEST_F(OffenseDecision, TheLeastAdvancedPlayerLagsInACalledPlay) {
    // Team 0 attacks +z: the player deepest in his backcourt lags.
    Player(0)->position = {0, 0, 200, 1};
    Player(2)->position = {0, 0, -500, 1};
    Player(4)->position = Player(6)->position = Player(8)->position = KZVECTOR4{0, 0, 300, 1};
    EXPECT_TRUE(Offense_IsLaggingPlayer(Player(2)));
    EXPECT_FALSE(Offense_IsLaggingPlayer(Player(4)));
    TeamAi_SetPlayState(Player(2)->team, 3);
    Player(2)->motion_data->desired_speed = 0.8f;
    Player(4)->motion_data->desired_speed = 0.8f;
    int32_t lagging = 1;
    EXPECT_EQ(Offense_CheckLagging(Player(2), 457.2f * 457.2f + 1.0f, &lagging), 1);
    EXPECT_EQ(lagging, 1);
    lagging = 1;
    EXPECT_EQ(Offense_CheckLagging(Player(4), 457.2f * 457.2f + 1.0f, &lagging), 1);
    EXPECT_EQ(lagging, 0);
    // Near the target, or without the flag on entry, nothing is asked.
    lagging = 1;
    EXPECT_EQ(Offense_CheckLagging(Player(2), 400.0f * 400.0f, &lagging), 0);
    lagging = 0;
    EXPECT_EQ(Offense_CheckLagging(Player(2), 457.2f * 457.2f + 1.0f, &lagging), 0);
    Player(2)->motion_data->desired_speed = 0.0f;
    Player(4)->motion_data->desired_speed = 0.0f;
}

}  // namespace
