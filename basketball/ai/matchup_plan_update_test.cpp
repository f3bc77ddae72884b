// The plan step: zone defenders letting their man go at the ellipse, the
// key-player defender keeping his, the beaten test's hysteresis and the
// help it sends, and the frame's request pool.
#include <cstdint>

#include <gtest/gtest.h>

#include "basketball/ai/actor_message.h"
#include "basketball/ai/defense_screen_reads.h"
#include "basketball/ai/rangemap.h"
#include "basketball/ai/matchup_plan_update.h"
#include "basketball/ai/teamai_state_services.h"
#include "basketball/ai/teamai_test_scene.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

class MatchupPlanUpdateTest : public ::testing::Test {
protected:
    MatchupPlanUpdateTest() {
        GameType_SetGameState(10);
        ActorMessage_ClearPosted();
        for (int32_t n = 0; n < 5; ++n) {
            world.Place(world.Attacker(n), -400.0f + 200.0f * static_cast<float>(n), BasketZ() - 500.0f);
            world.Place(world.Defender(n), -400.0f + 200.0f * static_cast<float>(n), BasketZ() - 420.0f);
            world.MatchUp(n);
        }
    }
    ~MatchupPlanUpdateTest() override {
        ActorMessage_ClearPosted();
        MatchupPlan_ResetShared();
    }
    static float BasketZ() { return CourtGeometry_Get()->BasketZ; }
    MATCHUP_PLAN* plan() { return Matchup_GetPlan(); }
    MATCHUP_DEFENDER_RECORD& RecordOf(int32_t n) { return plan()->records[world.Defender(n)->position_slot - 1]; }
    int32_t CountRequests(int32_t kind) {
        int32_t count = 0;
        for (int32_t i = 0; i < ActorMessage_GetPostedCount(); ++i)
            if (ActorMessage_GetPosted(i)->kind == kind) ++count;
        return count;
    }

    TEAMAI_TEST_SCENE world;
};

TEST_F(MatchupPlanUpdateTest, ZoneDefenderLetsHisManGoBeyondPointNinetyFive) {
    plan()->mode_word = 1;  // a zone plan
    plan()->secondary_mode_word = 2;
    MATCHUP_DEFENDER_RECORD& record = RecordOf(2);
    AI_PLAYER* man = world.Attacker(2);
    record.kind = 3;
    record.zone_centre_x = man->position.x;
    record.zone_centre_z = man->position.z;
    record.zone_radius_x = 100.0f;
    record.zone_radius_z = 100.0f;
    const struct {
        float offset;
        bool kept;
    } cases[] = {{0.0f, true}, {94.0f, true}, {96.0f, false}, {150.0f, false}};
    for (const auto& c : cases) {
        world.Place(man, record.zone_centre_x + c.offset, record.zone_centre_z);
        record.active = MATCHUP_ACTIVE_ASSIGNED | MATCHUP_ACTIVE_CHECK_ZONE;
        record.assigned_attacker = nullptr;
        TeamAi_UpdateMatchupPlan(AI_GetTeam(1));
        EXPECT_EQ(record.assigned_attacker == man, c.kept) << c.offset;
        EXPECT_EQ((record.active & MATCHUP_ACTIVE_ASSIGNED) != 0, c.kept) << c.offset;
    }
}

TEST_F(MatchupPlanUpdateTest, KeyPlayerDefenderKeepsHisMan) {
    MATCHUP_DEFENDER_RECORD& record = RecordOf(1);
    record.kind = MATCHUP_KIND_KEY_PLAYER;
    record.assigned_attacker = world.Attacker(1);
    record.active = 0;
    // Far from anything the zones would give him.
    world.Place(world.Attacker(1), 600, BasketZ() - 1200.0f);
    TeamAi_UpdateMatchupPlan(AI_GetTeam(1));
    EXPECT_EQ(AI_GetMatchupOpponent(world.Defender(1)), world.Attacker(1));
    EXPECT_EQ(record.assigned_attacker, world.Attacker(1));
}

TEST_F(MatchupPlanUpdateTest, GuardFlagTakesTheTrackedManAndRequestsTheGuard) {
    MATCHUP_DEFENDER_RECORD& record = RecordOf(0);
    record.kind = MATCHUP_KIND_ORDINARY;
    record.active = MATCHUP_ACTIVE_GUARD;
    plan()->secondary_mode_word = 5;
    TeamAi_UpdateMatchupPlan(AI_GetTeam(1));
    EXPECT_EQ(AI_GetMatchupOpponent(world.Defender(0)), world.Attacker(0));
    // Every man-plan defender guards his tracked man; defender 0's request
    // names his.
    ASSERT_EQ(CountRequests(MATCHUP_REQUEST_GUARD), 5);
    bool found = false;
    for (int32_t i = 0; i < ActorMessage_GetPostedCount(); ++i)
        found = found || (ActorMessage_GetPosted(i)->actor == world.Defender(0) &&
                          ActorMessage_GetPosted(i)->payload.actors[0] == world.Attacker(0));
    EXPECT_TRUE(found);
}

