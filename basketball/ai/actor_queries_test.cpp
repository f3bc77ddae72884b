#include "basketball/ai/actor_queries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/world_start.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

class ActorQueries : public testing::Test {
protected:
    ActorQueries() {
        CourtGeometry_Set(CourtGeometry_Get(), COURT_KIND_STANDARD);
        GameFlow_ResetFacts();
        AI_CreateTeams();
        AI_GetTeam(0)->opponent = AI_GetTeam(1);
        AI_GetTeam(1)->opponent = AI_GetTeam(0);
    }
    ~ActorQueries() override {
        for (AI_PLAYER* player : players_) delete player;
        AI_DestroyTeams();
    }

    AI_PLAYER* Add(int side, float x, float z) {
        AI_SetNewPlayerKind(AI_KIND_COURT_PLAYER);
        auto* player = new AI_PLAYER(nullptr);
        player->SetTeam(AI_GetTeam(side));
        player->position = {x, 0, z, 1};
        players_.push_back(player);
        return player;
    }

    std::vector<AI_PLAYER*> players_;
};

TEST_F(ActorQueries, AHeelOverTheSidelineIsOutUnlessItIsLifted) {
    const float half_width = CourtGeometry_Get()->HalfWidth;
    // Facing -x with the back to the sideline: the heels are 7 cm behind
    // the player, toward +x; here 3 cm over the line, the toes inside.
    AI_PLAYER* player = Add(0, half_width - 7.0f + 3.0f, 0);
    player->direction = 49152;
    KZVECTOR4 out{};
    EXPECT_FALSE(AI_AreFeetInBounds(player, 0.0f, &out));
    EXPECT_NEAR(out.x, 3.0f, 1e-3f);
    EXPECT_FALSE(AI_AreFeetInsideMargin(player, 0.0f));
    // Lifted 6 cm the heel no longer counts; the margin test ignores height.
    player->position.y = 6.0f;
    EXPECT_TRUE(AI_AreFeetInBounds(player, 0.0f, &out));
    EXPECT_NEAR(out.x, 3.0f, 1e-3f);
    EXPECT_FALSE(AI_AreFeetInsideMargin(player, 0.0f));
    // At the centre everything is inside, even with a margin.
    player->position = {0, 0, 0, 1};
    EXPECT_TRUE(AI_AreFeetInBounds(player, 0.0f, &out));
    EXPECT_EQ(out.x, 0.0f);
    EXPECT_TRUE(AI_AreFeetInsideMargin(player, 30.0f));
}

TEST_F(ActorQueries, TheNearestOpponentIsTheFirstOfEqualDistances) {
    AI_PLAYER* me = Add(0, 0, 0);
    EXPECT_EQ(AI_GetNearestOpponent(me, nullptr), nullptr);
    AI_PLAYER* first = Add(1, 100, 0);
    AI_PLAYER* second = Add(1, -100, 0);
    AI_PLAYER* far = Add(1, 0, 300);
    EXPECT_EQ(AI_GetNearestOpponent(me, nullptr), first);
    EXPECT_EQ(AI_GetNearestOpponent(me, first), second);
    EXPECT_NE(AI_GetNearestOpponent(me, nullptr), far);
    AI_PLAYER* mate = Add(0, 0, 50);
    EXPECT_EQ(AI_GetNearestTeammate(me), mate);
    EXPECT_FLOAT_EQ(Actor_GetDistanceToActor(me, far), 300.0f);
}

TEST_F(ActorQueries, RandomPointsNearTheBasketStayWithinTheirRing) {
    AI_PLAYER* me = Add(0, 200, 300);
    KZRandom_Seed(AI_GetRandom(), 77u);
    KZVECTOR4 to_basket{};
    AI_GetVectorToOffenseBasket(me, &to_basket);
    const KZVECTOR4 basket{me->position.x + to_basket.x, 0, me->position.z + to_basket.z, 1};
    for (int i = 0; i < 200; ++i) {
        const KZVECTOR4 point = AI_GetRandomPointNearBasket(me);
        const float distance = std::hypot(point.x - basket.x, point.z - basket.z);
        EXPECT_GE(distance, 91.44f - 1e-3f);
        EXPECT_LE(distance, 213.36f + 1e-3f);
        EXPECT_EQ(point.y, 0.0f);
    }
}

}  // namespace
