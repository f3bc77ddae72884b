#include "basketball/ai/mvs_free_throw.h"

#include <gtest/gtest.h>

#include "basketball/ai/actor_queries.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/free_throw_services.h"
#include "basketball/ai/mvs_requests.h"
#include "basketball/ai/player_queries.h"
#include "basketball/gameflow/gameflow_test_world.h"
#include "common/conversation/freethrow_meter.h"
#include "common/lockstep/lockstep.h"
#include "qbl/roster/player.h"
#include "qbl/roster/ratings.h"

namespace {

constexpr float kFtStep = 1.0f / 60.0f;

void FtTestSetStick(int32_t slot, float x, float y) {
    float axes[4] = {0.0f, 0.0f, x, y};
    Lockstep_SetSlotInput(slot, 1, 0, axes, 4);
}

// A trip at the line in game state 14: the shooter holds the game ball, the
// other players stand by; the test steps the shooter as his behaviour would.
class FreeThrowTripTest : public ::testing::Test, public GAMEFLOW_TEST_WORLD {
protected:
    FreeThrowTripTest() : shooter(players[0][0]) {
        FreeThrowServices_Reset();
        FreeThrow_InitModule();
        GameType_SetGameState(GAME_STATE_FREE_THROWS);
        FreeThrowTrip_Begin(shooter, 2);
        FtTestSetStick(0, 0.0f, 0.0f);
        AI_GetGameClock()->time = 100.0;
        ball.AttachPropToActor(shooter);
        for (auto& side : players)
            for (AI_PLAYER* player : side) player->motion_data->last_request_id = player->controller->input.request;
    }
    ~FreeThrowTripTest() override {
        if (ball.owner) ball.DetachPropFromActor();
        FtTestSetStick(0, 0.0f, 0.0f);
        FreeThrowServices_Reset();
        FreeThrow_InitModule();
    }

    void MakeUser(AI_PLAYER* player, int32_t slot) { player->controller->slot = slot; }
    void MakeComputer(AI_PLAYER* player) { player->controller->slot = -1; }

    // One frame: the game clock moves on, the shooter behaviour steps the
    // shooter while he holds the ball, every actor's state updates.
    void Frame() {
        AI_CLOCK* clock = AI_GetGameClock();
        clock->time += kFtStep;
        clock->last_step = kFtStep;
        if (AI_GetActorBall(shooter)) FreeThrow_UpdateShooter(shooter);
        for (auto& side : players)
            for (AI_PLAYER* player : side) Mvs_UpdateActor(player, kFtStep);
    }
    void Run(float seconds) {
        for (int32_t i = 0; i < static_cast<int32_t>(seconds / kFtStep + 0.5f); ++i) Frame();
    }

    // From the walk to the line up to the set state.
    void WalkUpToSet() {
        FreeThrow_StartRoutine(shooter);
        ASSERT_TRUE(Mvs_IsFreeThrowRoutineState(AI_REF_PTR<MVS_STATE>(Mvs_GetCurrentState(shooter))));
        Mvs_GetCurrentState(shooter)->AnimOver(nullptr, -1);
        ASSERT_EQ(Mvs_GetCurrentState(shooter)->ClassIdOf(), MVS_FREE_THROW_WAIT_FOR_PASS_STATE::ClassId);
        Frame();
        ASSERT_TRUE(FreeThrow_IsActorInSetState(shooter));
    }

    bool InShootState() { return Mvs_IsFreeThrowShootState(AI_REF_PTR<MVS_STATE>(Mvs_GetCurrentState(shooter))); }

