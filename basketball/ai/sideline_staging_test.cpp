#include "basketball/ai/sideline_staging.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/courtzones.h"
#include "basketball/ai/crowd_intensity.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/sideline_actors.h"
#include "basketball/ai/world_queries.h"
#include "basketball/ai/world_start.h"
#include "basketball/arena/arena_hooks.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "common/conversation/gamestate.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"

namespace {

class SidelineStaging : public testing::Test {
protected:
    SidelineStaging() {
        Roster_Bind(RosterGen_BuildLeague(&builder_, 7));
        GameMode_InitSetup();
        GameMode_ApplyStartupDefaults();
        GameType_ResetFacts();
        AI_StartGameWorld(0);
        GameType_StartNormalGame();
        GameType_SetActive(false);
        GameType_SetGameState(0);
    }
    ~SidelineStaging() override {
        GameType_DestroyCurrent();
        Arena_ClearDrawLog();
        AI_EndGameWorld();
        GameMode_InitSetup();
        Roster_Bind(nullptr);
    }
    RosterImageBuilder builder_;
};

bool IsOffCourt(const AI_QBL_ACTOR* actor) {
    return actor->position.x == AI_OFF_COURT_X && actor->position.z == AI_OFF_COURT_Z && !actor->IsActive();
}

TEST_F(SidelineStaging, TheStartPutsSpottedActorsOnTheirSpotsAndTheRestOffTheCourt) {
    // The built-in spots: every cheerleader on its own, the mascot on his.
    for (int32_t index = 0; index < 10; ++index) {
        AI_QBL_ACTOR* cheerleader = AI_GetCheerleader(index);
        ASSERT_NE(cheerleader, nullptr);
        KZVECTOR4 spot{};
        int32_t direction = 0;
        ASSERT_EQ(AI_GetHomeSpotOfKind(AI_KIND_CHEERLEADER, index, true, &spot, &direction), 2);
        EXPECT_EQ(cheerleader->position.x, spot.x) << index;
        EXPECT_EQ(cheerleader->position.z, spot.z) << index;
        EXPECT_EQ(static_cast<uint16_t>(cheerleader->direction), static_cast<uint16_t>(direction)) << index;
        EXPECT_TRUE(cheerleader->IsActive()) << index;
    }
    // No arena layout: cameramen, mop boys, the reporter and the announcers
    // wait off the court; ball boys are never moved by the staging.
    for (int32_t kind : {AI_KIND_CAMERAMAN, AI_KIND_MOPBOY, AI_KIND_SIDEREP, AI_KIND_ANNOUNCER}) {
        EXPECT_EQ(AI_CountOfKind(kind, 0), 0) << kind;
        for (AI_QBL_ACTOR* actor = AI_GetFirstOfKind(kind, 1); actor; actor = AI_NextInGroup(actor))
            EXPECT_TRUE(IsOffCourt(actor)) << kind;
    }
    AI_QBL_ACTOR* ball_boy = AI_GetFirstOfKind(AI_KIND_BALLBOY, 0);
    ASSERT_NE(ball_boy, nullptr);
    EXPECT_NE(ball_boy->position.x, AI_OFF_COURT_X);
}

TEST_F(SidelineStaging, CoachesStandOnTheirSidesSpotsWithIdleControllers) {
    for (int32_t side = 0; side < 2; ++side) {
        AI_COACH* coach = AI_GetCoach(side);
        ASSERT_NE(coach, nullptr);
        coach->controller->controlMode = 3;
        coach->controller->input.request = 9;
        coach->position = {0, 0, 0, 1};
    }
    AI_PlaceCoachesOnSpots();
    for (int32_t side = 0; side < 2; ++side) {
        AI_COACH* coach = AI_GetCoach(side);
        KZVECTOR4 spot{};
        int32_t direction = 0;
        ASSERT_NE(AI_GetHomeSpotOfKind(AI_KIND_COACH, side, side == 0, &spot, &direction), 0);
        EXPECT_EQ(coach->position.x, spot.x) << side;
        EXPECT_EQ(coach->position.z, spot.z) << side;
        EXPECT_EQ(coach->controller->controlMode, 0);
        EXPECT_EQ(coach->controller->input.request, 0);
    }
}

TEST_F(SidelineStaging, RemovingOnlyTakesOffThoseWithoutASpot) {
    AI_QBL_ACTOR* cameraman = AI_GetFirstOfKind(AI_KIND_CAMERAMAN, 1);
    ASSERT_NE(cameraman, nullptr);
    AI_ReactivateActor(cameraman);
    cameraman->position = {100, 0, 100, 1};
    AI_QBL_ACTOR* cheerleader = AI_GetCheerleader(0);
    const KZVECTOR4 cheerleader_at = cheerleader->position;
    AI_RemoveSidelineActorsWithoutSpot();
    EXPECT_TRUE(IsOffCourt(cameraman));
    EXPECT_EQ(cheerleader->position.x, cheerleader_at.x);
    EXPECT_TRUE(cheerleader->IsActive());
}

std::vector<int32_t> DrawnIds() {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < Arena_GetDrawCount(); ++i) ids.push_back(Arena_GetDrawEntry(i)->actor_id);
    return ids;
}

