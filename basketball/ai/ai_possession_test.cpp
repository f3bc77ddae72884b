#include <gtest/gtest.h>

#include "basketball/ai/ai_possession.h"
#include "basketball/ai/actor_queries.h"
#include "basketball/ai/ai_trace_testing.h"
#include "basketball/ai/bhv_boxout.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/sequence_services.h"
#include "basketball/ai/teamai_defense.h"
#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/bhv_pickup.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/bhv_transition.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/teamai_liveplay.h"
#include "basketball/ai/teamai_transition.h"
#include "basketball/gameflow/gameflow_test_world.h"

namespace {

// Live play with team 0 on offence attacking +z, team 1 defending, players
// spread over the court and every behaviour stack empty.
class PossessionTest : public ::testing::Test {
protected:
    PossessionTest() {
        State().offense = AI_GetTeam(0);
        State().defense = AI_GetTeam(1);
        GameType_SetGameState(GAME_STATE_LIVE);
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < 5; ++i) {
                AI_PLAYER* player = world_.players[side][i];
                player->actor_id = side * 10 + i;
                player->position = KZVECTOR4{-400.0f + 200.0f * static_cast<float>(i), 0, side ? 300.0f : 200.0f, 1};
            }
        Transition_ClearPlan();
        ClearDefenceTables();
        GameType_SetRuleValue(19, 1);
        AiTrace_Clear();
    }
    // The matchup tables outlive a world: each test starts and ends empty.
    static void ClearDefenceTables() {
        TeamAi_ResetDefenseTables();
        for (int32_t side = 0; side < 2; ++side)
            if (AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(AI_GetTeam(side))) *record = AI_TEAM_AI_RECORD{};
    }
    ~PossessionTest() override {
        if (world_.ball.owner) world_.ball.DetachPropFromActor();
        for (auto& side : world_.players)
            for (AI_PLAYER* player : side) Bhv_PopBehavioursTo(player, 0);
        GameType_SetRuleValue(19, 0);
        GameType_SetRuleValue(0, 0);
        Transition_ClearPlan();
        ClearDefenceTables();
    }

    static GAME_FLOW_STATE& State() { return *GameFlow_GetState(); }
    AI_PLAYER* Attacker(int i) { return world_.players[0][i]; }
    AI_PLAYER* Defender(int i) { return world_.players[1][i]; }
    AI_BALL& Ball() { return world_.ball; }

    GAMEFLOW_TEST_WORLD world_;
};

// One table of the gains: what the attach means by who released the ball,
// how, and who caught it.
TEST_F(PossessionTest, TheGainDecisionOfLivePlay) {
    struct CASE {
        const char* name;
        int32_t launch_state;
        int32_t pending_shot;
        uint32_t flags;
        bool catcher_is_defender;
        bool catcher_released;
        bool shot_clock_expired;
        bool violation;
        bool rebound;
        bool team_rebound;
        bool turnover;
    };
    const CASE cases[] = {
        {"own air ball", AIBALL_STATE_SHOT, 1, 0, false, true, false, true, false, true, false},
        {"own shot off the rim", AIBALL_STATE_SHOT, 1, AIBALL_FLAG_RIM_TOUCHED | AIBALL_FLAG_CONTACT_REPORTED, false,
         true, false, false, true, false, false},
        {"defender takes a loose ball", AIBALL_STATE_LOOSE, 0, 0, true, false, false, false, false, false, true},
        {"air ball after the shot clock", AIBALL_STATE_SHOT, 1, 0, false, false, true, false, false, false, false},
        {"own pass caught back", AIBALL_STATE_PASS, 0, 0, false, true, false, true, false, false, false},
        {"team-mate's pass", AIBALL_STATE_PASS, 0, 0, false, false, false, false, false, false, false},
    };
    for (const CASE& c : cases) {
        if (Ball().owner) Ball().DetachPropFromActor();
        AI_PLAYER* releaser = Attacker(0);
        AI_PLAYER* catcher = c.catcher_is_defender ? Defender(1) : (c.catcher_released ? releaser : Attacker(1));
        Ball().state = c.launch_state == AIBALL_STATE_SHOT ? AIBALL_STATE_SHOT : AIBALL_STATE_LOOSE;
        Ball().launch_state = c.launch_state;
        Ball().flags = c.flags;
        Ball().previous_holder = releaser;
        Ball().shooter = releaser;
        State().pending_shot = c.pending_shot;
        State().last_passer = c.launch_state == AIBALL_STATE_PASS ? releaser : nullptr;
        State().offense = AI_GetTeam(0);
        State().defense = AI_GetTeam(1);
        GameType_SetRuleValue(0, c.shot_clock_expired ? 1 : 0);
        State().shot_clock.time = c.shot_clock_expired ? 0.0 : 10.0;
        AiTrace_Clear();
        Ball().AttachToPlayer(catcher);
        ASSERT_EQ(Ball().owner, catcher) << c.name;
        EXPECT_EQ(AiTrace_HasCall("AI_CallSelfCatchViolation"), c.violation) << c.name;
        EXPECT_EQ(AiTrace_HasCall("GameStats_OnRebound"), c.rebound) << c.name;
        EXPECT_EQ(AiTrace_HasCall("GameStats_CreditTeamRebound"), c.team_rebound) << c.name;
        EXPECT_EQ(AiTrace_HasCall("TeamAi_OnTurnover"), c.turnover) << c.name;
        if (c.team_rebound) {
            const std::vector<int> sides = AiTrace_FirstArguments("GameStats_CreditTeamRebound");
            EXPECT_EQ(sides, std::vector<int>{1}) << c.name << ": the other team gets it";
        }
        if (c.pending_shot && (c.rebound || c.team_rebound)) {
            EXPECT_EQ(State().pending_shot, 0) << c.name;
        }
        for (auto& side : world_.players)
            for (AI_PLAYER* player : side) Bhv_PopBehavioursTo(player, 0);
        Transition_ClearPlan();
    }
}

