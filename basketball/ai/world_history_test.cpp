#include <gtest/gtest.h>

#include "basketball/ai/ai_world.h"
#include "basketball/ai/world_start.h"
#include "basketball/gametypes/gametype.h"
#include "common/ai/ai_calltrace.h"
#include "common/history/history.h"
#include "common/history/historysearch.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"

namespace {

// The game world's start and end carry the game's history with them.
class WorldHistory : public testing::Test {
protected:
    WorldHistory() {
        Roster_Bind(RosterGen_BuildLeague(&builder_, 7));
        GameMode_InitSetup();
        GameMode_ApplyStartupDefaults();
        GameType_ResetFacts();
        History_DeinitModule(true);
        History_ResetReports();
        AiTrace_Clear();
    }
    ~WorldHistory() override {
        AI_EndGameWorld();
        History_DeinitModule(true);
        GameType_ResetFacts();
        GameMode_InitSetup();
        Roster_Bind(nullptr);
    }

    RosterImageBuilder builder_;
};

TEST_F(WorldHistory, AGameWorldOpensPlayZeroAtItsStartAndReleasesTheHistoryAtItsEnd) {
    GameMode_SetSetupMode(0);
    AI_StartGameWorld(0);
    ASSERT_NE(AI_GetGameWorld(), nullptr);
    EXPECT_TRUE(History_IsInitialized());
    EXPECT_EQ(History_GetCurrentPlayIndex(), 0);
    ASSERT_NE(History_GetPlayStartEvent(0), nullptr);
    EXPECT_EQ(History_GetPlayStartEvent(0)->type, HISTORY_EVENT_PLAY_MARKER);
    AI_GetGameWorld()->total_time = 42.5;
    History_UpdateModule(true, 0.0f);
    EXPECT_EQ(History_GetReportCount(), 0) << History_GetLastReport() << ": the world is bound";
    EXPECT_FLOAT_EQ(History_GetWorldTime(), 42.5f) << "sampled from the bound world";
    AI_EndGameWorld();
    EXPECT_FALSE(History_IsInitialized());
    EXPECT_EQ(History_GetLatestEvent(), nullptr);
}

}  // namespace
