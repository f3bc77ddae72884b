#include "basketball/ai/team_play.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/bhv_triple_threat.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/team_play_services.h"
#include "basketball/ai/team_tendency_services.h"
#include "basketball/ai/teamai_phases.h"
#include "basketball/ai/teamai_test_scene.h"
#include "basketball/ai/tendency_guarding.h"
#include "basketball/ai/tendency_recording.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/ai_calltrace.h"

namespace {

std::unique_ptr<TEAM_TENDENCY_PROFILE> MakePlayProfile(int32_t mode) {
    auto profile = std::make_unique<TEAM_TENDENCY_PROFILE>();
    std::memset(static_cast<void*>(profile.get()), 0, sizeof(TEAM_TENDENCY_PROFILE));
    profile->size = TENDENCY_PROFILE_SIZE;
    profile->mode = mode;
    return profile;
}

void SetTripleThreatCounts(TEAM_TENDENCY_PROFILE* profile, int32_t position, const uint16_t counts[5]) {
    TENDENCY_RECORDING_BLOCK block;
    TendencyRec_ReadRecordedBlock(profile, &block);
    std::memcpy(block.triple_threat_counts[position], counts, 5 * sizeof(uint16_t));
    TendencyRec_WriteRecordedBlock(profile, block);
}

float DrawNearOne() { return 0.999f; }

// The calls of the traced name whose first argument is the value.
int32_t TracedWith(const char* name, float value) {
    int32_t count = 0;
    for (int32_t i = 0; i < AiTrace_GetCount(); ++i) {
        const AI_TRACE_ENTRY* entry = AiTrace_GetEntry(i);
        if (std::strcmp(entry->name, name) == 0 && entry->first == value) ++count;
    }
    return count;
}
float DrawZero() { return 0.0f; }

// Team 0 attacks and plays from a mode-2 profile in live play.
class TeamPlayFixture : public ::testing::Test {
protected:
    TeamPlayFixture() : profile_(MakePlayProfile(TENDENCY_MODE_PLAYING)) {
        Team_SetTendencyProfileForTests(Offense(), profile_.get());
        GameType_SetGameState(10);
        TeamPlay_FillState(Offense(), profile_.get(), State());
        TeamPlay_FillState(Defense(), nullptr, TeamPlay_GetState(Defense()));
        Ball_SetPrePlayPhaseForTests(0);
        AiTrace_Clear();
    }
    ~TeamPlayFixture() override {
        Ball_SetPrePlayPhaseForTests(0);
        Team_SetTendencyProfileForTests(Offense(), nullptr);
        Team_SetTendencyProfileForTests(Defense(), nullptr);
        TeamPlay_FillState(Offense(), nullptr, State());
        for (AI_PLAYER* player : world_.scene.players) {
            if (player->controller) player->controller->slot = -1;
            for (int32_t a : {11, 12, 23}) player->attribute_cache[a] = -1.0f;
        }
    }
    static AI_TEAM* Offense() { return AI_GetTeam(0); }
    static AI_TEAM* Defense() { return AI_GetTeam(1); }
    TEAM_PLAY_STATE* State() { return TeamPlay_GetState(Offense()); }
    TEAMAI_TEST_SCENE world_;
    std::unique_ptr<TEAM_TENDENCY_PROFILE> profile_;
};

TEST(TeamPlayTripleThreat, OnlyTheRecordedMoveCanBeChosen) {
    const uint16_t counts[5] = {0, 0, 5, 0, 0};
    EXPECT_EQ(TeamPlay_PickMoveFromCounts(counts, DrawNearOne), 2);
    EXPECT_EQ(TeamPlay_PickMoveFromCounts(counts, DrawZero), 2);
    const uint16_t none[5] = {};
    EXPECT_EQ(TeamPlay_PickMoveFromCounts(none, DrawZero), -1);
    const uint16_t two[5] = {3, 0, 0, 0, 1};  // the last move wins with 1/4
    EXPECT_EQ(TeamPlay_PickMoveFromCounts(two, [] { return 0.2f; }), 4);
    EXPECT_EQ(TeamPlay_PickMoveFromCounts(two, [] { return 0.3f; }), 0);
}

TEST_F(TeamPlayFixture, TheStanceEndsInTheRecordedMovesOrWaitsWithoutAny) {
    AI_PLAYER* player = world_.Attacker(1);
    world_.GiveBall(player);
    TeamPlay_StartTripleThreat(player, -1.0f);  // already over
    AI_REF_PTR<BHV_BASE> stance = Bhv_GetTopBehaviour(Bhv_GetStack(player));
    ASSERT_TRUE(stance);
    EXPECT_EQ(stance->Update(player), 0);  // all counts zero: nothing to chain
    const uint16_t counts[5] = {0, 0, 5, 0, 0};
    SetTripleThreatCounts(profile_.get(), player->position_slot, counts);
    EXPECT_EQ(stance->Update(player), 2);
    EXPECT_GE(AiTrace_CountNamed("Bhv_PushTripleThreatScript"), 1);
    int32_t move = -1;
    EXPECT_TRUE(TeamPlay_PickTripleThreatMove(player, &move));
    EXPECT_EQ(move, 2);
    world_.GiveBall(nullptr);
    TeamPlay_StartTripleThreat(player, 10.0f);
    AI_REF_PTR<BHV_BASE> without_ball = Bhv_GetTopBehaviour(Bhv_GetStack(player));
    EXPECT_EQ(without_ball->Update(player), 1);
}

TEST_F(TeamPlayFixture, AnAllZeroProfileGivesZeroDefenceShares) {
    for (float share : State()->defence_shares) EXPECT_EQ(share, 0.0f);
    EXPECT_EQ(State()->current_bucket, -1);
    profile_->defence_time = 10.0f;
    profile_->on_ball_time = 4.0f;
    profile_->off_ball_time[2] = 3.0f;
    TeamPlay_FillState(Offense(), profile_.get(), State());
    EXPECT_FLOAT_EQ(State()->defence_shares[0], 0.4f);
    EXPECT_FLOAT_EQ(State()->defence_shares[3], 0.3f);
}

TEST_F(TeamPlayFixture, PostAveragesCountOnlyTimedRecordsOfThePosition) {
    profile_->list_k2[0].flags = 2u | (5u << 14) | (3u << 22);
    profile_->list_k2[1].flags = 2u | (5u << 14) | (1u << 22);
    profile_->list_k2[2].flags = 2u | (3u << 22);  // no time: not counted
    TeamPlay_FillState(Offense(), profile_.get(), State());
    EXPECT_FLOAT_EQ(State()->post_count_averages[2], 2.0f);
    EXPECT_EQ(State()->post_count_averages[3], 0.0f);
}

TEST_F(TeamPlayFixture, EachRestartHandsTheOffenseToTheTeamAiOnce) {
    TeamAi_SetPhase(Offense(), 0);
    Ball_SetPrePlayPhaseForTests(3);
    for (int32_t frame = 0; frame < 3; ++frame) TeamPlay_UpdateOffense(Offense());
    EXPECT_EQ(TeamAi_GetTeamPhase(Offense()), 0);
    EXPECT_EQ(State()->block.play_state, 4);
    Ball_SetPrePlayPhaseForTests(0);
    TeamPlay_UpdateOffense(Offense());
    EXPECT_EQ(TeamAi_GetTeamPhase(Offense()), 3);
    TeamAi_SetPhase(Offense(), 0);
    for (int32_t frame = 0; frame < 3; ++frame) TeamPlay_UpdateOffense(Offense());
    EXPECT_EQ(TeamAi_GetTeamPhase(Offense()), 0);
    // The learned plan itself is never built by the frame update.
    EXPECT_EQ(State()->block.plan.active, 0);
    EXPECT_EQ(State()->bucket_entries[0] + State()->bucket_entries[1] + State()->bucket_entries[2], 1);
}

TEST_F(TeamPlayFixture, TheDefenseResetClearsThePlayEveryFrame) {
    Team_SetTendencyProfileForTests(Defense(), profile_.get());
    TEAM_PLAY_STATE* state = TeamPlay_GetState(Defense());
    state->block.plan.active = 1;
    state->block.handover_state = 2;
    state->saved_inbound.flags = 3;
    state->current_bucket = 2;
    TeamPlay_ResetDefense(Defense());
    EXPECT_EQ(state->block.plan.active, 0);
    EXPECT_EQ(state->block.handover_state, 0);
    EXPECT_EQ(state->block.play_state, 4);
    EXPECT_EQ(state->block.wait_timer, -1.0f);
    EXPECT_EQ(state->saved_inbound.flags, 0u);
    EXPECT_EQ(state->current_bucket, -1);
}

TEST_F(TeamPlayFixture, NearTheBasketADrawBelowThePassRateAsksForRequestC) {
    const float basket_z = CourtGeometry_Get()->BasketZ;
    AI_PLAYER* passer = world_.Attacker(0);
    AI_PLAYER* receiver = world_.Attacker(1);
    world_.Place(passer, 0.0f, basket_z - 500.0f);
    world_.Place(receiver, 200.0f, basket_z - 300.0f);
    TEAM_TENDENCY_TABLES* tables = TeamTendency_GetTables(Offense());
    for (float& rate : tables->moving_passer_rates) rate = 1.0f;
    PlayStep_DecidePass(passer, receiver, 1);
    EXPECT_EQ(TracedWith("Bhv_RequestLearnedPass", 2.0f), 1);
    for (float& rate : tables->moving_passer_rates) rate = 0.0f;
    PlayStep_DecidePass(passer, receiver, 1);
    EXPECT_EQ(TracedWith("Bhv_RequestLearnedPass", 1.0f), 1);
    world_.Place(passer, 0.0f, 0.0f);  // far from the basket: the rate is not asked
    for (float& rate : tables->moving_passer_rates) rate = 1.0f;
    PlayStep_DecidePass(passer, receiver, 0);
    EXPECT_EQ(TracedWith("Bhv_RequestLearnedPass", 0.0f), 1);
    TeamTendency_BuildTables(nullptr, Offense(), tables);
}

TEST_F(TeamPlayFixture, AnInboundListOfOnlyTheInboundersSlotSavesEntryZero) {
    AI_PLAYER* inbounder = world_.Attacker(0);
    world_.Place(inbounder, 0.0f, -1000.0f);  // backcourt
    for (int32_t i = 0; i < TENDENCY_SPOT_ENTRIES; ++i) {
        profile_->backcourt_inbounds.entries[i].flags = static_cast<uint32_t>(inbounder->position_slot);
        profile_->backcourt_inbounds.entries[i].first = TENDENCY_POINT{static_cast<int16_t>(i + 1), 0};
    }
    TeamPlay_ChooseInboundEntry(inbounder);
    EXPECT_EQ(State()->block.play_state, 2);
    EXPECT_EQ(State()->saved_inbound.first.x, 1);
    profile_->backcourt_inbounds.entries[7].flags = 0x8u | 4u;  // another slot, come to the ball
    TeamPlay_ChooseInboundEntry(inbounder);
    EXPECT_EQ(State()->saved_inbound.first.x, 8);
    AI_PLAYER* receiver = AiTeam_GetPlayerAtSlot(Offense(), 4);
    ASSERT_NE(receiver, nullptr);
    KZVECTOR4 spot{};
    EXPECT_TRUE(TeamPlay_GetInboundReceiverSpot(receiver, &spot));
    AI_PLAYER* target = nullptr;
    EXPECT_TRUE(TeamPlay_GetInboundTarget(inbounder, &target));
    EXPECT_EQ(target, receiver);
}

TEST_F(TeamPlayFixture, ACatchNotDeepInTheFrontcourtChangesNothing) {
    AI_PLAYER* player = world_.Attacker(2);
    world_.Place(player, 0.0f, 304.8f);
    State()->hold_rates[player->position_slot] = 1.0f;
    const TEAM_PLAY_STATE before = *State();
    TeamPlay_OnFrontcourtCatch(player);
    EXPECT_EQ(std::memcmp(&before, State(), sizeof(before)), 0);
    EXPECT_EQ(Bhv_GetTopAs<BHV_TRIPLETHREATONCATCH>(player), nullptr);
}

TEST_F(TeamPlayFixture, ASetUpCatchWatchesTheCatcherAndCountsPassesByClass) {
    AI_PLAYER* catcher = world_.Attacker(2);
    TeamPlay_WatchAfterCatch(catcher, 2);
    EXPECT_EQ(State()->watched_player, catcher);
    EXPECT_EQ(State()->block.play_state, 1);
    AI_PLAYER* passer = world_.Attacker(0);
    world_.Place(passer, 0.0f, 700.0f);
    const int32_t bucket = TeamTendency_GetCurrentBucket();
    TeamPlay_CountPass(passer, catcher, true, false, KZVECTOR4{0, 0, 700, 1});
    TeamPlay_CountPass(passer, catcher, false, true, KZVECTOR4{0, 0, 700, 1});
    TeamPlay_CountPass(passer, catcher, false, false, KZVECTOR4{600, 0, 700, 1});
    EXPECT_EQ(State()->pass_counts[bucket][0], 1);
    EXPECT_EQ(State()->pass_counts[bucket][1], 1);
    EXPECT_EQ(State()->pass_counts[bucket][2], 1);
    world_.Place(passer, 0.0f, 300.0f);  // not past the frontcourt line
    TeamPlay_CountPass(passer, catcher, true, false, KZVECTOR4{0, 0, 700, 1});
    EXPECT_EQ(State()->pass_counts[bucket][1], 1);
}

// Defender 0 guards the ball handler, attacker 0, deep in the frontcourt.
class TendencyGuarding : public TeamPlayFixture {
protected:
    TendencyGuarding() {
        Team_SetTendencyProfileForTests(Defense(), profile_.get());
        world_.MatchUp(0);
        world_.scene.ball->AttachToPlayer(world_.Attacker(0));
        world_.Place(world_.Attacker(0), 0.0f, 800.0f);
        world_.Place(world_.Defender(0), 0.0f, 800.0f + 200.0f);
        world_.Attacker(0)->attribute_cache[12] = 0.85f;   // band 0
        world_.Defender(0)->attribute_cache[23] = 0.75f;  // grade 2
    }
    TEAM_PLAY_STATE* DefenseState() { return TeamPlay_GetState(Defense()); }
};

TEST_F(TendencyGuarding, ADefenderExactlyTwelveFeetAwayIsNotAnEligibleGuard) {
    EXPECT_TRUE(TendencyRec_IsEligibleGuard(world_.Defender(0)));
    world_.Place(world_.Defender(0), 0.0f, 800.0f + 365.76f);
    EXPECT_FALSE(TendencyRec_IsEligibleGuard(world_.Defender(0)));
    world_.Place(world_.Defender(0), 0.0f, 800.0f + 365.0f);
    world_.Defender(0)->controller->slot = 0;  // a user's defender
    EXPECT_FALSE(TendencyRec_IsEligibleGuard(world_.Defender(0)));
}

TEST_F(TendencyGuarding, AClassWithoutRecordedTimeNeverBecomesDue) {
    EXPECT_EQ(TendencyRec_GetMatchupClass(world_.Defender(0), world_.Attacker(0)), 8);
    profile_->matchups[8].count = 5;
    TeamPlay_AccumulateGuardClockBy(Defense(), 1000.0f);
    EXPECT_FALSE(TeamPlay_FindDueGuard(Defense(), nullptr, nullptr));
    profile_->matchups[8].time = 10.0f;  // 0.5 events a second
    AI_PLAYER* defender = nullptr;
    AI_PLAYER* attacker = nullptr;
    EXPECT_TRUE(TeamPlay_FindDueGuard(Defense(), &defender, &attacker));
    EXPECT_EQ(defender, world_.Defender(0));
    EXPECT_EQ(attacker, world_.Attacker(0));
}

TEST_F(TendencyGuarding, AGuardEventResetsOnlyItsClassClock) {
    DefenseState()->guard_clock[0][0] = 7.0f;
    TeamPlay_AccumulateGuardClockBy(Defense(), 1.5f);
    EXPECT_FLOAT_EQ(DefenseState()->guard_clock[2][0], 1.5f);
    TeamPlay_ResetGuardClock(world_.Defender(0));
    EXPECT_EQ(DefenseState()->guard_clock[2][0], 0.0f);
    EXPECT_EQ(DefenseState()->guard_clock[0][0], 7.0f);
}

TEST_F(TendencyGuarding, ARecordingDefenceTimesAndCountsItsGuards) {
    profile_->mode = TENDENCY_MODE_RECORDING;
    TendencyRec_AccumulateGuarding(Defense(), 0.5f);
    TendencyRec_CountGuardEvent(world_.Defender(0));
    EXPECT_FLOAT_EQ(profile_->matchups[8].time, 0.5f);
    EXPECT_EQ(profile_->matchups[8].count, 1);
    profile_->matchups[8].count = 2147483647;
    profile_->matchups[8].time = 9.0f;
    TendencyRec_CountGuardEvent(world_.Defender(0));
    EXPECT_EQ(profile_->matchups[8].count, 1073741824);
    EXPECT_FLOAT_EQ(profile_->matchups[8].time, 4.5f);
}

TEST_F(TendencyGuarding, UserEventsCountOnlyForAUserOfARecordingTeam) {
    profile_->mode = TENDENCY_MODE_RECORDING;
    TendencyRec_LoadRecordingBlock(Offense());
    AI_PLAYER* user = world_.Attacker(1);
    TendencyRec_CountUserEventA(user);
    EXPECT_EQ(profile_->user_event_a, 0);
    user->controller->slot = 0;
    TendencyRec_CountUserEventA(user);
    profile_->user_event_b = 2147483647;
    TendencyRec_CountUserEventB(user);
    TendencyRec_CountUserEventByType(user, 3);
    TendencyRec_CountEvent50(user);
    EXPECT_EQ(profile_->user_event_a, 1);
    EXPECT_EQ(profile_->user_event_b, 1073741824);
    EXPECT_EQ(profile_->user_events_by_type[0], 1);
    const TENDENCY_RECORDING_BLOCK* block = TendencyRec_GetRecordingBlock(Offense());
    const int32_t slot = TendencyRec_GetCurrentSlot(Offense());
    EXPECT_EQ(block->event_values[51][slot], 1.0f);
    EXPECT_EQ(block->event_values[50][slot], 1.0f);
}

TEST_F(TendencyGuarding, TheGradeAverageNeedsAPlayingTeamAndACountedGrade) {
    AI_PLAYER* player = world_.Defender(0);
    player->attribute_cache[11] = 0.85f;  // grade 1
    profile_->attacker_grades[1] = TENDENCY_COUNT_SUM{4, 10};
    EXPECT_FLOAT_EQ(TendencyRec_GetGradeAverage(player, -1.0f), 2.5f);
    profile_->attacker_grades[1].count = 0;
    EXPECT_FLOAT_EQ(TendencyRec_GetGradeAverage(player, -1.0f), -1.0f);
}

}  // namespace