TEST_F(PossessionTest, AStealStartsTheGainersTransitionAndDelaysEveryOpponentButTheRunBack) {
    Bhv_PushGuardBreak(Attacker(4), 0);
    Ball().state = AIBALL_STATE_LOOSE;
    Ball().launch_state = AIBALL_STATE_LOOSE;
    Ball().previous_holder = Attacker(0);
    Ball().AttachToPlayer(Defender(2));
    EXPECT_EQ(Transition_GetPlan()->state, 1);
    EXPECT_TRUE(AiTrace_HasCall("TeamAi_OnTurnover"));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Bhv_IsActorTopBehaviour(Attacker(i), Bhv_IsClass<BHV_DEFENSEDELAY>)) << "attacker " << i;
    EXPECT_TRUE(Bhv_IsActorTopBehaviour(Attacker(4), Bhv_IsGuardBreak)) << "a runner back keeps running";
    int runners = 0;
    for (int i = 0; i < 5; ++i)
        runners += Bhv_FindActorBehaviour(Defender(i), Bhv_IsFastBreak) || Bhv_FindActorBehaviour(Defender(i), Bhv_IsTrailer);
    EXPECT_EQ(runners, 5) << "every player of the gaining team runs the break";
    EXPECT_EQ(State().offense, AI_GetTeam(1)) << "the defence has the ball now";
}

TEST_F(PossessionTest, AHalfCourtTurnoverStartsNoTransitionAndNoDelays) {
    GameType_SetRuleFlag(5, 1);
    Ball().state = AIBALL_STATE_LOOSE;
    Ball().launch_state = AIBALL_STATE_LOOSE;
    Ball().previous_holder = Attacker(0);
    Ball().AttachToPlayer(Defender(2));
    GameType_SetRuleFlag(5, 0);
    EXPECT_EQ(Transition_GetPlan()->state, 0);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(Bhv_FindActorBehaviour(Attacker(i), Bhv_IsClass<BHV_DEFENSEDELAY>));
}

TEST_F(PossessionTest, ADefensiveReboundGivesTheReboundDelayAndTheOutletPasser) {
    Ball().state = AIBALL_STATE_SHOT;
    Ball().launch_state = AIBALL_STATE_SHOT;
    Ball().flags = AIBALL_FLAG_RIM_TOUCHED | AIBALL_FLAG_CONTACT_REPORTED;
    Ball().previous_holder = Ball().shooter = Attacker(0);
    State().pending_shot = 1;
    Ball().AttachToPlayer(Defender(3));
    EXPECT_TRUE(AiTrace_HasCall("GameStats_OnRebound"));
    EXPECT_EQ(Transition_GetPlan()->rebound_start, 1);
    EXPECT_TRUE(Bhv_FindActorBehaviour(Defender(3), Bhv_IsOutletPasser)) << "the rebounder is not the point guard";
    for (int i = 0; i < 5; ++i) {
        BHV_DEFENSEDELAY* delay = Bhv_GetTopAs<BHV_DEFENSEDELAY>(Attacker(i));
        ASSERT_NE(delay, nullptr) << i;
    }
    EXPECT_EQ(State().possession_word, 3) << "the away team gained";
}

