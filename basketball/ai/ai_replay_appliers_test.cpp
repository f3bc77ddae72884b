#include "basketball/ai/ai_replay_appliers.h"

#include <gtest/gtest.h>

#include <vector>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/sideline_actors.h"
#include "basketball/ai/world_start.h"
#include "basketball/arena/arena_hooks.h"
#include "basketball/gametypes/gametype.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/storyenvironment/storyscenes.h"

namespace {

class ReplayAppliers : public testing::Test {
protected:
    ReplayAppliers() {
        Roster_Bind(RosterGen_BuildLeague(&builder_, 7));
        GameMode_InitSetup();
        GameMode_ApplyStartupDefaults();
        GameType_ResetFacts();
        AI_StartGameWorld(0);
        ClearPoses();
    }
    ~ReplayAppliers() override {
        ClearPoses();
        AI_EndGameWorld();
        GameMode_InitSetup();
        Roster_Bind(nullptr);
    }
    static void ClearPoses() {
        Arena_ClearReplayPoses();
        StoryScene_ClearReplayPoses();
    }
    static AIREPLAY_ACTOR_RECORD Record(int32_t category, uint32_t id) {
        AIREPLAY_ACTOR_RECORD record{};
        record.category = category;
        record.id = id;
        record.position = {static_cast<float>(category), 0, static_cast<float>(id), 1};
        return record;
    }
    static uint32_t IdOfPoolPlayer(int32_t index) {
        return static_cast<uint32_t>(AiReplay_FindPlayerId(AI_GetPoolPlayer(index)->roster_record));
    }
    RosterImageBuilder builder_;
};

TEST_F(ReplayAppliers, EachCategoryReachesItsCharacterAndHiddenOrEmptyRecordsNone) {
    std::vector<AIREPLAY_ACTOR_RECORD> played = {Record(2, 1), Record(3, 0), Record(8, 4), Record(5, 7),
                                                 Record(12, 0), Record(AIREPLAY_CROWD_CATEGORY, 0), Record(0, 0)};
    AIREPLAY_ACTOR_RECORD hidden = Record(6, 0);
    hidden.hidden = true;
    played.push_back(hidden);
    AiReplay_ApplyPlayedRecords(played, 1.0f / 30.0f);
    ASSERT_EQ(Arena_GetReplayPoseCount(), 3);
    EXPECT_EQ(Arena_GetReplayPose(0)->category, 2);
    EXPECT_EQ(Arena_GetReplayPose(0)->character_slot, 1) << "coach of side 1";
    EXPECT_EQ(Arena_GetReplayPose(1)->character_slot, 2) << "home assistant coach";
    EXPECT_EQ(Arena_GetReplayPose(2)->character_slot, 4) << "cameraman 4";
    EXPECT_EQ(Arena_GetReplayPose(2)->position.z, 4.0f);
    ASSERT_EQ(StoryScene_GetReplayPoseCount(), 2) << "cheerleader and reporter; no crowd, no player without an id";
    EXPECT_EQ(StoryScene_GetReplayPose(0)->character_slot, 7);
    EXPECT_EQ(StoryScene_GetReplayPose(1)->category, 12);
}

TEST_F(ReplayAppliers, BenchPlayersShowOnlyOutsidePracticeAndSituations) {
    const std::vector<AIREPLAY_ACTOR_RECORD> played = {Record(1, IdOfPoolPlayer(12))};
    const struct { int mode; bool shown; } cases[] = {{1, true}, {4, false}, {5, false}, {12, true}};
    for (const auto& c : cases) {
        GameMode_SetSetupMode(c.mode);
        ClearPoses();
        AiReplay_ApplyPlayedRecords(played, 0.0f);
        EXPECT_EQ(StoryScene_GetReplayPoseCount(), c.shown ? 1 : 0) << c.mode;
    }
    EXPECT_FALSE(AiReplay_IsCategoryApplied(AIREPLAY_CROWD_CATEGORY));
    EXPECT_FALSE(AiReplay_IsCategoryApplied(13));
}

TEST_F(ReplayAppliers, CourtPlayersTakeTheirRecordsSeatsAndTheirClothFollowsTheTape) {
    ASSERT_GE(AiReplay_GetPlayerSlotCount(), 2);
    const PLAYERDATA* first = AiReplay_GetPlayerSlot(0)->player;
    const PLAYERDATA* second = AiReplay_GetPlayerSlot(1)->player;
    AIREPLAY_ACTOR_RECORD a = Record(0, static_cast<uint32_t>(AiReplay_FindPlayerId(second)));
    AIREPLAY_ACTOR_RECORD b = Record(0, static_cast<uint32_t>(AiReplay_FindPlayerId(first)));
    a.move_lock = 2;
    AiReplay_ApplyPlayedRecords({a, b}, 0.05f);
    EXPECT_EQ(AiReplay_GetPlayerSlot(0)->player, second) << "seated in record order";
    EXPECT_EQ(AiReplay_GetPlayerSlot(1)->player, first);
    ASSERT_EQ(StoryScene_GetReplayPoseCount(), 2);
    EXPECT_EQ(StoryScene_GetReplayPose(0)->player, second);
    EXPECT_EQ(StoryScene_GetReplayPose(0)->move_lock_two, 1);
    EXPECT_EQ(StoryScene_GetReplayPose(1)->move_lock_two, 0);
    EXPECT_EQ(StoryScene_GetReplayPose(0)->cloth_command, AIREPLAY_CLOTH_SIMULATE);
    EXPECT_FLOAT_EQ(StoryScene_GetReplayPose(0)->cloth_time, 0.05f);

    // A record flagged for a cloth reset restarts at 0; the next playback
    // without the flag restarts with the warm-up time, then it simulates.
    a.cloth_reset = true;
    AiReplay_ResetCloth(0.75f);
    ClearPoses();
    AiReplay_ApplyPlayedRecords({a}, 0.05f);
    EXPECT_EQ(StoryScene_GetReplayPose(0)->cloth_command, AIREPLAY_CLOTH_RESTART);
    EXPECT_EQ(StoryScene_GetReplayPose(0)->cloth_time, 0.0f);
    a.cloth_reset = false;
    ClearPoses();
    AiReplay_ApplyPlayedRecords({a}, 0.05f);
    EXPECT_EQ(StoryScene_GetReplayPose(0)->cloth_command, AIREPLAY_CLOTH_RESTART);
    EXPECT_EQ(StoryScene_GetReplayPose(0)->cloth_time, 0.75f);
    ClearPoses();
    AiReplay_ApplyPlayedRecords({a}, 0.05f);
    EXPECT_EQ(StoryScene_GetReplayPose(0)->cloth_command, AIREPLAY_CLOTH_SIMULATE);
    // The mark restarts every player with the warm-up time kept.
    AiReplay_MarkClothReset();
    ClearPoses();
    AiReplay_ApplyPlayedRecords({b}, 0.05f);
    EXPECT_EQ(StoryScene_GetReplayPose(0)->cloth_command, AIREPLAY_CLOTH_RESTART);
    EXPECT_EQ(StoryScene_GetReplayPose(0)->cloth_time, 0.75f);
    EXPECT_EQ(AiReplay_GetClothWarmUpTime(), 0.75f);
}

TEST_F(ReplayAppliers, TheWorldsEndForgetsThePlayerSeats) {
    EXPECT_GT(AiReplay_GetPlayerSlotCount(), 0);
    AI_EndGameWorld();
    EXPECT_EQ(AiReplay_GetPlayerSlotCount(), 0);
    AiReplay_ResetCloth(1.0f);
    EXPECT_NE(AiReplay_GetClothWarmUpTime(), 1.0f) << "no players, no reset";
}

}  // namespace