namespace {

TEST_F(TeamPlayFixture, TheGameStartBuildsTablesBeforeFillingThePlayState) {
    for (int32_t i = 0; i < 2; ++i) {
        profile_->possessions[i].bucket_and_margin = 4u;
        profile_->possessions[i].play_kinds[2] = 2;
        profile_->possessions[i].actions[0] = TENDENCY_ACTION{20, 20, static_cast<uint8_t>(1 | (3 << 4)), 0, {500, 900}};
    }
    profile_->defence_time = 8.0f;
    profile_->on_ball_time = 2.0f;
    profile_->size = 1;  // an old layout: zeroed but for name and mode
    TeamPlay_StartGame();
    EXPECT_EQ(profile_->size, TENDENCY_PROFILE_SIZE);
    EXPECT_EQ(profile_->mode, TENDENCY_MODE_PLAYING);
    EXPECT_EQ(TeamTendency_GetTables(Offense())->play_kinds[2][2].share, 0.0f);
    EXPECT_EQ(State()->defence_shares[0], 0.0f);
    profile_->possessions[0].bucket_and_margin = 4u;
    profile_->possessions[0].play_kinds[2] = 2;
    profile_->possessions[0].actions[0] = TENDENCY_ACTION{20, 20, static_cast<uint8_t>(1 | (3 << 4)), 0, {500, 900}};
    profile_->defence_time = 8.0f;
    profile_->on_ball_time = 2.0f;
    TeamPlay_StartGame();
    EXPECT_EQ(TeamTendency_GetTables(Offense())->play_kinds[2][2].share, 1.0f);
    EXPECT_FLOAT_EQ(State()->defence_shares[0], 0.25f);
    EXPECT_FLOAT_EQ(State()->hold_rates[3], 1.0f);
    EXPECT_EQ(State()->current_bucket, -1);
    TeamTendency_BuildTables(nullptr, Offense(), TeamTendency_GetTables(Offense()));
}

}  // namespace