TEST_F(SidelineStaging, ActorsGoToDrawingInTheFixedOrderSkippingTheHidden) {
    // Put the staff that waits off the court back on so every kind draws.
    for (int32_t kind : {AI_KIND_CAMERAMAN, AI_KIND_MOPBOY, AI_KIND_SIDEREP, AI_KIND_ANNOUNCER}) {
        while (AI_QBL_ACTOR* actor = AI_GetFirstOfKind(kind, 1)) AI_ReactivateActor(actor);
    }
    AI_GetCheerleader(3)->flags |= AIACTOR_FLAG_HIDDEN;
    Arena_ClearDrawLog();
    AI_PushActorsForDraw();
    std::vector<int32_t> kinds;
    for (int32_t id : DrawnIds()) {
        int32_t kind = id < 0 ? 99 : -1;
        for (int32_t list = 0; list < AI_LIST_COUNT && kind < 0; ++list) {
            for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(list); actor; actor = AI_NextInList(actor)) {
                if (actor->actor_id == id) kind = actor->kind;
            }
        }
        if (kinds.empty() || kinds.back() != kind) kinds.push_back(kind);
    }
    const std::vector<int32_t> expected = {AI_KIND_COURT_PLAYER, AI_KIND_OFFICIAL,   AI_KIND_COACH,
                                           AI_KIND_ASSISTANT_COACH, AI_KIND_MASCOT, AI_KIND_CAMERAMAN,
                                           AI_KIND_MOPBOY,       AI_KIND_SIDEREP,    AI_KIND_CHEERLEADER,
                                           AI_KIND_ANNOUNCER,    99};
    EXPECT_EQ(kinds, expected);
    const std::vector<int32_t> ids = DrawnIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), AI_GetCheerleader(3)->actor_id), 0) << "hidden";
    EXPECT_EQ(std::count(ids.begin(), ids.end(), -1), AI_GetBallCount());
    EXPECT_EQ(std::count(ids.begin(), ids.end(), AI_GetCheerleader(4)->actor_id), 1);
    // Coaches draw through their side's character, assistants through 2 and 3.
    for (int32_t i = 0; i < Arena_GetDrawCount(); ++i) {
        const ARENA_DRAW_ENTRY* entry = Arena_GetDrawEntry(i);
        if (entry->actor_id == AI_GetCoach(1)->actor_id) {
            EXPECT_EQ(entry->character_slot, 1);
        }
        EXPECT_EQ(entry->reduced, 0);
    }
}

TEST_F(SidelineStaging, TheOpeningStatesDrawPlayersAndStaffReduced) {
    const struct { int32_t state; int32_t reduced; } cases[] = {{0, 0}, {1, 1}, {4, 1}, {5, 0}, {10, 0}, {21, 1}};
    for (const auto& c : cases) {
        GameType_SetGameState(c.state);
        Arena_ClearDrawLog();
        AI_PushActorsForDraw();
        ASSERT_GT(Arena_GetDrawCount(), 0);
        EXPECT_EQ(Arena_GetDrawEntry(0)->reduced, c.reduced) << "a player, state " << c.state;
        for (int32_t i = 0; i < Arena_GetDrawCount(); ++i) {
            const ARENA_DRAW_ENTRY* entry = Arena_GetDrawEntry(i);
            if (entry->actor_id == AI_GetCoach(0)->actor_id) {
                EXPECT_EQ(entry->reduced, c.reduced) << c.state;
            }
            if (entry->actor_id == AI_GetCheerleader(0)->actor_id) {
                EXPECT_EQ(entry->reduced, 0) << c.state;
            }
        }
    }
}

TEST_F(SidelineStaging, TheGameFrameRunsTheCrowdAfterTheWorldOnlyWhileAGameIsActive) {
    CROWD_INTENSITY_STATE* crowd = CrowdIntensity_GetState();
    const float since = crowd->since_event;
    AI_UpdateGameWorld(0.25f);
    EXPECT_EQ(crowd->since_event, since) << "no game is active";
    Game_SetActive(true);
    AI_UpdateGameWorld(0.25f);
    Game_SetActive(false);
    EXPECT_FLOAT_EQ(crowd->since_event, since + 0.25f);
}

}  // namespace
