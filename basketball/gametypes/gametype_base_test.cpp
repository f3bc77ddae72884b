#include "basketball/gametypes/gametype_base.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "basketball/ai/ai_world.h"
#include "basketball/ai/world_resets.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_normal.h"
#include "common/ai/ai_calltrace.h"
#include "common/ai/ai_clock.h"
#include "common/settings/settingsaccess.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

// A game world whose game clock the game type reads, and no game type.
class GameTypeBase : public testing::Test {
protected:
    GameTypeBase() {
        world_ = AI_CreateFullWorld(AI_GetWorldSet(), AI_GAME_WORLD_ID);
        AI_SetGameWorld(world_);
        world_->populate = false;
        world_->Start();
        GameFlow_ResetState();
    }
    ~GameTypeBase() override {
        GameType_DestroyCurrent();
        GameFlow_ReleaseClocks();
        GameMode_SetResumingGame(false);
        AiWorldSet_DestroyAll(AI_GetWorldSet());
        AI_SetGameWorld(nullptr);
        GameType_ResetFacts();
    }

    static GAMETYPE_BASE* MakeNormal() {
        GAMETYPE_DESCRIPTION description{};
        GameType_InitDescription(&description);
        GAMETYPE_BASE* game_type = GameType_Construct<GAMETYPE_NORMAL>(description);
        GameType_SetCurrent(game_type);
        return game_type;
    }
    static void RunFor(float seconds) {
        AiClock_AdvanceRoot(AI_GetGameClock(), seconds);
        GameType_CallUpdate();
    }

    AI_WORLD_FULL* world_ = nullptr;
};

TEST_F(GameTypeBase, AFreshTypeReadsStateZeroUntilItStarts) {
    GAMETYPE_BASE* game_type = MakeNormal();
    EXPECT_EQ(game_type->CurrentEntry().state, GAME_STATE_STARTING);
    EXPECT_EQ(GameType_GetGameState(), GAME_STATE_NONE);
    game_type->Start();
    EXPECT_EQ(GameType_GetGameState(), GAME_STATE_STARTING);
    EXPECT_EQ(game_type->PreviousEntry().state, GAME_STATE_NONE);
    game_type->Stop();
    EXPECT_EQ(GameType_GetGameState(), GAME_STATE_NONE);
}

TEST_F(GameTypeBase, SettingTheSameStateTwiceRestartsItsTime) {
    GAMETYPE_BASE* game_type = MakeNormal();
    game_type->Start();
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(game_type->GetStateTime(), 0.5f);
    game_type->SetGameState(GAME_STATE_DEAD_BALL);
    RunFor(1.0f);
    const uint32_t steps = static_cast<uint32_t>(AI_GetGameClock()->step_count);
    game_type->SetGameState(GAME_STATE_DEAD_BALL);
    EXPECT_EQ(game_type->CurrentEntry().state, GAME_STATE_DEAD_BALL);
    EXPECT_EQ(game_type->PreviousEntry().state, GAME_STATE_DEAD_BALL);
    EXPECT_EQ(game_type->CurrentEntry().time, 0.0f);
    EXPECT_EQ(game_type->CurrentEntry().left_at, 0u);
    EXPECT_FLOAT_EQ(game_type->PreviousEntry().time, 1.0f);
    EXPECT_EQ(game_type->PreviousEntry().left_at, steps);
}

