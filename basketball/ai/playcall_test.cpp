#include "basketball/ai/playcall.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_team.h"
#include "basketball/ai/playcall_players.h"
#include "basketball/ai/playcall_services.h"
#include "basketball/ai/playdata.h"
#include "basketball/ai/playdata_testing.h"
#include "basketball/gameflow/gameclock.h"
#include "kzlibrary/core/kzstringcrc_const.h"

namespace {

// Two teams, the home team (0) attacking +z and so on offense.
class PlayCallExecute : public ::testing::Test {
protected:
    void SetUp() override {
        AI_SetOffenseDirection(1);
        ASSERT_TRUE(AI_CreateTeams());
        for (int side = 0; side < 2; ++side) {
            records_[side].attack_direction = side == 0 ? 1 : -1;
            AI_GetTeam(side)->game_record = &records_[side];
        }
        PlayCallServices_ResetLog();
    }
    void TearDown() override {
        AI_DestroyTeams();
        AI_SetOffenseDirection(1);
        PlayCallServices_ResetLog();
    }
    AI_TEAM_GAME_RECORD records_[2] = {};
    playdata_testing::AUTHORED_PLAYS plays_;
};

TEST_F(PlayCallExecute, TheDefenseCallsNothing) {
    ASSERT_TRUE(plays_.loaded()) << plays_.error();
    const uint32_t play = PlayRef_Make(1, static_cast<uint32_t>(PlayData_FindPlayIndex(KZStringCrcConst("Horns Flex"))));
    for (uint32_t call : {play, PLAY_CALL_LATE_FOCUS, PlayCall_MakeFocusCall(1, 2)})
        PlayCall_Execute(AI_GetTeam(1), call, 2);
    PlayCall_Execute(nullptr, play, 2);
    EXPECT_EQ(PlayCallServices_GetLog()->overlay_shows, 0);
    EXPECT_EQ(PlayCallServices_GetLog()->set_calls, 0);
}

TEST_F(PlayCallExecute, TheOffenseShowsAndSetsPlaysPresentInThePlayData) {
    ASSERT_TRUE(plays_.loaded()) << plays_.error();
    const uint32_t play = PlayRef_Make(1, static_cast<uint32_t>(PlayData_FindPlayIndex(KZStringCrcConst("Horns Flex"))));
    PlayCall_Execute(AI_GetTeam(0), play, 3);
    const PLAYCALL_SERVICE_LOG* log = PlayCallServices_GetLog();
    EXPECT_EQ(log->overlay_call, play);
    EXPECT_EQ(log->overlay_slot, 3);
    EXPECT_EQ(log->set_call, play);
    EXPECT_EQ(log->set_team, AI_GetTeam(0));
    // A missing play and a kind-4 call do nothing.
    PlayCall_Execute(AI_GetTeam(0), PlayRef_Make(1, 4000), 3);
    PlayCall_Execute(AI_GetTeam(0), 4u, 3);
    EXPECT_EQ(log->set_calls, 1);
    EXPECT_EQ(log->overlay_shows, 1);
}

TEST_F(PlayCallExecute, AFocusCallShowsItsFocusTextAndCarriesThePlayerSlot) {
    PlayCall_Execute(AI_GetTeam(0), PLAY_CALL_LATE_FOCUS, 2);
    const PLAYCALL_SERVICE_LOG* log = PlayCallServices_GetLog();
    EXPECT_EQ(log->overlay_text_id, 0x2CFED764u);  // index 4 reads as focus 0
    EXPECT_EQ(log->set_call, PLAY_CALL_LATE_FOCUS | (2u << 20));
    PlayCall_Execute(AI_GetTeam(0), PlayCall_MakeFocusCall(1, 5), 4);
    EXPECT_EQ(log->overlay_text_id, 0xB0D33187u);
    EXPECT_EQ(log->set_call, PlayCall_MakeFocusCall(1, 4));
    EXPECT_EQ(log->overlay_slot, 4);
}

}  // namespace