TEST_F(PossessionTest, TheDefenceDelaysFollowTheirCurves) {
    // Rating 0 reads as below every curve: the first points hold.
    for (int draw = 0; draw < 20; ++draw) {
        const float turnover = AI_GetTurnoverDefenseDelay(Attacker(0));
        EXPECT_GE(turnover, 0.1f);
        EXPECT_LT(turnover, 0.1f + 0.65f + 1e-4f);
        const float rebound = AI_GetReboundDefenseDelay(Attacker(0));
        EXPECT_GE(rebound, 0.3f);
        EXPECT_LT(rebound, 0.45f + 1e-4f);
    }
}

TEST_F(PossessionTest, BallScreenRequestsMapToTheirKinds) {
    EXPECT_EQ(AI_GetBallScreenKind(63), 0);
    EXPECT_EQ(AI_GetBallScreenKind(115), 1);
    EXPECT_EQ(AI_GetBallScreenKind(117), 2);
    EXPECT_EQ(AI_GetBallScreenKind(116), 3);
    EXPECT_EQ(AI_GetBallScreenKind(64), -1);
    AI_OnBallScreenCalled(Attacker(0), 64, 0);
    EXPECT_FALSE(AiTrace_HasCall("TeamAi_CallBallScreen"));
    AI_OnBallScreenCalled(Attacker(0), 117, 2);
    EXPECT_TRUE(AiTrace_HasCall("TeamAi_CallBallScreen"));
}

// ---- the live-play step

TEST_F(PossessionTest, AUserDefenderLettingGoOfTheStickPicksUpANearHandler) {
    AI_PLAYER* handler = Attacker(0);
    AI_PLAYER* man = Attacker(3);
    AI_PLAYER* defender = Defender(0);
    AI_TakeMatchup(defender, man);
    AI_TakeMatchup(man, defender);
    Ball().AttachToPlayer(handler);
    defender->controller->slot = 0;
    defender->controller->aiOverride = 0;
    defender->controller->input.stickSpeed = 0.0f;
    handler->position = KZVECTOR4{0, 0, 0, 1};
    man->position = KZVECTOR4{700, 0, 0, 1};
    defender->position = KZVECTOR4{0, 0, 300, 1};
    EXPECT_EQ(AI_GetDefenderMan(defender), handler) << "300 cm away";
    AiTeam_GetAiRecord(AI_GetTeam(1))->switched[AI_GetMatchupPositionIndex(defender)] = 0;
    defender->position = KZVECTOR4{0, 0, 400, 1};
    EXPECT_NE(AI_GetDefenderMan(defender), handler) << "400 cm away";
    defender->controller->input.stickSpeed = 1.0f;
    defender->controller->input.stickDirection = Actor_GetHeadingToActor(defender, man);
    defender->position = KZVECTOR4{0, 0, 300, 1};
    EXPECT_NE(AI_GetDefenderMan(defender), handler) << "his stick still points at his man";
    defender->controller->slot = -1;
}

TEST_F(PossessionTest, OnlyTheDefendingTeamIsPutBackOnDefence) {
    Ball().AttachToPlayer(Attacker(0));
    AiTrace_Clear();
    AI_UpdateDefenseTeam();
    EXPECT_EQ(AiTrace_CountCalls("Bhv_RestartDefence"), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(Bhv_FindActorBehaviour(Defender(i), Bhv_IsDefense)) << i;
        EXPECT_FALSE(Bhv_FindActorBehaviour(Attacker(i), Bhv_IsDefense)) << i;
    }
}

TEST_F(PossessionTest, ThePossessionTimerRunsOnlyForTheOffence) {
    world_.world->last_scaled_step = 0.5f;
    AI_UpdateLivePlay();
    AI_UpdateLivePlay();
    EXPECT_FLOAT_EQ(AiTeam_GetPossessionTime(AI_GetTeam(0)), 1.0f);
    EXPECT_FLOAT_EQ(AiTeam_GetPossessionTime(AI_GetTeam(1)), 0.0f);
    State().offense = AI_GetTeam(1);
    State().defense = AI_GetTeam(0);
    AI_UpdateLivePlay();
    EXPECT_FLOAT_EQ(AiTeam_GetPossessionTime(AI_GetTeam(0)), 0.0f);
    EXPECT_FLOAT_EQ(AiTeam_GetPossessionTime(AI_GetTeam(1)), 0.5f);
}

