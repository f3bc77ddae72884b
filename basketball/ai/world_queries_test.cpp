#include "basketball/ai/world_queries.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/ai/sideline_actors.h"
#include "basketball/ai/world_start.h"
#include "basketball/gametypes/gametype.h"
#include "common/ai/ai_object.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"

namespace {

class TYPED_STATE : public MVS_STATE {
public:
    TYPED_STATE(AI_ACTOR* owner, int32_t type) : MVS_STATE(owner), type_(type) {}
    uint32_t GetStateNameHash() const override { return 7; }
    int32_t GetStateType() const override { return type_; }

private:
    int32_t type_;
};

TEST(MotionStatePredicates, FreeThrowStatesAreFourTypes) {
    AI_SetDeferredDeletion(1);
    {
        AI_SetNewPlayerKind(AI_KIND_COURT_PLAYER);
        AI_PLAYER player(nullptr);
        for (int32_t type : {23, 24, 25, 26, 27, 21}) {
            Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(new TYPED_STATE(&player, type)), 0);
            EXPECT_EQ(Mvs_IsInFreeThrowState(&player), type >= 23 && type <= 26) << type;
            EXPECT_EQ(Mvs_IsInDunkState(&player), type == 21) << type;
        }
        Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(new TYPED_STATE(&player, 52)), 0);
        EXPECT_TRUE(Mvs_IsInAnyStealState(&player));
        EXPECT_FALSE(Mvs_IsInStealOrStealPassState(&player));
        EXPECT_FALSE(Mvs_IsInFreeThrowState(nullptr));
    }
    AI_FlushDeferredList();
    AI_SetDeferredDeletion(0);
}

class SidelineQueries : public testing::Test {
protected:
    SidelineQueries() {
        Roster_Bind(RosterGen_BuildLeague(&builder_, 7));
        GameMode_InitSetup();
        GameMode_ApplyStartupDefaults();
        GameType_ResetFacts();
        AI_StartGameWorld(0);
    }
    ~SidelineQueries() override {
        AI_EndGameWorld();
        GameMode_InitSetup();
        Roster_Bind(nullptr);
    }
    RosterImageBuilder builder_;
};

TEST_F(SidelineQueries, CheerleadersByIndexAndGroupsOnAndOffStage) {
    ASSERT_NE(AI_GetCheerleader(9), nullptr);
    EXPECT_EQ(AI_GetCheerleader(9)->index, 9);
    EXPECT_EQ(AI_GetCheerleader(10), nullptr);
    EXPECT_EQ(AI_GetCheerleader(-1), nullptr);
    ASSERT_NE(AI_GetFirstMascot(0), nullptr);
    Mascots_SetActive(false);
    EXPECT_EQ(AI_GetFirstMascot(0), nullptr);
    EXPECT_NE(AI_GetFirstMascot(1), nullptr);
    Mascots_SetActive(true);
    EXPECT_NE(AI_GetFirstMascot(0), nullptr);
    AI_SetCheerleadersActive(false);
    EXPECT_EQ(AI_CountOfKind(AI_KIND_CHEERLEADER, 1), 10);
    EXPECT_EQ(AI_GetFirstActorOfList2(0), nullptr);
    EXPECT_TRUE(AI_AnyOfficial());
    EXPECT_NE(AI_GetFirstCoach(0), nullptr);
    // Without an arena scene layout the mop boys wait off the court.
    EXPECT_NE(AI_GetFirstMopBoy(1), nullptr);
    EXPECT_TRUE(AI_IsGameWorldRunning());
    EXPECT_FALSE(GameMode_IsSpecialCourtMode());
}

}  // namespace
