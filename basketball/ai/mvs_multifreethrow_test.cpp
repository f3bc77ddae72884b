#include "basketball/ai/mvs_multifreethrow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "basketball/ai/bhv_freethrow.h"
#include "basketball/ai/bhv_officials.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/free_throw_services.h"
#include "basketball/ai/multi_anim_test_helpers.h"
#include "basketball/ai/multi_anim_util.h"
#include "basketball/ai/mvs_free_throw.h"
#include "basketball/ai/mvs_locomotion_content.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/physics_math.h"
#include "basketball/ai/sequence_services.h"
#include "basketball/gameflow/gameflow_test_world.h"
#include "common/ai/anm_test_records.h"
#include "common/ai/anm_writer.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

// A multi-actor record built in memory: each part a root clip moving along
// its own z at the part's speed, placed where the part says.
MULTI_ANIM_TEST_ITEM FtlBuild(const std::vector<MULTI_ANIM_TEST_PART>& parts, float seconds = 3.0f) {
    return MultiAnimTest_Build(parts, seconds);
}

FREE_THROW_LINEUP FtlLineUp(ANM_MULTI_ANIMATION* animation, std::vector<MULTI_ACTOR_PARTICIPANT> participants,
                            float anchor_offset = 400.0f) {
    FREE_THROW_LINEUP lineup;
    lineup.animation_name = 0x1234u;
    lineup.animation = animation;
    for (size_t i = 0; i < participants.size(); ++i) lineup.participants[i] = participants[i];
    lineup.anchor_offset = anchor_offset;
    return lineup;
}

// Free throws after a shooting foul: five players fill the fixed slots
// 25-29 (25 the shooter), an official stands by.
class FreeThrowLineUpTest : public ::testing::Test, public GAMEFLOW_TEST_WORLD {
protected:
    FreeThrowLineUpTest() : official(world) {
        FreeThrowServices_Reset();
        SequenceServices_Reset();
        FreeThrowBehaviours_Reset();
        FreeThrowLineUp_Reset();
        MultiActor_ClearFixedSlots();
        KZRandom_Seed(7);
        GameType_SetGameState(GAME_STATE_FREE_THROWS);
        AI_SetOffenseDirection(1);
        shooter = players[0][0];
        FreeThrowTrip_Begin(shooter, 2);
        AI_PLAYER* lane[] = {shooter, players[1][0], players[0][1], players[1][1], players[0][2]};
        for (int32_t i = 0; i < 5; ++i) MultiActor_SetFixedSlotActor(25 + i, lane[i]);
        // The official standing by officiates the free throws.
        Bhv_PushActorBehaviour(&official, AI_New<BHV_OFFICIATE_FT>());
        AiTrace_Clear();
    }
    ~FreeThrowLineUpTest() override {
        if (ball.owner) ball.DetachPropFromActor();
        ball.holder = nullptr;
        FreeThrow_UseCatalogue(nullptr, 0);
        FreeThrowLineUp_Reset();
        MultiActor_ClearFixedSlots();
        SequenceServices_Reset();
        FreeThrowServices_Reset();
        FreeThrowBehaviours_Reset();
    }

    void Install(std::vector<FREE_THROW_LINEUP_ENTRY>* entries) {
        FreeThrow_UseCatalogue(entries->data(), static_cast<int32_t>(entries->size()));
    }
    static FREE_THROW_LINEUP_ENTRY Entry(int32_t category, int32_t sub_kind, FREE_THROW_LINEUP* group,
                                        int32_t side = FREE_THROW_SIDE_EITHER) {
        return FREE_THROW_LINEUP_ENTRY{category, sub_kind, side, 1.0f, group, -1.0};
    }
    static bool InLineUpState(AI_QBL_ACTOR* actor) {
        return Mvs_GetCurrentState(actor)->ClassIdOf() == MVS_MULTI_FREE_THROW_STATE::ClassId;
    }
    static std::string TraceText() {
        std::ostringstream text;
        for (int32_t i = 0; i < AiTrace_GetCount(); ++i) {
            const AI_TRACE_ENTRY* entry = AiTrace_GetEntry(i);
            text << entry->name;
            if (entry->argument_count > 0) text << " " << entry->first;
            if (entry->argument_count > 1) text << " " << entry->second;
            text << "\n";
        }
        return text.str();
    }