    AI_PLAYER* shooter;
};

TEST(FreeThrowNumbers, MeterGradeBands) {
    const struct {
        float value;
        int32_t grade;
    } cases[] = {{-0.25f, 2}, {-0.26f, 1}, {0.0f, 3}, {0.25f, 5}, {0.1f, 4}, {-0.01f, 2}, {0.2499f, 4}};
    for (const auto& c : cases) EXPECT_EQ(FreeThrowMeter_Grade(c.value), c.grade) << c.value;
}

TEST(FreeThrowNumbers, MakeChanceBySkillAndError) {
    const struct {
        float error;
        float skill;
        float chance;
    } cases[] = {{0.0f, 0.9f, 0.86f}, {0.0f, 0.5f, 0.55f}, {0.25f, 0.5f, 0.0f},
                 {0.26f, 0.9f, 0.0f}, {-0.26f, 0.9f, 0.0f}, {-0.1125f, 0.9f, 1.0f - 0.19f * 1.4f}};
    for (const auto& c : cases) {
        FreeThrow_GetControl()->skill_window = c.skill;
        EXPECT_NEAR(FreeThrow_GetMakeChance(c.error), c.chance, 1e-5f) << c.error << " " << c.skill;
        EXPECT_EQ(FreeThrow_GetQuality(c.error), FreeThrow_GetMakeChance(c.error));
    }
    FreeThrow_InitModule();
}

TEST(FreeThrowNumbers, StickAxesAreRoundedToTwoDecimals) {
    FtTestSetStick(3, 0.896f, 0.0f);
    EXPECT_FLOAT_EQ(FreeThrow_GetStickMagnitude(3), 0.9f);
    EXPECT_GE(FreeThrow_GetStickMagnitude(3), 0.9f) << "counts as a full push";
    FtTestSetStick(3, 0.894f, 0.0f);
    EXPECT_LT(FreeThrow_GetStickMagnitude(3), 0.9f);
    EXPECT_EQ(FreeThrow_GetStickMagnitude(-1), 0.0f);
    FtTestSetStick(3, 0.0f, 0.0f);
}

TEST_F(FreeThrowTripTest, PerfectMeterReleaseHasFullQualityWhateverTheTarget) {
    MakeUser(shooter, 0);
    FreeThrow_GetControl()->skill_window = 0.5f;
    FREE_THROW_METER* meter = FreeThrowMeter_Get();
    meter->value = 0.2f;
    meter->perfect = 1;
    meter->released = 1;
    FreeThrow_ReleaseBall(shooter);
    EXPECT_EQ(FreeThrow_GetLastReleaseQuality(), 1.0f);
    EXPECT_EQ(FreeThrow_GetLastReleaseGrade(), 3);
    EXPECT_EQ(ball.state, AIBALL_STATE_SHOT);
    EXPECT_EQ(AI_GetActorBall(shooter), nullptr);
}

TEST_F(FreeThrowTripTest, ComputerShooterMissesOnPurposeOnlyLateInTheGame) {
    MakeComputer(shooter);
    AI_SetFreeThrowValue(0.8f);
    FreeThrow_SetMissIntent(-2);
    GAMEFLOW_FACTS facts{4, 720.0f, 5.0f, 1, {0, 0}, kFtStep};
    GameFlow_SetFacts(facts);
    FreeThrow_ReleaseBall(shooter);
    EXPECT_EQ(FreeThrow_GetLastReleaseQuality(), 0.0f);
    // Earlier in the quarter the same request changes nothing.
    ball.AttachPropToActor(shooter);
    facts.PeriodTimeLeft = 5.1f;
    GameFlow_SetFacts(facts);
    FreeThrow_ReleaseBall(shooter);
    EXPECT_FLOAT_EQ(FreeThrow_GetLastReleaseQuality(), 0.8f);
    ball.AttachPropToActor(shooter);
    facts.Period = 3;
    facts.PeriodTimeLeft = 2.0f;
    GameFlow_SetFacts(facts);
    FreeThrow_ReleaseBall(shooter);
    EXPECT_FLOAT_EQ(FreeThrow_GetLastReleaseQuality(), 0.8f);
    GameFlow_ResetFacts();
}

TEST_F(FreeThrowTripTest, UserWhoNeverShootsShootsAfterTenSecondsWithAWarningBelowFour) {
    MakeUser(shooter, 0);
    WalkUpToSet();
    Run(5.9f);
    EXPECT_EQ(FreeThrowMeter_Get()->warn_count, 0) << "more than 4 s are left";
    Run(0.2f);
    EXPECT_EQ(FreeThrowMeter_Get()->warn_count, 1);
    EXPECT_FALSE(FreeThrow_IsIdle()) << "no pause while the shooter is set";
    Run(3.75f);
    EXPECT_TRUE(FreeThrow_IsActorInSetState(shooter)) << "under 10 s";
    Run(0.2f);
    EXPECT_TRUE(InShootState());
    EXPECT_EQ(FreeThrowMeter_Get()->timed_out, 1);
}

TEST_F(FreeThrowTripTest, UserShootsWithAFullPushOnlyOnceArmed) {
    MakeUser(shooter, 0);
    FtTestSetStick(0, 1.0f, 0.0f);  // held from before the set-up
    WalkUpToSet();
    Run(1.0f);
    EXPECT_TRUE(FreeThrow_IsActorInSetState(shooter)) << "a push held from before never shoots";
    FtTestSetStick(0, 0.0f, 0.0f);
    Frame();
    FtTestSetStick(0, 0.896f, 0.0f);
    Frame();
    EXPECT_TRUE(InShootState());
}

TEST_F(FreeThrowTripTest, ComputerShootsOnlyAfterHalfASecondAndItsCommand) {
    MakeComputer(shooter);
    WalkUpToSet();
    Run(2.0f);
    EXPECT_TRUE(FreeThrow_IsActorInSetState(shooter)) << "no command 135 yet";
    // A fresh set state: the command is there from its start.
    FreeThrow_InitModule();
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(AI_New<MVS_FREE_THROW_SET_STATE>(shooter)), 0);
    shooter->controller->command = FREE_THROW_SHOOT_COMMAND;
    Run(0.45f);
    EXPECT_TRUE(FreeThrow_IsActorInSetState(shooter));
    Run(0.1f);
    EXPECT_TRUE(InShootState());
}