TEST_F(MatchupPlanUpdateTest, BeatenBelowPointFourReleasedAtPointFive) {
    AI_PLAYER* defender = world.Defender(0);
    AI_PLAYER* attacker = world.Attacker(0);
    // Within 762 of the basket the distance term is 0: the cut-off alone
    // decides. The defender slides off the attacker's line to the basket.
    const RANGE_MAP2 lateral{213.36f, 1.0f, 289.56f, 0.5f, 365.76f, 0.0f};
    const RANGE_MAP2 angle{8192.0f, 1.0f, 16384.0f, 0.1f, 27307.0f, 0.0f};
    int32_t in_band = 0;
    for (float offset = 0.0f; offset <= 500.0f; offset += 5.0f) {
        world.Place(defender, attacker->position.x + offset, attacker->position.z + 100.0f);
        const float x = Defense_RateCutoff(defender, attacker, lateral, angle, 0.1f);
        plan()->beaten = 0;
        EXPECT_EQ(Def_IsBeaten(plan(), defender, attacker), x < 0.4f) << offset;
        plan()->beaten = 1;
        EXPECT_EQ(Def_IsBeaten(plan(), defender, attacker), x < 0.5f) << offset;
        in_band += x >= 0.4f && x < 0.5f ? 1 : 0;
    }
    // Some positions fall in the band where only the last answer decides.
    EXPECT_GT(in_band, 0);
    // The help step stores the answer for the next frame.
    world.Place(defender, attacker->position.x, attacker->position.z - 200.0f);  // behind him
    plan()->beaten = 0;
    Def_HelpBeatenDefender(plan(), AI_GetTeam(1), defender, attacker);
    EXPECT_EQ(plan()->beaten, 1);
    // Far out the distance term alone clears him.
    plan()->beaten = 0;
    world.Place(attacker, 0, BasketZ() - 1100.0f);
    EXPECT_FALSE(Def_IsBeaten(plan(), defender, attacker));
}

TEST_F(MatchupPlanUpdateTest, BeatenDefenderGetsTheNearestHelperAndTakeoversAreHandedOver) {
    AI_PLAYER* defender = world.Defender(0);
    AI_PLAYER* attacker = world.Attacker(0);
    world.Place(defender, attacker->position.x, attacker->position.z - 200.0f);  // beaten
    for (int32_t n = 1; n < 5; ++n) RecordOf(n).active = MATCHUP_ACTIVE_MAY_HELP;
    RecordOf(4).active = 0;
    world.Place(world.Defender(1), attacker->position.x + 50.0f, attacker->position.z);
    RecordOf(3).takeover = 1;
    RecordOf(3).takeover_attacker = world.Attacker(1);
    Def_HelpBeatenDefender(plan(), AI_GetTeam(1), defender, attacker);
    ASSERT_EQ(CountRequests(MATCHUP_REQUEST_HELP_BEATEN), 1);
    EXPECT_EQ(ActorMessage_GetPosted(0)->actor, world.Defender(1));
    EXPECT_EQ(ActorMessage_GetPosted(0)->payload.actors[1], attacker);
    EXPECT_EQ(CountRequests(MATCHUP_REQUEST_TAKE_OVER), 1);
    EXPECT_EQ(AI_GetMatchupOpponent(world.Defender(3)), world.Attacker(1));
    EXPECT_TRUE(RecordOf(3).active & MATCHUP_ACTIVE_ASSIGNED);
}

TEST_F(MatchupPlanUpdateTest, ThirtyFirstRequestOfAFrameIsDropped) {
    for (int32_t i = 0; i < 30; ++i)
        ASSERT_TRUE(ActorMessage_Post(world.scene.players[i % 10], 200 + i, ACTOR_MESSAGE_PAYLOAD{{nullptr, nullptr}, 0}));
    for (int32_t n = 1; n < 5; ++n) RecordOf(n).active = MATCHUP_ACTIVE_MAY_HELP;
    world.Place(world.Defender(0), world.Attacker(0)->position.x, world.Attacker(0)->position.z - 200.0f);
    Def_HelpBeatenDefender(plan(), AI_GetTeam(1), world.Defender(0), world.Attacker(0));
    EXPECT_EQ(plan()->beaten, 1);
    EXPECT_EQ(ActorMessage_GetPostedCount(), 30);
    EXPECT_EQ(CountRequests(MATCHUP_REQUEST_HELP_BEATEN), 0);
    // A new frame's pool takes it.
    ActorMessage_ClearPosted();
    Def_HelpBeatenDefender(plan(), AI_GetTeam(1), world.Defender(0), world.Attacker(0));
    EXPECT_EQ(CountRequests(MATCHUP_REQUEST_HELP_BEATEN), 1);
}

}  // namespace