TEST_F(PossessionTest, ADefenderFartherThan304CmFromTheReceiverNeverReactsLate) {
    AI_PLAYER* receiver = Attacker(1);
    AI_PLAYER* defender = Defender(1);
    receiver->position = KZVECTOR4{0, 0, 0, 1};
    defender->position = KZVECTOR4{0, 0, 350, 1};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(AI_ShouldDelayDefenderOnPass(defender, receiver, 1), 0);
    defender->position = KZVECTOR4{0, 0, 100, 1};
    EXPECT_EQ(AI_ShouldDelayDefenderOnPass(defender, receiver, 22), 0) << "pass kind 22 never fools him";
}

// ---- picking up a free ball

TEST_F(PossessionTest, OfTwoTeamMatesAfterOneBallOnlyTheNearerChases) {
    for (const bool nearer_first : {false, true}) {
        Ball().state = AIBALL_STATE_AT_REST;
        Ball().holder = nullptr;
        PhysicsBody_SetState(&Ball().body, PHYSICS_BODY_STATE{{0, 12, 0, 1}, {0, 0, 0, 1}, {}, {}});
        AI_PLAYER* near = Attacker(1);
        AI_PLAYER* far = Attacker(2);
        near->position = KZVECTOR4{100, 0, 0, 1};
        far->position = KZVECTOR4{500, 0, 0, 1};
        const int32_t mode = BHV_PICKUP_TEAMMATE_RULES | BHV_PICKUP_NEARER_WINS;
        AI_PLAYER* first = nearer_first ? near : far;
        AI_PLAYER* second = nearer_first ? far : near;
        EXPECT_EQ(Bhv_PushPickUpBall(first, &Ball(), mode), 1);
        EXPECT_EQ(Bhv_PushPickUpBall(second, &Ball(), mode), nearer_first ? 0 : 1);
        EXPECT_TRUE(Bhv_IsActorTopBehaviour(near, Bhv_IsPickUpBall)) << nearer_first;
        EXPECT_FALSE(Bhv_IsActorTopBehaviour(far, Bhv_IsPickUpBall)) << nearer_first;
        Bhv_PopBehavioursTo(near, 0);
        Bhv_PopBehavioursTo(far, 0);
    }
}

TEST_F(PossessionTest, WithoutTheNearerRuleAChaseAlreadyRunningKeepsTheBall) {
    PhysicsBody_SetState(&Ball().body, PHYSICS_BODY_STATE{{0, 12, 0, 1}, {0, 0, 0, 1}, {}, {}});
    Ball().state = AIBALL_STATE_AT_REST;
    Attacker(1)->position = KZVECTOR4{500, 0, 0, 1};
    Attacker(2)->position = KZVECTOR4{100, 0, 0, 1};
    EXPECT_EQ(Bhv_PushPickUpBall(Attacker(1), &Ball(), BHV_PICKUP_TEAMMATE_RULES), 1);
    EXPECT_EQ(Bhv_PushPickUpBall(Attacker(2), &Ball(), BHV_PICKUP_TEAMMATE_RULES), 0);
    EXPECT_EQ(Bhv_PushPickUpBall(Attacker(2), &Ball(), BHV_PICKUP_TEAMMATE_RULES | BHV_PICKUP_FORCE), 1);
    EXPECT_FALSE(Bhv_IsActorTopBehaviour(Attacker(1), Bhv_IsPickUpBall)) << "forced: the other chase ends";
}

TEST_F(PossessionTest, AnInterceptWithoutARootUsesTheBallHalfASecondAhead) {
    // A ball rolling away faster than a player runs: no meeting.
    PhysicsBody_SetState(&Ball().body, PHYSICS_BODY_STATE{{0, 12, 0, 1}, {0, 0, 0, 1}, {0, 0, 800, 0}, {}});
    Attacker(1)->position = KZVECTOR4{0, 0, -300, 1};
    KZVECTOR4 point{};
    float time = -1.0f;
    AI_ComputeBallInterceptPoint(Attacker(1), &Ball(), &point, &time, 0);
    EXPECT_FLOAT_EQ(time, 0.5f);
    EXPECT_NEAR(point.z, 400.0f, 1e-3);
}