    AI_OFFICIAL official;
    AI_PLAYER* shooter;
};

TEST_F(FreeThrowLineUpTest, TheLastParticipantStandsOnTheLineAndTheRestScaleByTheLineUpRate) {
    MULTI_ANIM_TEST_ITEM animation = FtlBuild({{0, 0, 0, 0}, {0, 100, 0, 0}});
    ASSERT_NE(animation.Get(), nullptr);
    FREE_THROW_LINEUP lineup = FtlLineUp(animation.Get(), {{26, 0}, {25, 0}}, 400.0f);
    const float basket = CourtGeometry_Get()->BasketZ;
    const struct {
        int32_t direction;
        float anchor_z;
        float first_z;
        int32_t facing;
    } cases[] = {{1, basket - 400.0f, basket - 400.0f + 104.0f, 32768},
                 {-1, -(basket - 400.0f), -(basket - 400.0f) - 104.0f, 0}};
    for (const auto& c : cases) {
        AI_SetOffenseDirection(c.direction);
        FREE_THROW_LINEUP_SPOT last, first;
        ASSERT_EQ(FreeThrow_GetLineUpSpot(&lineup, 1, 0.0f, &last), 1);
        ASSERT_EQ(FreeThrow_GetLineUpSpot(&lineup, 0, 0.0f, &first), 1);
        EXPECT_NEAR(last.point.z, c.anchor_z, 0.01f) << c.direction;
        EXPECT_NEAR(last.point.x, 0.0f, 0.01f);
        EXPECT_EQ(last.facing, c.facing);
        EXPECT_NEAR(first.point.z, c.first_z, 0.01f) << "100 cm apart in the animation, 104 on the floor";
        EXPECT_NEAR(first.point.x, 0.0f, 0.01f);
    }
    FREE_THROW_LINEUP_SPOT unused;
    EXPECT_EQ(FreeThrow_GetLineUpSpot(&lineup, 2, 0.0f, &unused), 0);
}

TEST_F(FreeThrowLineUpTest, WithoutAShooterEveryDistanceIsInfinite) {
    MULTI_ANIM_TEST_ITEM animation = FtlBuild({{0, 0, 0, 0}, {0, 100, 0, 0}});
    FREE_THROW_LINEUP lineup = FtlLineUp(animation.Get(), {{25, 0}, {26, 0}});
    EXPECT_LT(FreeThrow_DistanceOfParticipant(&lineup, 0, 0.0f), 1e6f);
    FreeThrowTrip_Get()->shooter = nullptr;
    EXPECT_TRUE(std::isinf(FreeThrow_DistanceOfParticipant(&lineup, 0, 0.0f)));
}