namespace {

TEST_F(TeamPlayFixture, APlayerOutsideThePostUpStateIsNotPostingUp) {
    EXPECT_FALSE(AI_IsPostingUpTowardBasket(nullptr));
    EXPECT_FALSE(AI_IsPostingUpTowardBasket(world_.Attacker(3)));
}

TEST_F(TeamPlayFixture, AHandOffStepAimsThePassAtTheReceiversCluster) {
    AI_PLAYER* receiver = world_.Attacker(2);
    world_.Place(receiver, 0.0f, 600.0f);
    LEARNED_PLAY_PLAN& plan = State()->block.plan;
    plan.active = 1;
    plan.steps[0].actor = receiver;
    plan.steps[0].kind = 1;
    plan.steps[0].spot = TENDENCY_POINT{100, 900};
    KZVECTOR4 target{};
    EXPECT_FALSE(TeamPlay_GetPlanPassTarget(world_.Attacker(0), world_.Attacker(1), &target));
    EXPECT_TRUE(TeamPlay_GetPlanPassTarget(world_.Attacker(0), receiver, &target));
    EXPECT_FLOAT_EQ(target.z, 900.0f);
    TEAM_TENDENCY_TABLES* tables = TeamTendency_GetTables(Offense());
    tables->shot_cluster_state = SPOT_BLOCK_DONE | (1u << 4);
    tables->shot_clusters[0] = SPOT_CLUSTER{-600, 1000, 3, 0, 0.5f, -650, -550, 950, 1050};
    plan.steps[0].kind = 10;
    EXPECT_TRUE(TeamPlay_GetPlanPassTarget(world_.Attacker(0), receiver, &target));
    EXPECT_FLOAT_EQ(target.x, -600.0f);
    EXPECT_FLOAT_EQ(target.z, 1000.0f);
    world_.Place(receiver, -600.0f, 990.0f);  // at the cluster: his own spot
    EXPECT_TRUE(TeamPlay_GetPlanPassTarget(world_.Attacker(0), receiver, &target));
    EXPECT_FLOAT_EQ(target.z, 990.0f);
    TeamTendency_BuildTables(nullptr, Offense(), tables);
}

}  // namespace