TEST_F(GameTypeBase, TheNormalGameHandsItsStateChangesToTheGameFlow) {
    MakeNormal()->Start();
    AiTrace_Clear();
    GameType_SetGameState(GAME_STATE_LIVE);
    GameType_CallUpdate();
    // The game flow's handling of live play comes before the notice to the
    // rest of the game, and the frame's game flow after the base update.
    const std::vector<std::string> expected = {"Situation_OnPlayResumed", "GameState_NotifyChange",
                                               "GameType_CallUpdate"};
    ASSERT_GE(AiTrace_GetCount(), static_cast<int32_t>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(AiTrace_GetEntry(static_cast<int32_t>(i))->name, expected[i]);
}

TEST_F(GameTypeBase, RuleIndicesOutsideTheTablesReadZero) {
    for (int32_t index = 0; index < 34; ++index) GameType_SetRuleValue(index, index + 100);
    for (int32_t index = 0; index < 19; ++index) GameType_SetRuleFlag(index, index + 200);
    EXPECT_EQ(GameType_GetRuleValue(34), 0);
    EXPECT_EQ(GameType_GetRuleValue(-1), 0);
    EXPECT_EQ(GameType_GetRuleFlag(-1), 0);
    EXPECT_EQ(GameType_GetRuleFlag(19), 0);
    // Each index reads a word of its own.
    for (int32_t index = 0; index < 34; ++index) EXPECT_EQ(GameType_GetRuleValue(index), index + 100);
    for (int32_t index = 0; index < 19; ++index) EXPECT_EQ(GameType_GetRuleFlag(index), index + 200);
}

TEST_F(GameTypeBase, ASnapshotRestoresStateTimeAndThePreviousEntry) {
    std::vector<uint8_t> before(GAMETYPE_SNAPSHOT_SIZE);
    GameType_CopySnapshot(before.data());
    std::vector<uint8_t> marked = before;
    for (size_t i = 44; i < marked.size(); ++i) marked[i] = static_cast<uint8_t>(i * 7);
    marked[0] = 9;  // an unknown kind builds nothing
    GameType_RestoreSnapshotFrom(marked.data());
    EXPECT_EQ(GameType_GetCurrent(), nullptr);
    GameMode_SetResumingGame(false);

    GAMETYPE_BASE* game_type = MakeNormal();
    game_type->Start();
    game_type->SetGameState(GAME_STATE_JUMP_BALL);
    game_type->SetGameState(GAME_STATE_LIVE);
    RunFor(3.5f);
    const GAMETYPE_STATE_ENTRY previous = game_type->PreviousEntry();
    GameType_SaveSnapshot();
    EXPECT_EQ(GameType_GetSnapshotKind(), GAMETYPE_KIND_COURT_GAME);
    EXPECT_EQ(GameType_GetSnapshotSize(), 516u);
    EXPECT_EQ(GameType_GetSnapshotId(), 0xE20C6E4Cu);

    std::vector<uint8_t> saved(GAMETYPE_SNAPSHOT_SIZE);
    GameType_CopySnapshot(saved.data());
    EXPECT_TRUE(std::equal(saved.begin() + 44, saved.end(), marked.begin() + 44));

    // The front end's restore: the block comes back, a normal game is built
    // for kind 3, and the world's start restores into it.
    GameType_DestroyCurrent();
    GameType_RestoreSnapshotFrom(saved.data());
    ASSERT_NE(GameType_GetCurrent(), nullptr);
    ASSERT_NE(GameType_GetCurrent()->AsNormal(), nullptr);
    EXPECT_TRUE(GameMode_IsResumingGame());
    GameType_SaveStartState();
    const GAMETYPE_BASE* restored = GameType_GetCurrent();
    EXPECT_EQ(GameType_GetGameState(), GAME_STATE_LIVE);
    EXPECT_FLOAT_EQ(restored->GetStateTime(), 3.5f);
    EXPECT_EQ(restored->PreviousEntry().state, previous.state);
    EXPECT_EQ(restored->PreviousEntry().left_at, previous.left_at);
    EXPECT_EQ(restored->description.flags, GAMETYPE_DEFAULT_FLAGS);
}

TEST_F(GameTypeBase, WithoutACurrentTypeTheCallsDoNothing) {
    GameType_CallUpdate();
    GameType_Activate();
    GameType_SetGameState(GAME_STATE_LIVE);
    GameType_SaveSnapshot();
    EXPECT_FALSE(GameType_IsActive());
    EXPECT_EQ(GameType_GetGameState(), GAME_STATE_NONE);
    EXPECT_EQ(GameType_GetPostGameFlags(), nullptr);
    MakeNormal();
    GameType_Activate();
    EXPECT_TRUE(GameType_IsActive());
    ASSERT_NE(GameType_GetPostGameFlags(), nullptr);
    GameType_DestroyCurrent();
    EXPECT_FALSE(GameType_IsActive());
}

TEST(GameTypeKinds, KindTestsAndViews) {
    GAMETYPE_DESCRIPTION description{};
    GameType_InitDescription(&description);
    GAMETYPE_NORMAL normal(description);
    GAMETYPE_REPLAY replay(description);
    EXPECT_EQ(normal.GetKind(), 3);
    EXPECT_EQ(replay.GetKind(), 4);
    EXPECT_NE(normal.IsKindOf(GAMETYPE_BASE::ClassId), nullptr);
    EXPECT_NE(normal.IsKindOf(KZBASECLASS::ClassId), nullptr);
    EXPECT_EQ(replay.IsKindOf(GAMETYPE_NORMAL::ClassId), nullptr);
    EXPECT_EQ(GAMETYPE_BASE::ClassId, 0x75B2ACCEu);
    EXPECT_EQ(GAMETYPE_NORMAL::ClassId, 0x23954976u);
    EXPECT_EQ(replay.AsNormal(), nullptr);
    EXPECT_EQ(replay.AsReplay(), &replay);
}

TEST(GameTypeSetUps, FamiliesAndFlagsByMode) {
    struct CASE {
        const char* name;
        GAMETYPE_DESCRIPTION* (*set_up)(GAMETYPE_DESCRIPTION*);
        int32_t mode, family;
        uint32_t flags, post_game_flags;
    };
    const CASE cases[] = {
        {"quick game", [](GAMETYPE_DESCRIPTION* d) { return GameType_SetUpMode(d, 1); }, 1, 0, 0x102, 0},
        {"sixth mode", [](GAMETYPE_DESCRIPTION* d) { return GameType_SetUpMode(d, 6); }, 6, 6, 0x102, 0},
        {"drill 52", [](GAMETYPE_DESCRIPTION* d) { return GameType_SetUpTrainingSituation(d, 52); }, 32, 1, 0x142, 0},
        {"drill 46", [](GAMETYPE_DESCRIPTION* d) { return GameType_SetUpTrainingSituation(d, 46); }, 7, 0, 0x102, 0},
        {"drill 44", [](GAMETYPE_DESCRIPTION* d) { return GameType_SetUpTrainingSituation(d, 44); }, 8, 5, 0x102, 0},
        {"drill 9", [](GAMETYPE_DESCRIPTION* d) { return GameType_SetUpTrainingSituation(d, 9); }, 7, 5, 0x102, 0},
        {"park start", GameType_SetUpParkStart, 65, 1, 0x003, 0},
        {"ranked", GameType_SetUpOnlineRanked, 61, 1, 0x181, 0xC},
        {"team-up", [](GAMETYPE_DESCRIPTION* d) { return GameType_SetUpOnlinePublicTeamUp(d, 0); }, 55, 1, 0x10D, 0xF},
        {"crew", [](GAMETYPE_DESCRIPTION* d) { return GameType_SetUpOnlinePublicCrew(d, 1); }, 58, 2, 0x155, 0xD},
        {"offline park 4", [](GAMETYPE_DESCRIPTION* d) { return GameType_SetUpOfflinePark(d, 4); }, 53, 2, 0x102, 0},
        {"online park 2", [](GAMETYPE_DESCRIPTION* d) { return GameType_SetUpOnlinePark(d, 2); }, 37, 2, 0x155, 0xD},
        {"online park 3", [](GAMETYPE_DESCRIPTION* d) { return GameType_SetUpOnlinePark(d, 3); }, 38, 2, 0x115, 0xD},
    };
    for (const CASE& c : cases) {
        GAMETYPE_DESCRIPTION description{7, 7, 0xFFFF, 0xFF};
        c.set_up(&description);
        EXPECT_EQ(GameMode_GetGameTypeId(), c.mode) << c.name;
        EXPECT_EQ(description.reserved, 0u) << c.name;
        EXPECT_EQ(description.family, c.family) << c.name;
        EXPECT_EQ(description.flags, c.flags) << c.name;
        EXPECT_EQ(description.post_game_flags, c.post_game_flags) << c.name;
    }
    GameMode_SetGameTypeId(0);
}

TEST(MenuOptions, DefaultsAreCopiedOverTheCurrentHalf) {
    uint32_t* record = MenuOptions_GetRecord();
    record[3] = 77;
    MenuOptions_InitRecord();
    const uint32_t expected[16] = {1, 0, 0, 0, 1, 0, 0, 0, 0, 0xFFFFFFFFu, 0, 0, 2, 0, 0, 0};
    for (int word = 0; word < 16; ++word) {
        EXPECT_EQ(record[word], expected[word]) << word;
        EXPECT_EQ(record[16 + word], expected[word]) << word;
    }
}

}  // namespace