TEST_F(PossessionTest, ABallBoyNearTheBallWalks) {
    PhysicsBody_SetState(&Ball().body, PHYSICS_BODY_STATE{{0, 12, 0, 1}, {0, 0, 0, 1}, {}, {}});
    BHV_PICKUPBALL chase(Attacker(1), &Ball());
    EXPECT_FLOAT_EQ(chase.GetSpeedScale(Attacker(1)), 1.0f) << "players run";
}

TEST_F(PossessionTest, AChaserWhoStopsGainingOnABallOutOfBoundsIsHandedIt) {
    GameType_SetGameState(18);
    PhysicsBody_SetState(&Ball().body, PHYSICS_BODY_STATE{{900, 12, 0, 1}, {0, 0, 0, 1}, {}, {}});
    Ball().state = AIBALL_STATE_AT_REST;
    AI_PLAYER* chaser = Attacker(1);
    chaser->position = KZVECTOR4{300, 0, 0, 1};
    world_.world->game_clock.time = 10.0;
    ASSERT_EQ(Bhv_PushPickUpBall(chaser, &Ball(), 0), 1);
    BHV_PICKUPBALL* chase = Bhv_GetTopAs<BHV_PICKUPBALL>(chaser);
    ASSERT_NE(chase, nullptr);
    chase->Update(chaser);
    EXPECT_EQ(Ball().owner, nullptr) << "not before the check";
    world_.world->game_clock.time = 12.5;
    chaser->position = KZVECTOR4{330, 0, 0, 1};
    chase->Update(chaser);
    EXPECT_EQ(Ball().owner, chaser) << "30 cm gained in 2.5 s";
}

}  // namespace

namespace {

TEST_F(PossessionTest, ARunnerMeetsABallRollingTowardHim) {
    PhysicsBody_SetState(&Ball().body, PHYSICS_BODY_STATE{{0, 12, 0, 1}, {0, 0, 0, 1}, {0, 0, 100, 0}, {}});
    Attacker(1)->position = KZVECTOR4{0, 0, 641.79f, 1};
    KZVECTOR4 point{};
    float time = -1.0f;
    AI_ComputeBallInterceptPoint(Attacker(1), &Ball(), &point, &time, 0);
    EXPECT_NEAR(time, 1.0f, 1e-3) << "ball 100 cm/s toward a runner of 541.79 cm/s, 641.79 cm apart";
    // The flight prediction lets the rolling ball slow down on the floor.
    EXPECT_GT(point.z, 50.0f);
    EXPECT_LE(point.z, 100.0f);
}

}  // namespace

namespace {

TEST_F(PossessionTest, ABallNearThePlayLiesNearCentreOrNearAPlayer) {
    for (int side = 0; side < 2; ++side)
        for (AI_PLAYER* player : world_.players[side]) player->position = KZVECTOR4{0, 0, -1300, 1};
    PhysicsBody_SetState(&Ball().body, PHYSICS_BODY_STATE{{0, 12, 1066.8f, 1}, {0, 0, 0, 1}, {}, {}});
    EXPECT_TRUE(AI_IsBallNearPlay());
    PhysicsBody_SetState(&Ball().body, PHYSICS_BODY_STATE{{0, 12, 1100.0f, 1}, {0, 0, 0, 1}, {}, {}});
    EXPECT_FALSE(AI_IsBallNearPlay());
    Attacker(2)->position = KZVECTOR4{100, 0, 1100.0f, 1};
    EXPECT_TRUE(AI_IsBallNearPlay()) << "a player within 121.92 cm";
}

}  // namespace

namespace {

TEST_F(PossessionTest, AUsersControlFollowsTheBallToATeamMateButNotInADrill) {
    Attacker(0)->controller->slot = 0;
    Attacker(0)->controller->aiOverride = 0;
    Ball().AttachToPlayer(Attacker(1));
    EXPECT_EQ(AiTrace_FirstArguments("TeamAi_TransferUserControl"), std::vector<int>{0});
    Ball().DetachPropFromActor();
    AiTrace_Clear();
    GameSetup_SetMode(4, false);
    Ball().AttachToPlayer(Attacker(2));
    EXPECT_FALSE(AiTrace_HasCall("TeamAi_TransferUserControl"));
    GameSetup_SetMode(0, false);
    Attacker(0)->controller->slot = -1;
}

}  // namespace