TEST_F(FreeThrowLineUpTest, TheNearestGroupWinsAndTiesKeepTheEarlierEntry) {
    // Two groups whose shooter would stand 300 and 100 cm behind the line.
    MULTI_ANIM_TEST_ITEM far_away = FtlBuild({{0, 0, 0, 0}, {0, 300, 0, 0}});
    MULTI_ANIM_TEST_ITEM near = FtlBuild({{0, 0, 0, 0}, {0, 100, 0, 0}});
    FREE_THROW_LINEUP far_group[] = {FtlLineUp(far_away.Get(), {{25, 0}, {26, 0}}), {}};
    FREE_THROW_LINEUP near_group[] = {FtlLineUp(near.Get(), {{25, 0}, {26, 0}}), {}};
    FREE_THROW_LINEUP near_twin[] = {FtlLineUp(near.Get(), {{25, 0}, {26, 0}}), {}};
    std::vector<FREE_THROW_LINEUP_ENTRY> entries = {Entry(0, 1, far_group), Entry(0, 1, near_group),
                                                    Entry(0, 1, near_twin), Entry(0, 2, far_group)};
    Install(&entries);
    FREE_THROW_LINEUP_SPOT spot;
    ASSERT_EQ(FreeThrow_GetLineUpSpot(near_group, 0, 0.0f, &spot), 1);
    shooter->position = spot.point;
    FreeThrow_SelectLineUp(1);
    EXPECT_EQ(FreeThrow_GetChosenGroup(), near_group);
    EXPECT_EQ(FreeThrow_HasShooterParticipant(), 0);
    FreeThrow_SelectLineUp(2);
    EXPECT_EQ(FreeThrow_GetChosenGroup(), far_group) << "the only sub-kind-2 group";
    FreeThrow_SelectLineUp(3);
    EXPECT_EQ(FreeThrow_GetChosenGroup(), nullptr);
}

TEST_F(FreeThrowLineUpTest, AShooterGroupNeedsTheShooterInItsSlotAndTheSideMustFit) {
    MULTI_ANIM_TEST_ITEM animation = FtlBuild({{0, 0, 0, 0}, {0, 100, 0, 0}});
    FREE_THROW_LINEUP named[] = {FtlLineUp(animation.Get(), {{25, MULTI_ACTOR_FLAG_SHOOTER}, {26, 0}}), {}};
    FREE_THROW_LINEUP misnamed[] = {FtlLineUp(animation.Get(), {{26, MULTI_ACTOR_FLAG_SHOOTER}, {25, 0}}), {}};
    FREE_THROW_LINEUP plus_only[] = {FtlLineUp(animation.Get(), {{25, 0}, {26, 0}}), {}};
    std::vector<FREE_THROW_LINEUP_ENTRY> entries = {Entry(0, 1, named), Entry(0, 1, misnamed),
                                                    Entry(0, 1, plus_only, 0)};
    Install(&entries);
    FREE_THROW_LINEUP_ENTRY* found[8];
    ASSERT_EQ(FreeThrow_CollectLineUpEntries(found, 8, 0, 1, 1), 1);
    EXPECT_EQ(found[0]->group, named);
    ASSERT_EQ(FreeThrow_CollectLineUpEntries(found, 8, 0, 1, 0), 2);
    EXPECT_EQ(found[1]->group, plus_only);
    AI_SetOffenseDirection(-1);
    EXPECT_EQ(FreeThrow_CollectLineUpEntries(found, 8, 0, 1, 0), 1) << "side 0 only for a +z offense";
    entries[0].probability = 0.0f;
    EXPECT_EQ(FreeThrow_CollectLineUpEntries(found, 8, 0, 1, 0), 0) << "a draw below 0 never wins";
    AI_SetOffenseDirection(1);
    FreeThrow_SelectLineUp(1);
    EXPECT_EQ(FreeThrow_GetChosenGroup(), plus_only);
}

TEST_F(FreeThrowLineUpTest, OneAfterShotsEntryIsAlwaysChosenAndOfTwoTheLastUsedIsSkipped) {
    MULTI_ANIM_TEST_ITEM animation = FtlBuild({{0, 0, 0, 0}, {0, 80, 32768, 0}}, 1.0f);
    FREE_THROW_LINEUP first[] = {FtlLineUp(animation.Get(), {{25, 0}, {26, 0}}), {}};
    FREE_THROW_LINEUP second[] = {FtlLineUp(animation.Get(), {{25, 0}, {27, 0}}), {}};
    std::vector<FREE_THROW_LINEUP_ENTRY> entries = {Entry(1, 1, first), Entry(1, 2, first), Entry(1, 2, second)};
    Install(&entries);
    for (int32_t round = 0; round < 3; ++round) {
        AI_GetGameClock()->time = 10.0 + round;
        ASSERT_EQ(FreeThrow_StartAfterShots(1), 1) << round;
        EXPECT_DOUBLE_EQ(entries[0].last_used, 10.0 + round) << "chosen again though used last";
    }
    const FREE_THROW_LINEUP_ENTRY* previous = nullptr;
    for (int32_t round = 0; round < 12; ++round) {
        AI_GetGameClock()->time = 20.0 + round;
        ASSERT_EQ(FreeThrow_StartAfterShots(2), 1);
        const FREE_THROW_LINEUP_ENTRY* chosen = entries[1].last_used > entries[2].last_used ? &entries[1] : &entries[2];
        EXPECT_NE(chosen, previous) << round;
        previous = chosen;
    }
    EXPECT_TRUE(InLineUpState(shooter));
}

