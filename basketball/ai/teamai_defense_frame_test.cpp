// The defending team's frame end to end on a seeded five-on-five drive:
// the handler beats his man, the frame names a helper, his shot starts a
// contest with the charge watch armed, and the same seed gives the same
// trace.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "basketball/ai/actor_message.h"
#include "basketball/ai/def_contest.h"
#include "basketball/ai/def_gambles.h"
#include "basketball/ai/defense_help_graph.h"
#include "basketball/ai/defense_help_plan.h"
#include "basketball/ai/defense_pressure.h"
#include "basketball/ai/defense_reads.h"
#include "basketball/ai/double_team.h"
#include "basketball/ai/liveplay_services.h"
#include "basketball/ai/matchup_switch.h"
#include "basketball/ai/mvs_locomotion_content.h"
#include "basketball/ai/team_help.h"
#include "basketball/ai/teamai_test_scene.h"
#include "basketball/ai/transition_pickup.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

struct DRIVE_TRACE_ENTRY {
    int32_t frame;
    int32_t actor;
    int32_t kind;
    int32_t first;
    int32_t second;
    bool operator==(const DRIVE_TRACE_ENTRY&) const = default;
};

struct DRIVE_RESULT {
    std::vector<DRIVE_TRACE_ENTRY> trace;
    int32_t helper = -1;
    float helper_mark = 0.0f;
    int32_t help_messages_on_handler = 0;
    int32_t contester = -1;
    int32_t watched_shooter = -1;
    int32_t handler = -1;
    uint32_t watch_mask = 0;
};

int32_t DriveActorId(const AI_ACTOR* actor) {
    const AI_QBL_ACTOR* qbl = actor ? const_cast<AI_ACTOR*>(actor)->AsQblActor() : nullptr;
    return qbl ? qbl->actor_id : -1;
}

class DefenseFrameDriveTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!content_.loaded) GTEST_SKIP() << "motion.iff or qbl_animations.iff was not built";
        ASSERT_TRUE(DefenseHelp_LoadGraph());
    }
    void TearDown() override { DefenseHelp_ReleaseGraph(); }

    static void ResetDefence() {
        TeamHelp_Reset();
        DefenseHelp_ResetAll();
        Def_ResetZoneState();
        DoubleTeam_ResetAll();
        Switch_ResetAll();
        TransitionPickup_Reset();
        ActorMessage_ClearPosted();
        Def_SetPressureLevelForTesting(0);
    }

    // Home slot 1 (attacker 0) starts 800 cm out and drives at 250 cm/s;
    // his man trails at 200 cm/s.
    static DRIVE_RESULT RunDrive(uint32_t seed) {
        DRIVE_RESULT result;
        TEAMAI_TEST_SCENE world;
        ResetDefence();
        KZRandom_Seed(seed);
        GameType_SetGameState(10);
        Def_SetPressureLevelForTesting(1);
        const float basket_z = CourtGeometry_Get()->BasketZ;
        const float spots[5][2] = {{0, 800}, {450, 420}, {-450, 420}, {-300, 200}, {0, 120}};
        for (int32_t n = 0; n < 5; ++n) {
            world.Place(world.Attacker(n), spots[n][0], basket_z - spots[n][1]);
            world.Place(world.Defender(n), spots[n][0] * 0.85f, basket_z - spots[n][1] * 0.85f);
            world.MatchUp(n);
        }
        AI_PLAYER* handler = world.Attacker(0);
        AI_PLAYER* beaten = world.Defender(0);
        world.Place(beaten, 0, basket_z - 880.0f);
        handler->velocity = KZVECTOR4{0, 0, 250, 0};
        beaten->velocity = KZVECTOR4{0, 0, 200, 0};
        world.GiveBall(handler);
        const float step = 1.0f / 60.0f;
        for (int32_t frame = 0; frame < 150 && basket_z - handler->position.z > 150.0f; ++frame) {
            world.SetTime(100.0 + frame * step);
            ActorMessage_ClearPosted();
            AI_GetGameBall()->body.position = KZVECTOR4{handler->position.x, 100, handler->position.z, 1};
            TeamAi_UpdateDefensiveRecords(AI_GetTeam(1));
            for (int32_t i = 0; i < ActorMessage_GetPostedCount(); ++i) {
                const ACTOR_MESSAGE_RECORD* m = ActorMessage_GetPosted(i);
                result.trace.push_back(DRIVE_TRACE_ENTRY{frame, DriveActorId(m->actor), m->kind,
                                                         DriveActorId(m->payload.actors[0]),
                                                         DriveActorId(m->payload.actors[1])});
                if (m->kind == DEFENSE_MESSAGE_HELP && m->payload.actors[0] == handler) {
                    ++result.help_messages_on_handler;
                    result.helper = DriveActorId(m->actor);
                    result.helper_mark = DefenseHelp_GetHelpingMark(m->actor);
                }
            }
            handler->position.z += handler->velocity.z * step;
            beaten->position.z += beaten->velocity.z * step;
        }
        // At the rim he goes up: the contest starts and the charge watch
        // holds him.
        ActorMessage_ClearPosted();
        AI_QBL_ACTOR* first = nullptr;
        AI_QBL_ACTOR* second = nullptr;
        KZVECTOR4 release{};
        if (Def_FindShotContesters(handler, 1, &first, &second, &release)) result.contester = DriveActorId(first);
        Def_ContestShot(handler, 1);
        result.handler = DriveActorId(handler);
        result.watched_shooter = DriveActorId(Def_GetChargeWatchShooter());
        result.watch_mask = Def_GetChargeWatchMask();
        for (int32_t i = 0; i < ActorMessage_GetPostedCount(); ++i) {
            const ACTOR_MESSAGE_RECORD* m = ActorMessage_GetPosted(i);
            result.trace.push_back(DRIVE_TRACE_ENTRY{-1, DriveActorId(m->actor), m->kind,
                                                     DriveActorId(m->payload.actors[0]), DriveActorId(m->payload.actors[1])});
        }
        Def_ClearChargeWatch();
        ResetDefence();
        return result;
    }

    LOCOMOTION_CONTENT content_;
};

TEST_F(DefenseFrameDriveTest, BeatenDriveGetsAHelper) {
    const DRIVE_RESULT result = RunDrive(11u);
    ASSERT_GE(result.help_messages_on_handler, 1);
    EXPECT_NE(result.helper, -1);
    EXPECT_NE(result.helper, 1);  // not the beaten defender himself (actor 1)
    EXPECT_FLOAT_EQ(result.helper_mark, 1.0f);
    // The shot at the end finds a contester and arms the charge watch.
    EXPECT_NE(result.contester, -1);
    EXPECT_EQ(result.watched_shooter, result.handler);
    EXPECT_EQ(result.handler, 0);
    EXPECT_EQ(result.watch_mask, 0xFFFFFFFFu);
}

TEST_F(DefenseFrameDriveTest, SameSeedSameTrace) {
    const DRIVE_RESULT a = RunDrive(11u);
    const DRIVE_RESULT b = RunDrive(11u);
    ASSERT_FALSE(a.trace.empty());
    EXPECT_EQ(a.trace, b.trace);
}

}  // namespace
