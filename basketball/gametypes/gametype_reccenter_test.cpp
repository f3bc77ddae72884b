#include <gtest/gtest.h>

#include <string>

#include "basketball/ai/sideline_staging.h"
#include "basketball/gameflow/gameflow_normalgame.h"
#include "basketball/gameflow/gameflow_test_world.h"
#include "basketball/gameflow/gamestatblock.h"
#include "basketball/gametypes/gametype_normal.h"
#include "kzlibrary/featurecode/kzfeaturecode.h"

namespace {

class RecCenterGame : public testing::Test, protected GAMEFLOW_TEST_WORLD {
protected:
    RecCenterGame() {
        GameType_DestroyCurrent();
        GAMETYPE_DESCRIPTION description{};
        GameType_SetUpMode(&description, 1);
        game_ = GameType_Construct<GAMETYPE_RECCENTER>(description);
        GameType_SetCurrent(game_);
        GameType_Activate();
        game_->Start();
        AiTrace_Clear();
    }
    ~RecCenterGame() override {
        GameStats_SetTeamBlock(0, nullptr);
        GameStats_SetTeamBlock(1, nullptr);
    }
    void Frames(int count, float step = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) {
            Advance(step);
            GameType_CallUpdate();
        }
    }
    void EndTheGame(int home, int away) {
        home_.scoring[0].points = home;
        away_.scoring[0].points = away;
        GameStats_SetTeamBlock(0, &home_);
        GameStats_SetTeamBlock(1, &away_);
        State().winning_team = AI_GetTeam(home > away ? 0 : 1);
        GameFlow_SetGameOver(1);
        GameType_SetGameState(GAME_STATE_PERIOD_END);
    }
    static float FirstArgumentOf(const char* name) {
        for (int32_t i = 0; i < AiTrace_GetCount(); ++i) {
            if (std::string(AiTrace_GetEntry(i)->name) == name) return AiTrace_GetEntry(i)->first;
        }
        return -1.0f;
    }
    GAMETYPE_RECCENTER* game_ = nullptr;
    GAME_TEAM_STAT_BLOCK home_{}, away_{};
};

TEST_F(RecCenterGame, IsANormalGameOfTheSameKind) {
    EXPECT_EQ(game_->GetKind(), GAMETYPE_KIND_COURT_GAME);
    EXPECT_EQ(game_->AsNormal(), game_);
    EXPECT_NE(game_->IsKindOf(GAMETYPE_NORMAL::ClassId), nullptr);
    EXPECT_NE(game_->IsKindOf(GAMETYPE_RECCENTER::ClassId), nullptr);
    EXPECT_EQ(game_->end_phase, 0);
}

TEST_F(RecCenterGame, TheWalkOnEndsInTheTipWithTheHomeTeamFacingAwayFromItsSide) {
    ASSERT_EQ(GameType_GetGameState(), GAME_STATE_STARTING);
    Frames(1);
    EXPECT_EQ(GameType_GetGameState(), GAME_STATE_OPENING);
    EXPECT_NE(players[0][0]->state_flags & 0x1000000u, 0u);
    EXPECT_EQ(CountTrace("BlacktopOverlay_Show"), 1);
    // The home team's first player stands exactly on the half-way line.
    AI_WarpActorTo(AI_GetTeam(0)->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE], 0.0f, 100.0f);
    Frames(1);
    EXPECT_EQ(AI_GetTeam(0)->game_record->attack_direction, 1);
    EXPECT_EQ(AI_GetTeam(1)->game_record->attack_direction, -1);
    EXPECT_EQ(players[0][0]->state_flags & 0x1000000u, 0u);
    EXPECT_EQ(GameType_GetGameState(), GAME_STATE_JUMP_BALL);
    EXPECT_EQ(CountTrace("BlacktopOverlay_Hide"), 1);
}

TEST_F(RecCenterGame, APeriodEndBeforeTheGameIsOverBelongsToTheNormalGameFlow) {
    State().period_clock.time = 100.0;
    GameType_SetGameState(GAME_STATE_PERIOD_END);
    Frames(30);
    EXPECT_EQ(game_->end_phase, 0);
    EXPECT_EQ(CountTrace("AIGame_ShowParkWinner"), 0);
}

TEST_F(RecCenterGame, TheResultIsReportedAfterTheWalkOffAndOnceMoreAtTheSyncPoint) {
    State().period_clock.time = 0.0;
    EndTheGame(50, 50);
    EXPECT_EQ(CountTrace("AIGame_ShowParkWinner"), 1);
    EXPECT_FLOAT_EQ(FirstArgumentOf("AIGame_ShowParkWinner"), 1.0f) << "a tie shows the away side";
    Frames(1, 10.0f);
    EXPECT_EQ(game_->end_phase, 0);
    Frames(1, 10.5f);
    EXPECT_EQ(game_->end_phase, 1);
    Frames(1);
    EXPECT_EQ(game_->end_phase, 2);
    ASSERT_EQ(CountTrace("Park_ReportGameResult"), 1);
    // Offline the sync point is reached at once: opened, then passed.
    ParkOverlays_SetBlocking(true);
    Frames(3);
    EXPECT_EQ(game_->sync_requested, 0);
    ParkOverlays_SetBlocking(false);
    Frames(1);
    EXPECT_EQ(game_->sync_requested, 1);
    Frames(3);
    EXPECT_EQ(game_->result_reported, 1);
    EXPECT_EQ(CountTrace("Park_ReportGameResult"), 2);
    for (int32_t i = 0; i < AiTrace_GetCount(); ++i) {
        if (std::string(AiTrace_GetEntry(i)->name) == "Park_ReportGameResult") EXPECT_EQ(AiTrace_GetEntry(i)->first, 0.0f);
    }
}

TEST_F(RecCenterGame, TheFailsafeDefaultsToThirtySeconds) {
    EXPECT_FLOAT_EQ(KZFeatureCode_GetList()->GetFloat(KZStringCrcConst("ONLINEBLACKTOP_END_RECENTER_GAME_FAILSAFE_TIMER")),
                    30.0f);
}

}  // namespace