TEST_F(FreeThrowLineUpTest, AfterShotsWithoutAMatchStartNothingAndClearTheRequest) {
    MULTI_ANIM_TEST_ITEM animation = FtlBuild({{0, 0, 0, 0}, {0, 80, 32768, 0}}, 1.0f);
    FREE_THROW_LINEUP only[] = {FtlLineUp(animation.Get(), {{25, 0}, {26, 0}}), {}};
    std::vector<FREE_THROW_LINEUP_ENTRY> entries = {Entry(1, 3, only)};
    Install(&entries);
    FreeThrow_RequestLineUpStep(FREE_THROW_REQUEST_AFTER_SHOTS);
    EXPECT_EQ(FreeThrow_StartAfterShots(2), 0);
    EXPECT_EQ(FreeThrow_GetLineUpRequest(), FREE_THROW_REQUEST_IDLE);
    EXPECT_EQ(FreeThrow_IsLineUpRunning(), 0);
    EXPECT_FALSE(InLineUpState(shooter));
    EXPECT_EQ(CountTrace("Camera_RequestCut"), 0);
}

TEST_F(FreeThrowLineUpTest, ATripOfKindEightPlaysNoLineUp) {
    FreeThrowTrip_Get()->kind = FREE_THROW_TRIP_KIND_NO_LINEUP;
    EXPECT_EQ(FreeThrow_PrepareLineUp(), 1);
    EXPECT_EQ(FreeThrow_IsNoLineUpTrip(), 1);
    EXPECT_EQ(FreeThrow_GetLineUpRequest(), FREE_THROW_REQUEST_IDLE);
}

TEST_F(FreeThrowLineUpTest, TheModuleWaitsOnHoldsAndClearsItsRequestEveryFrame) {
    MULTI_ANIM_TEST_ITEM animation = FtlBuild({{0, 0, 0, 0}, {0, 100, 0, 0}});
    FREE_THROW_LINEUP group[] = {FtlLineUp(animation.Get(), {{25, 0}, {26, 0}}), {}};
    std::vector<FREE_THROW_LINEUP_ENTRY> entries = {Entry(0, 1, group), Entry(0, 2, group)};
    Install(&entries);
    const struct {
        const char* hold;
        void (*apply)(AI_PLAYER* shooter);
    } holds[] = {
        {"game state", [](AI_PLAYER*) { GameType_SetGameState(GAME_STATE_LIVE); }},
        {"hold flag", [](AI_PLAYER*) { FreeThrow_SetHold(); }},
        {"placed actor", [](AI_PLAYER* p) { Mvs_GetQblData(p)->qbl_flags |= MVS_QBL_FLAG_39; }},
        {"time-out and pause", [](AI_PLAYER*) {
             GameFlow_SetTimeoutPending(1, 1);
             AI_SetPauseCheck(true);
         }},
    };
    for (const auto& h : holds) {
        FreeThrow_PrepareLineUp();
        ASSERT_EQ(FreeThrow_GetLineUpRequest(), FREE_THROW_REQUEST_LINEUP);
        h.apply(shooter);
        FreeThrow_UpdateModule();
        EXPECT_FALSE(InLineUpState(shooter)) << h.hold;
        EXPECT_EQ(FreeThrow_GetLineUpRequest(), FREE_THROW_REQUEST_IDLE) << h.hold;
        GameType_SetGameState(GAME_STATE_FREE_THROWS);
        FreeThrowBehaviours_Reset();
        Mvs_GetQblData(shooter)->qbl_flags &= ~MVS_QBL_FLAG_39;
        SequenceServices_Reset();
    }
}