TEST_F(FreeThrowTripTest, FirstShotOfEveryTripQueuesDirectorEvent145) {
    for (int32_t awarded = 1; awarded <= 3; ++awarded) {
        FreeThrowTrip_Begin(shooter, awarded);
        AiTrace_Clear();
        for (int32_t shot = 0; shot < awarded; ++shot) {
            if (!ball.owner) ball.AttachPropToActor(shooter);
            Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(AI_New<MVS_FREE_THROW_SHOOT_STATE>(shooter)), 0);
            FreeThrow_ReleaseBall(shooter);
            Mvs_GetCurrentState(shooter)->AnimOver(nullptr, -1);
            const int32_t events = CountTrace("Director_QueueEvent");
            EXPECT_EQ(events, 1) << "trip of " << awarded << ", shot " << shot + 1;
            const bool more = shot + 1 < awarded;
            EXPECT_EQ(Mvs_GetCurrentState(shooter)->ClassIdOf() == MVS_FREE_THROW_WAIT_FOR_PASS_STATE::ClassId, more);
        }
    }
}

TEST_F(FreeThrowTripTest, MoreShotsGoBackToWaitForThePassOnlyInGameState14) {
    FreeThrowTrip_Begin(shooter, 2);
    GameType_SetGameState(GAME_STATE_LIVE);
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(AI_New<MVS_FREE_THROW_SHOOT_STATE>(shooter)), 0);
    FreeThrow_ReleaseBall(shooter);
    Mvs_GetCurrentState(shooter)->AnimOver(nullptr, -1);
    EXPECT_NE(Mvs_GetCurrentState(shooter)->ClassIdOf(), MVS_FREE_THROW_WAIT_FOR_PASS_STATE::ClassId);
}

