// The multi-actor records of "qbl_animations.iff" and the collision models
// of "motion.iff" as the build writes them next to the program.
#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/collision_multi_anim.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/multi_anim_tables.h"
#include "basketball/ai/multi_anim_util.h"
#include "basketball/ai/mvs_collision.h"
#include "basketball/ai/mvs_collision_state.h"
#include "basketball/ai/mvs_frame_update.h"
#include "basketball/ai/mvs_locomotion_content.h"
#include "basketball/ai/mvs_support.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "common/ai/ai_report.h"
#include "kzlibrary/core/kzstringcrc_const.h"

namespace {

class MultiActorContent : public ::testing::Test {
protected:
    ~MultiActorContent() override { Col_ReleaseCollisionModels(); }
    ANM_MULTI_ANIMATION* FindMulti(const char* name) {
        MultiAnimUtilEntry entry;
        entry.flags = MULTI_ANIM_ENTRY_LOOKUP_BY_NAME;
        entry.animation_a.name = KZStringCrcConst(name);
        MultiAnimUtilMatch match;
        match.entry = &entry;
        return MultiAnimUtil_GetMatchAnimation(match);
    }
    LOCOMOTION_CONTENT content_;
    const bool loaded_ = content_.loaded;
};

TEST_F(MultiActorContent, ThePassHandOffBumpAndKnockDownAreTwoActorRecords) {
    if (!loaded_) GTEST_SKIP() << "motion.iff or qbl_animations.iff was not built";
    for (const char* name : {"multi_pass_2p", "multi_handoff", "multi_bump", "multi_knockdown"}) {
        ANM_MULTI_ANIMATION* multi = FindMulti(name);
        ASSERT_NE(multi, nullptr) << name;
        ASSERT_EQ(multi->participant_count, 2u) << name;
        EXPECT_NE(Anm_GetParticipantAnimation(multi, 0), nullptr) << name;
        EXPECT_NE(Anm_GetParticipantAnimation(multi, 1), nullptr) << name;
        EXPECT_EQ(multi->Participants()[1].direction, 32768u) << name << ": the second faces the first";
    }
    EXPECT_FLOAT_EQ(FindMulti("multi_pass_2p")->Participants()[1].z, 450.0f);
}

TEST_F(MultiActorContent, ACollisionModelAnswersEveryFamilyAndAHardBumpKnocksDown) {
    if (!loaded_) GTEST_SKIP() << "motion.iff or qbl_animations.iff was not built";
    ASSERT_TRUE(Col_LoadCollisionModels());
    Mvs_ResetModule();
    AI_TEST_SCENE scene(2);
    GameType_StartNormalGame();
    GameType_SetGameState(10);
    AI_SetOffenseDirection(1);
    AI_PLAYER* attacker = scene.players[0];
    AI_PLAYER* defender = scene.players[1];
    attacker->position = Vec(0, 0, 0, 1);
    defender->position = Vec(50, 0, 0, 1);
    scene.ball->AttachPropToActor(attacker);
    defender->velocity = Vec(-400, 0, 0);
    defender->controller->input.stickSpeed = 1.0f;
    EXPECT_FALSE(Mvs_TryStartCollision(attacker, defender, 0)) << "the module let its models go";
    Mvs_LoadModule();
    ASSERT_TRUE(Mvs_TryStartCollision(attacker, defender, 0));
    auto* state = static_cast<MVS_COLLISION_STATE*>(Mvs_GetCurrentState(defender));
    ASSERT_TRUE(state && state->IsKindOf(MVS_COLLISION_STATE::ClassId));
    EXPECT_EQ(Col_GetUpKindOf(state->plan.node->flags), 1);
    EXPECT_EQ(defender->animator ? defender->animator->primary.animation : nullptr,
              Anm_ResolveAnimationRef(KZStringCrcConst("collision_knockdown")));
    GameType_DestroyCurrent();
}

}  // namespace