// Free throws after a shooting foul from the award to the after-shots
// group: every call the sequence makes of its neighbours, in order.
TEST_F(FreeThrowLineUpTest, FreeThrowsPlayAsALineUpThenAnAfterShotsGroup) {
    // The shooter's part walks 100 cm/s along the line-up's own z; the lane
    // player (last) stands 300 cm ahead of where the shooter starts.
    MULTI_ANIM_TEST_ITEM walk_in = FtlBuild({{0, 0, 0, 100}, {0, 300, 0, 0}});
    MULTI_ANIM_TEST_ITEM after = FtlBuild({{0, 0, 0, 0}, {0, 80, 32768, 0}}, 1.0f);
    ASSERT_NE(walk_in.Get(), nullptr);
    FREE_THROW_LINEUP lineup_group[] = {FtlLineUp(walk_in.Get(), {{25, 0}, {26, 0}}), {}};
    FREE_THROW_LINEUP after_group[] = {FtlLineUp(after.Get(), {{25, 0}, {27, 0}}), {}};
    std::vector<FREE_THROW_LINEUP_ENTRY> entries = {Entry(0, 1, lineup_group), Entry(0, 2, lineup_group),
                                                    Entry(1, 1, after_group), Entry(1, 2, after_group),
                                                    Entry(1, 3, after_group)};
    Install(&entries);
    // The shooter waits where his part would stand 1.5 s into the walk.
    FREE_THROW_LINEUP_SPOT expected;
    ASSERT_EQ(FreeThrow_GetLineUpSpot(lineup_group, 0, 1.5f, &expected), 1);
    shooter->position = expected.point;
    ball.AttachPropToActor(players[1][3]);
    ball.holder = players[1][3];

    EXPECT_EQ(FreeThrow_PrepareLineUp(), 0);
    EXPECT_EQ(FreeThrow_GetChosenGroup(), lineup_group);
    FreeThrow_UpdateModule();
    for (AI_QBL_ACTOR* participant : {static_cast<AI_QBL_ACTOR*>(shooter), MultiActor_GetFixedSlotActor(26)}) {
        EXPECT_TRUE(InLineUpState(participant));
        EXPECT_NE(Mvs_GetQblData(participant)->qbl_flags & MVS_QBL_IN_SEQUENCE, 0u);
    }
    EXPECT_NEAR(shooter->position.z, expected.point.z, 0.01f);
    EXPECT_EQ(ball.owner, &official) << "the official hands the ball to the shooter";
    EXPECT_EQ(FreeThrow_GetChosenGroup(), nullptr);
    EXPECT_EQ(FreeThrow_IsLineUpRunning(), 1);

    // The line-up ends: the lane player finishes, the shooter goes to his
    // routine; the end event is queued once.
    Mvs_GetCurrentState(MultiActor_GetFixedSlotActor(26))->AnimOver(nullptr, -1);
    Mvs_GetCurrentState(shooter)->AnimOver(nullptr, -1);
    EXPECT_TRUE(Mvs_IsFreeThrowRoutineState(AI_REF_PTR<MVS_STATE>(Mvs_GetCurrentState(shooter))));

    // After the shots.
    AI_GetGameClock()->time = 50.0;
    FreeThrow_RequestLineUpStep(FREE_THROW_REQUEST_AFTER_SHOTS);
    FreeThrow_UpdateModule();
    EXPECT_TRUE(InLineUpState(MultiActor_GetFixedSlotActor(27)));
    EXPECT_DOUBLE_EQ(entries[3].last_used, 50.0) << "the variant draw fell back to 1: sub-kind 2";

    const char* golden =
        "MultiActor_ResetParticipantMemory\n"
        "AI_ResetActorForWarp\n"
        "FreeThrow_PlaceParticipant 25 1.5\n"
        "AI_ResetActorForWarp\n"
        "FreeThrow_PlaceParticipant 26 1.5\n"
        "AI_SetAllActorsPhase 1\n"
        "GameFlow_RunEventStep 4\n"
        "AI_SetAllActorsPhase 0\n"
        "PA_FireEvent 1\n"
        "Director_QueueEvent 136\n"
        "MultiActor_ResetParticipantMemory\n"
        "AI_ResetActorForWarp\n"
        "FreeThrow_PlaceParticipant 25 0\n"
        "AI_ResetActorForWarp\n"
        "FreeThrow_PlaceParticipant 27 0\n"
        "AI_SetAllActorsPhase 1\n"
        "GameFlow_RunEventStep 4\n"
        "AI_SetAllActorsPhase 0\n"
        "Bench_KeepWalkersSeated\n"
        "Camera_RequestCut\n";
    EXPECT_EQ(TraceText(), golden);
}