TEST_F(FreeThrowTripTest, LastReleaseStartsTheLaneBoxoutsAndAThirdRegistrationOverwritesEntry1) {
    AI_PLAYER* d1 = players[1][0];
    AI_PLAYER* o1 = players[0][1];
    AI_PLAYER* d2 = players[1][1];
    AI_PLAYER* o2 = players[0][2];
    AI_PLAYER* o3 = players[0][3];
    FreeThrow_RegisterLanePair(d1, shooter);  // the shooter is never a partner
    EXPECT_EQ(FreeThrow_GetLanePair(0)->defense, nullptr);
    FreeThrow_RegisterLanePair(d1, o1);
    FreeThrow_RegisterLanePair(d2, o2);
    FreeThrow_RegisterLanePair(d2, o3);
    EXPECT_EQ(FreeThrow_GetLanePair(0)->offense, o1);
    EXPECT_EQ(FreeThrow_GetLanePair(1)->offense, o3);
    EXPECT_FALSE(FreeThrow_IsInLaneBoxout(d1));

    FreeThrowTrip_Begin(shooter, 1);
    MakeComputer(shooter);
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(AI_New<MVS_FREE_THROW_SHOOT_STATE>(shooter)), 0);
    FreeThrow_ReleaseBall(shooter);
    EXPECT_EQ(Mvs_GetCurrentState(d1)->ClassIdOf(), MVS_FREE_THROW_BOXOUT_DEFENSE_STATE::ClassId);
    EXPECT_EQ(Mvs_GetCurrentState(o1)->ClassIdOf(), MVS_FREE_THROW_BOXOUT_OFFENSE_STATE::ClassId);
    EXPECT_EQ(Mvs_GetCurrentState(d2)->ClassIdOf(), MVS_FREE_THROW_BOXOUT_DEFENSE_STATE::ClassId);
    EXPECT_EQ(Mvs_GetCurrentState(o3)->ClassIdOf(), MVS_FREE_THROW_BOXOUT_OFFENSE_STATE::ClassId);
    EXPECT_FALSE(FreeThrow_IsInLaneBoxout(o2));
    EXPECT_EQ(CountTrace("MultiAnim_StartPairAnimation"), 2);
    EXPECT_EQ(FreeThrow_GetLaneBoxoutTime(o1), static_cast<float>(AI_GetGameClock()->time));
    // The offense boxout takes only the rebound request.
    MVS_STATE* offense = Mvs_GetCurrentState(o1);
    EXPECT_EQ(offense->HandleRequest(127, 0), 6);
    EXPECT_EQ(offense->HandleRequest(126, 0), 1);
}

TEST_F(FreeThrowTripTest, DefenderLeavesTheBoxoutOnlyForAFullPushAwayFromHisPartner) {
    AI_PLAYER* defender = players[1][0];
    AI_PLAYER* attacker = players[0][1];
    defender->position = {0, 0, 0, 1};
    attacker->position = {0, 0, 100, 1};
    const uint32_t toward = Actor_GetHeadingToActor(defender, attacker);
    const struct {
        float push;
        int32_t off;
        bool leaves;
    } cases[] = {{0.99f, 0x8000, false}, {1.0f, 27307, false}, {1.0f, 27308, true}, {1.0f, -27308, true},
                 {1.0f, 0, false}};
    for (const auto& c : cases) {
        FreeThrow_ClearLanePairs();
        FreeThrow_RegisterLanePair(defender, attacker);
        FreeThrow_StartLaneBoxouts();
        GameType_SetGameState(GAME_STATE_LIVE);
        defender->controller->slot = 1;
        defender->controller->input.stickSpeed = c.push;
        defender->controller->input.stickDirection = (toward + static_cast<uint32_t>(c.off)) & 0xffffu;
        Mvs_GetCurrentState(defender)->Update();
        EXPECT_EQ(!FreeThrow_IsInLaneBoxout(defender), c.leaves) << c.push << " " << c.off;
        defender->controller->input.stickSpeed = 0.0f;
        GameType_SetGameState(GAME_STATE_FREE_THROWS);
    }
    // A computer defender keeps on whatever his stick says.
    FreeThrow_ClearLanePairs();
    FreeThrow_RegisterLanePair(defender, attacker);
    FreeThrow_StartLaneBoxouts();
    GameType_SetGameState(GAME_STATE_LIVE);
    defender->controller->slot = -1;
    defender->controller->input.stickSpeed = 1.0f;
    defender->controller->input.stickDirection = (toward + 0x8000u) & 0xffffu;
    Mvs_GetCurrentState(defender)->Update();
    EXPECT_TRUE(FreeThrow_IsInLaneBoxout(defender));
    // The end of live play ends it.
    GameType_SetGameState(GAME_STATE_DEAD_BALL);
    Mvs_GetCurrentState(defender)->Update();
    EXPECT_FALSE(FreeThrow_IsInLaneBoxout(defender));
}