namespace {

// Two players 60 cm apart face to face, the way the hand-off record places
// its parts.
class MultiActorTables : public MultiActorContent {
protected:
    void Place(AI_TEST_SCENE* scene, float gap) {
        scene->players[0]->position = Vec(0, 0, 0, 1);
        Mvs_SetActorDirection(scene->players[0], 0);
        scene->players[1]->position = Vec(0, 0, gap, 1);
        Mvs_SetActorDirection(scene->players[1], 32768);
    }
};

TEST_F(MultiActorTables, EveryFamilyTableMatchesTwoPlayersStandingWhereItsRecordPlacesThem) {
    if (!loaded_) GTEST_SKIP() << "motion.iff or qbl_animations.iff was not built";
    AI_TEST_SCENE scene(2);
    MULTI_ANIM_UTIL util(nullptr);
    const float gaps[MULTI_ANIM_FAMILY_COUNT] = {450.0f, 60.0f, 70.0f, 70.0f};
    for (int32_t family = 0; family < MULTI_ANIM_FAMILY_COUNT; ++family) {
        Place(&scene, gaps[family]);
        int32_t count = 0;
        const MultiAnimUtilEntry* table = MultiAnim_GetFamilyTable(family, &count);
        ASSERT_EQ(count, 1);
        MultiAnimUtilQuery query;
        query.actors[0] = scene.players[0];
        query.actors[1] = scene.players[1];
        MultiAnimUtilMatch match;
        EXPECT_LT(MultiAnimUtil_PickBest(&util, table, count, query, &match), 1.0f) << family;
        EXPECT_EQ(match.participants[1], scene.players[1]) << family;
    }
    EXPECT_EQ(MultiAnim_GetFamilyTable(MULTI_ANIM_FAMILY_COUNT, nullptr), nullptr);
}

TEST_F(MultiActorTables, StoppagesPickAHandOffAndLivePlayNothing) {
    if (!loaded_) GTEST_SKIP() << "motion.iff or qbl_animations.iff was not built";
    AI_TEST_SCENE scene(2);
    Place(&scene, 60.0f);
    GameType_StartNormalGame();
    MultiActorMatch match;
    GameType_SetGameState(10);
    EXPECT_EQ(MultiAnim_PickForGameState(scene.players[0], &match, 0, 0, 0), MULTI_ANIM_NO_MATCH);
    GameType_SetGameState(11);
    EXPECT_LT(MultiAnim_PickForGameState(scene.players[0], &match, 0, 0, 0), 1.0f);
    EXPECT_EQ(match.participants[1], scene.players[1]);
    EXPECT_EQ(MultiAnim_PickForGameStateAwayFrom(scene.players[0], Vec(100, 0, 0, 1), &match, 0, 0, 0),
              MULTI_ANIM_NO_MATCH)
        << "too near the point";
    EXPECT_LT(MultiAnim_PickFromTable(scene.players[0], &match, 2, 1), 1.0f);
    GameType_DestroyCurrent();
}

// The paired collision and hand-off records, prepared by the collision
// utilities.
TEST_F(MultiActorContent, CollisionPairsTouchAfterTheirSyncTime) {
    if (!loaded_) GTEST_SKIP() << "qbl_animations.iff was not built";
    COLLISION_MULTI_ENTRY entries[2];
    entries[0].pair = FindMulti("multi_midair_collision");
    entries[1].pair = FindMulti("multi_air_to_ground");
    ASSERT_NE(entries[0].pair, nullptr);
    ASSERT_NE(entries[1].pair, nullptr);
    entries[0].sync_time = 0.3f;
    entries[1].sync_time = 0.3f;
    EXPECT_EQ(CollisionMulti_PrepareEntries(COLLISION_MULTI_MIDAIR, &entries[0], 1), 1);
    EXPECT_NEAR(entries[0].contact_time[0], 0.6f, 1e-3f);
    EXPECT_NEAR(entries[0].contact_time[1], 0.6f, 1e-3f);
    // The second stands 150 cm ahead of the first, facing him.
    EXPECT_NEAR(entries[0].relative_facing & 0xFFFF, 32768, 2);
    EXPECT_GT(entries[0].relative_offset[1], 0.0f);
    EXPECT_EQ(CollisionMulti_PrepareEntries(COLLISION_MULTI_AIR_TO_GROUND, &entries[1], 1), 1);
    EXPECT_EQ(entries[1].launching_actor, 0);
    EXPECT_NEAR(entries[1].contact_time[1], 0.7f, 1e-3f) << "both take the launcher's contact";
}

TEST_F(MultiActorContent, TheRootCorrectionKeepsTwoThirdsOfTheAnimationsTravel) {
    if (!loaded_) GTEST_SKIP() << "qbl_animations.iff was not built";
    COLLISION_MULTI_ENTRY entry;
    entry.pair = FindMulti("multi_midair_collision");
    ASSERT_NE(entry.pair, nullptr);
    entry.sync_time = 0.3f;
    ASSERT_EQ(CollisionMulti_PrepareEntries(COLLISION_MULTI_MIDAIR, &entry, 1), 1);
    COLLISION_MULTI_CANDIDATE candidate;
    candidate.entry = &entry;
    // The lead clip travels 300 cm/s: 180 cm to the contact at 0.6 s; the
    // actor asks for 300 cm/s over the 0.3 s after the sync, half of that.
    COLLISION_ROOT_CORRECTION correction;
    EXPECT_FLOAT_EQ(CollisionMulti_GetRootCorrection(&candidate, KZVECTOR4{0, 0, 300, 0}, &correction), 0.0f);
    EXPECT_NEAR(correction.z, 0.66f * 180.0f - 180.0f, 2.0f);
    EXPECT_NEAR(correction.x, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(correction.contact_time, 0.6f);
}

TEST_F(MultiActorContent, AnEntryWhoseContactComesFirstIsDroppedWithAReport) {
    if (!loaded_) GTEST_SKIP() << "qbl_animations.iff was not built";
    COLLISION_MULTI_ENTRY entry;
    entry.pair = FindMulti("multi_midair_collision");
    ASSERT_NE(entry.pair, nullptr);
    entry.sync_time = 0.6f;
    const int32_t reports = AI_GetReportCount();
    EXPECT_EQ(CollisionMulti_PrepareEntries(COLLISION_MULTI_MIDAIR, &entry, 1), 0);
    EXPECT_EQ(entry.pair, nullptr);
    EXPECT_EQ(AI_GetReportCount(), reports + 1);
}

TEST_F(MultiActorContent, TheHandOffPairCachesItsApproach) {
    if (!loaded_) GTEST_SKIP() << "qbl_animations.iff was not built";
    HANDOFF_MULTI_ENTRY entry;
    entry.pair = FindMulti("multi_handoff_pair");
    entry.mirrored_pair = entry.pair;
    ASSERT_NE(entry.pair, nullptr);
    EXPECT_EQ(HandOffMulti_PrepareEntries(&entry, 1), 1);
    EXPECT_NEAR(entry.speed[0], 60.0f, 6.0f);
    EXPECT_NEAR(entry.speed[1], 80.0f, 8.0f);
    EXPECT_GT(entry.displacement[1][0].z, 0.0f);
}

TEST_F(MultiActorContent, AHandOffWithoutItsTokenIsDroppedWithAReport) {
    if (!loaded_) GTEST_SKIP() << "qbl_animations.iff was not built";
    // The stoppage hand-off's catcher clip carries no hand-off token: its
    // speed would divide by a zero time.
    HANDOFF_MULTI_ENTRY entry;
    entry.pair = FindMulti("multi_handoff");
    ASSERT_NE(entry.pair, nullptr);
    const int32_t reports = AI_GetReportCount();
    EXPECT_EQ(HandOffMulti_PrepareEntries(&entry, 1), 0);
    EXPECT_EQ(entry.pair, nullptr);
    EXPECT_EQ(AI_GetReportCount(), reports + 1);
}

}  // namespace