TEST(FreeThrowLineUpCatalogue, EveryGroupHasAShooterAndTheCodeFindsAGroupForEachKindItAsks) {
    int32_t count = 0;
    FREE_THROW_LINEUP_ENTRY* catalogue = FreeThrow_GetCatalogue(&count);
    const struct {
        int32_t category, sub_kind, groups;
    } kinds[] = {{0, 1, 1}, {0, 2, 1}, {1, 0, 1}, {1, 1, 2}, {1, 2, 1}, {1, 3, 2}};
    for (const auto& k : kinds) {
        int32_t groups = 0;
        for (int32_t i = 0; i < count; ++i)
            groups += catalogue[i].category == k.category && catalogue[i].sub_kind == k.sub_kind ? 1 : 0;
        EXPECT_EQ(groups, k.groups) << k.category << "," << k.sub_kind;
    }
    for (int32_t i = 0; i < count; ++i) {
        EXPECT_EQ(catalogue[i].probability, 1.0f);
        bool shooter = false;
        for (const FREE_THROW_LINEUP* lineup = catalogue[i].group; lineup->animation_name; ++lineup)
            for (const MULTI_ACTOR_PARTICIPANT& participant : lineup->participants)
                shooter = shooter || participant.role == MULTI_ACTOR_FIRST_FIXED_SLOT;
        EXPECT_TRUE(shooter) << i;
    }
}

TEST(FreeThrowLineUpCatalogue, EveryLineUpAnimationIsInTheGameClipsWithRoomForItsParticipants) {
    LOCOMOTION_CONTENT content;
    if (!content.loaded) GTEST_SKIP() << "qbl_animations.iff was not built";
    int32_t count = 0;
    FREE_THROW_LINEUP_ENTRY* catalogue = FreeThrow_GetCatalogue(&count);
    for (int32_t i = 0; i < count; ++i)
        for (const FREE_THROW_LINEUP* lineup = catalogue[i].group; lineup->animation_name; ++lineup) {
            const ANM_MULTI_ANIMATION* multi = MultiAnimUtil_FindAnimationByName(lineup->animation_name);
            ASSERT_NE(multi, nullptr) << std::hex << lineup->animation_name;
            int32_t participants = 0;
            while (participants < FREE_THROW_LINEUP_MAX_PARTICIPANTS && lineup->participants[participants].role)
                ++participants;
            EXPECT_EQ(static_cast<int32_t>(multi->participant_count), participants) << std::hex << lineup->animation_name;
        }
    string_crc names[64];
    EXPECT_EQ(FreeThrow_GetCatalogueAnimationNames(names, 64), 8);
}

}  // namespace