TEST_F(FreeThrowTripTest, WaitAfterALaneReactionLastsSixSeconds) {
    FreeThrow_BeginWait();
    AI_GetGameClock()->time += 5.9;
    EXPECT_EQ(FreeThrow_IsWaiting(), 1);
    Mvs_GetQblData(shooter)->qbl_flags |= MVS_QBL_FLAG_39;
    EXPECT_EQ(FreeThrow_IsWaiting(), 0) << "flag 39 ends the answer";
    EXPECT_EQ(FreeThrow_GetWaitMode(), 2) << "without touching the mode";
    Mvs_GetQblData(shooter)->qbl_flags &= ~MVS_QBL_FLAG_39;
    AI_GetGameClock()->time += 0.1;
    EXPECT_EQ(FreeThrow_IsWaiting(), 0);
    EXPECT_EQ(FreeThrow_GetWaitMode(), 0);
}

TEST_F(FreeThrowTripTest, HeldOrLineupChangeParksTheShooterInTheWaitState) {
    MakeUser(shooter, 0);
    Team_SetLineupChangePending(1, 1);
    FreeThrow_UpdateShooter(shooter);
    EXPECT_TRUE(Mvs_IsFreeThrowWaitState(AI_REF_PTR<MVS_STATE>(Mvs_GetCurrentState(shooter))));
    Frame();
    EXPECT_TRUE(Mvs_IsFreeThrowWaitState(AI_REF_PTR<MVS_STATE>(Mvs_GetCurrentState(shooter))));
    Team_SetLineupChangePending(1, 0);
    Frame();
    EXPECT_TRUE(FreeThrow_IsActorInSetState(shooter)) << "the wait state retries every frame";
}

TEST_F(FreeThrowTripTest, RefusedSetUpRequestStillAnswersOne) {
    shooter->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;
    EXPECT_EQ(FreeThrow_TryBeginSetUp(shooter), 1);
    FreeThrow_SetHeld(1);
    EXPECT_EQ(FreeThrow_TryBeginSetUp(shooter), 0);
    GameType_SetGameState(17);
    EXPECT_EQ(FreeThrow_TryBeginSetUp(shooter), 1) << "the hold is ignored in game state 17";
}

TEST_F(FreeThrowTripTest, StatesKeepTheirIdentities) {
    const struct {
        MVS_STATE* state;
        int32_t type;
        uint32_t hash;
    } cases[] = {
        {AI_New<MVS_FREE_THROW_SETTING_UP_STATE>(shooter), 24, 0x881070b0u},
        {AI_New<MVS_FREE_THROW_SET_STATE>(shooter), 25, 0xea552e19u},
        {AI_New<MVS_FREE_THROW_SHOOT_STATE>(shooter), 26, 0x1abffcccu},
        {AI_New<MVS_FREE_THROW_ROUTINE_STATE>(shooter), 23, KZStringCrcConst("Free Throw Routine State")},
    };
    for (const auto& c : cases) {
        AI_REF_PTR<MVS_STATE> held(c.state);
        EXPECT_EQ(c.state->GetStateType(), c.type);
        EXPECT_EQ(c.state->GetStateNameHash(), c.hash);
        EXPECT_EQ(c.state->GetCreateFunction(), nullptr);
    }
    EXPECT_EQ(0x881070b0u, KZStringCrcConst("Free Throw Setting Up State"));
}

TEST(FreeThrowReactions, ChanceByPeriodRatingAndMargin) {
    const struct {
        float rating;
        int32_t period_index;
        int32_t margin;
        float chance;
    } cases[] = {
        {0.0f, 0, 0, 0.1f},   {15.0f, 3, 0, 0.25f}, {30.0f, 2, -20, 0.25f},
        {0.0f, 4, 0, 0.2f},   {15.0f, 4, 0, 0.8f},  {15.0f, 4, -15, 0.0f}, {15.0f, 5, -14, 0.8f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(FreeThrow_ComputeReactionChance(c.rating, c.period_index, 0, c.margin), c.chance)
            << c.rating << " " << c.period_index << " " << c.margin;
}

TEST_F(FreeThrowTripTest, TrailingBy15LateTheReactionIsNeverDrawn) {
    GAMEFLOW_FACTS facts{5, 720.0f, 100.0f, 1, {-15, 15}, kFtStep};
    GameFlow_SetFacts(facts);
    PLAYERDATA body{};
    Player_SetAttribute57(&body, 15);
    AiPlayerFacts_Set(AiPlayerFacts_Make(shooter, &body, 0));
    for (int32_t i = 0; i < 20; ++i) EXPECT_EQ(FreeThrow_ReactionChance(0.3f), 1.0f);
    AiPlayerFacts_Clear();
    GameFlow_ResetFacts();
}

TEST_F(FreeThrowTripTest, LineUpStateReleasesItsActorOutsideTheFreeThrowStates) {
    AI_PLAYER* lane = players[1][2];
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(AI_New<MVS_MULTI_FREE_THROW_STATE>(lane)), 0);
    Mvs_GetCurrentState(lane)->Update();
    EXPECT_EQ(Mvs_GetCurrentState(lane)->ClassIdOf(), MVS_MULTI_FREE_THROW_STATE::ClassId) << "state 14 keeps him";
    GameType_SetGameState(GAME_STATE_LIVE);
    Mvs_GetCurrentState(lane)->Update();
    EXPECT_NE(Mvs_GetCurrentState(lane)->ClassIdOf(), MVS_MULTI_FREE_THROW_STATE::ClassId);
    // A reaction ends in the wait for the pass.
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(AI_New<MVS_FREE_THROW_REACTION_STATE>(lane)), 0);
    EXPECT_TRUE(Mvs_IsInFreeThrowReactionState(lane));
    Mvs_GetCurrentState(lane)->AnimOver(nullptr, -1);
    EXPECT_EQ(Mvs_GetCurrentState(lane)->ClassIdOf(), MVS_FREE_THROW_WAIT_FOR_PASS_STATE::ClassId);
}

TEST_F(FreeThrowTripTest, WhoShootsByTheControllerRecord) {
    CON_CONTROLLER* c = shooter->controller;
    const struct {
        int32_t slot;
        uint32_t flags;
        bool situation;
        int32_t step;
        int32_t computer;
        int32_t user_slot;
    } cases[] = {
        {-1, 0, false, 0, 1, -1},       {3, 0, false, 0, 0, 3},      {3, 0x20000, false, 0, 1, -1},
        {3, 0, true, 0, 1, -1},         {3, 0, true, 2, 0, 3},
    };
    for (const auto& k : cases) {
        c->slot = k.slot;
        c->flags = k.flags;
        Situation_SetRunning(k.situation);
        Situation_SetStepAndModeFlag(k.step, 0);
        EXPECT_EQ(FreeThrow_IsComputerControlled(c), k.computer) << k.slot << " " << k.flags;
        FreeThrow_SelectUserSlot(c);
        EXPECT_EQ(FreeThrow_GetControl()->user_slot, k.user_slot);
        EXPECT_EQ(FreeThrowMeter_Get()->user_slot, k.user_slot) << "the meter follows";
        EXPECT_EQ(FreeThrow_GetControl()->reselect_slot, 0);
    }
    Situation_SetRunning(false);
    Situation_SetStepAndModeFlag(0, 0);
    c->slot = -1;
    c->flags = 0;
}

TEST_F(FreeThrowTripTest, LaneReactionPlaysTheEmotionOfLanePlayersOnly) {
    AI_PLAYER* lane = players[1][1];
    Bhv_SetHasFtLane(lane, 1);
    AiTrace_Clear();
    FreeThrow_OnLaneReaction(lane, players[1][2]);
    EXPECT_EQ(CountTrace("Mvs_TryOneShotEmotion"), 1);
}

}  // namespace
