#include "basketball/ai/bhv_endgame.h"

#include <gtest/gtest.h>

#include <map>

#include "basketball/ai/bhv_actor_data.h"
#include "basketball/ai/bhv_bench.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/bhv_timeout.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/anm_skeleton.h"
#include "basketball/ai/multi_anim_util.h"
#include "basketball/ai/mvs_locomotion_content.h"
#include "basketball/ai/mvs_multiendgame.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/sequence_services.h"
#include "basketball/gameflow/gameflow_test_world.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

class EndOfGameTest : public ::testing::Test, public GAMEFLOW_TEST_WORLD {
protected:
    EndOfGameTest() {
        SequenceServices_Reset();
        MultiEndGame_ResetModule();
        KZRandom_Seed(11);
    }
    ~EndOfGameTest() override {
        for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor)) {
            Bhv_ClearTopLock(actor);
            Bhv_PopBehaviour(actor);
        }
        MultiEndGame_ResetModule();
        SequenceServices_Reset();
    }
    static void SetHomeMargin(int margin) {
        GameFlow_SetFacts({1, 720.0f, 0.0f, 1, {margin, -margin}, 1.0f / 60.0f});
    }
    // The (min, max) of many draws of a duration.
    template <class DRAW>
    static std::pair<float, float> Spread(DRAW draw) {
        float low = 1e9f, high = -1e9f;
        for (int32_t i = 0; i < 400; ++i) {
            const float value = draw();
            low = std::min(low, value);
            high = std::max(high, value);
        }
        return {low, high};
    }
    AI_QBL_ACTOR* FirstListed(int32_t side, int32_t kind) {
        for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor))
            if (actor->team == AI_GetTeam(side) && actor->kind == kind) return actor;
        return nullptr;
    }
};

TEST(EndOfGameCatalogue, KindsHoldTheirSequencesAndEachIsEquallyLikely) {
    int32_t count = 0;
    MULTI_END_GAME_SEQUENCE* catalogue = MultiEndGame_GetCatalogue(&count);
    ASSERT_EQ(count, 44);
    const int32_t expected[12] = {7, 7, 1, 1, 1, 2, 8, 6, 4, 2, 3, 2};
    int32_t per_kind[12] = {};
    for (int32_t i = 0; i < count; ++i) ++per_kind[catalogue[i].kind];
    for (int32_t kind = 0; kind < 12; ++kind) EXPECT_EQ(per_kind[kind], expected[kind]) << kind;
    KZRandom_Seed(3);
    std::map<const MULTI_END_GAME_SEQUENCE*, int32_t> drawn;
    for (int32_t i = 0; i < 7000; ++i) ++drawn[MultiEndGame_ChooseSequence(1)];
    EXPECT_EQ(drawn.size(), 7u);
    for (const auto& entry : drawn) {
        EXPECT_EQ(entry.first->kind, 1);
        EXPECT_NEAR(entry.second, 1000, 150);
    }
    for (int32_t i = 0; i < 20; ++i) EXPECT_EQ(MultiEndGame_ChooseSequence(4), MultiEndGame_ChooseSequence(4));
    EXPECT_EQ(MultiEndGame_ChooseSequence(12), nullptr);
    EXPECT_TRUE(MultiEndGame_IsInterviewKind(6) && MultiEndGame_IsInterviewKind(7));
    EXPECT_FALSE(MultiEndGame_IsInterviewKind(8));
}

TEST_F(EndOfGameTest, AnInterviewInASeriesGamePlaysTheSeriesSetUp) {
    MultiEndGame_Request(6);
    EXPECT_EQ(MultiEndGame_GetRunningKind(), -1) << "no media points: nothing starts";
    const KZVECTOR4 p{600, 0, 0, 1}, q{600, 0, 200, 1};
    Media_SetInterviewPoints(&p, &q);
    GameSetup_SetStageWord(2);
    MultiEndGame_Request(6);
    EXPECT_EQ(MultiEndGame_GetRunningKind(), 7);
    GameSetup_SetStageWord(0);
    MultiEndGame_Request(6);
    EXPECT_EQ(MultiEndGame_GetRunningKind(), 6);
}

TEST_F(EndOfGameTest, AnOrdinaryGameStandsWinnersLongerThanLosersAndATieIsNotAhead) {
    AI_PLAYER* home = players[0][1];
    AI_PLAYER* away = players[1][1];
    SetHomeMargin(3);
    const auto winner = Spread([&] { return EndGame_GetCourtStandDuration(home); });
    const auto loser = Spread([&] { return EndGame_GetCourtStandDuration(away); });
    EXPECT_GE(winner.first, 2.0f);
    EXPECT_LT(winner.second, 6.0f);
    EXPECT_GT(winner.second, 4.5f);
    EXPECT_GE(loser.first, 2.0f);
    EXPECT_LT(loser.second, 4.0f);
    SetHomeMargin(0);
    EXPECT_LT(Spread([&] { return EndGame_GetCourtStandDuration(home); }).second, 4.0f) << "a tie is not ahead";
    SetHomeMargin(0);
}

TEST_F(EndOfGameTest, TheCareerTeamsBestPlayerStandsLongestInATitleGame) {
    SetHomeMargin(5);
    GameSetup_SetStageWord(3);
    Career_SetCareerTeam(AI_GetTeam(0));
    EXPECT_EQ(Game_GetStageLevel(), 2);
    AI_QBL_ACTOR* best = FirstListed(0, AI_KIND_COURT_PLAYER);
    ASSERT_NE(best, nullptr);
    const auto star = Spread([&] { return EndGame_GetCourtStandDuration(best); });
    EXPECT_GE(star.first, 24.0f);
    EXPECT_LT(star.second, 34.0f);
    EXPECT_EQ(EndGame_IsTeamStar(best), 1);
    AI_QBL_ACTOR* second = Team_GetBestPlayerExcept(AI_GetTeam(0), best);
    EXPECT_GE(Spread([&] { return EndGame_GetCourtStandDuration(second); }).first, 22.0f);
    for (AI_PLAYER* player : players[1]) {
        player->kind = AI_KIND_BENCH_PLAYER;
        EXPECT_EQ(EndGame_ShouldRushCourt(player), 1) << "every bench player rushes the title";
        player->kind = AI_KIND_COURT_PLAYER;
    }
    Career_SetCareerTeam(nullptr);
    EXPECT_EQ(Game_GetStageLevel(), 1) << "a title without the career team";
    SetHomeMargin(0);
}

TEST_F(EndOfGameTest, RushSpeedsByClass) {
    const auto slow = Spread([] { return EndGame_GetRushSpeed(0); });
    EXPECT_GE(slow.first, 0.41f);
    EXPECT_LT(slow.second, 0.625f);
    const auto fast = Spread([] { return EndGame_GetRushSpeed(1); });
    EXPECT_GE(fast.first, 0.635f);
    EXPECT_LT(fast.second, 0.9f);
}

TEST_F(EndOfGameTest, ADurationOfZeroPushesNoStandAndANegativeOneIsOverAtOnce) {
    AI_PLAYER* player = players[0][2];
    Bhv_PushOnCourtAmbientStand(player, 0.0f);
    Bhv_PushBenchAmbientStand(player, 0.0f);
    EXPECT_EQ(Bhv_GetStack(player)->depth, 0);
    Bhv_PushOnCourtAmbientStand(player, -1.0f);
    ASSERT_EQ(Bhv_GetStack(player)->depth, 1);
    EXPECT_EQ(Bhv_GetTopBehaviour(Bhv_GetStack(player))->Update(player), BHV_RESULT_FINISHED);
}

TEST_F(EndOfGameTest, TheBenchStandRequestsByScoreAndKind) {
    SetHomeMargin(-1);
    AI_QBL_ACTOR coach(AI_KIND_COACH, nullptr, world);
    coach.SetTeam(AI_GetTeam(0));
    BHV_BENCHAMBIENTSTAND stand(1000.0f);
    stand.Update(&coach);
    EXPECT_EQ(coach.controller->input.request, 170);
    AI_PLAYER* bench = players[0][3];
    bench->kind = AI_KIND_BENCH_PLAYER;
    stand.Update(bench);
    EXPECT_EQ(bench->controller->input.request, 171);
    Mvs_GetQblData(bench)->motion_mode_type = 1;
    stand.Update(bench);
    EXPECT_EQ(bench->controller->input.request, 178) << "seated: stand up first";
    Mvs_GetQblData(bench)->motion_mode_type = 0;
    bench->kind = AI_KIND_COURT_PLAYER;
    SetHomeMargin(0);
}

TEST_F(EndOfGameTest, ARingOfOnePutsItsActorBehindTheBasketEndFacingIn) {
    AI_PLAYER* only = players[1][0];
    for (int32_t i = 1; i < 5; ++i) players[1][i]->kind = AI_KIND_EXTRA;
    Bhv_PlaceTeamListInRing(AI_GetTeam(1), AI_KIND_COURT_PLAYER, 0, 1);
    EXPECT_NEAR(only->position.x, 0.0f, 0.01f);
    EXPECT_GE(only->position.z, 457.2f + 609.6f);
    EXPECT_LE(only->position.z, 457.2f + 762.0f);
    EXPECT_EQ(only->direction & 0xffff, 32768);
    EXPECT_TRUE(Bhv_IsActorTopBehaviour(only, Bhv_IsClass<BHV_ONCOURTAMBIENTSTAND>));
    for (int32_t i = 1; i < 5; ++i) players[1][i]->kind = AI_KIND_COURT_PLAYER;
}

TEST_F(EndOfGameTest, TheHeroIsTheFirstBuzzerScorerUnlessAnEarlierPlayerHasNoFacts) {
    AI_TEAM* team = AI_GetTeam(0);
    EXPECT_EQ(EndGame_FindHero(team), nullptr) << "hero flag off";
    GameMode_SetEndGameHeroOn(true);
    AI_QBL_ACTOR* first = FirstListed(0, AI_KIND_COURT_PLAYER);
    AI_QBL_ACTOR* scorer = nullptr;
    for (AI_PLAYER* player : players[0])
        if (player != first) scorer = player;
    EndGame_SetBuzzerFacts(scorer, 1, 1, 1);
    EXPECT_EQ(EndGame_FindHero(team), nullptr) << "the first listed has no facts";
    for (AI_PLAYER* player : players[0])
        if (player != scorer) EndGame_SetBuzzerFacts(player, 1, 0, 1);
    EXPECT_EQ(EndGame_FindHero(team), scorer);
}

TEST_F(EndOfGameTest, TheDispatchGivesEachKindItsStand) {
    AI_PLAYER* bench = players[0][4];
    bench->kind = AI_KIND_BENCH_PLAYER;
    Mvs_GetQblData(bench)->motion_mode_type = 7;
    AiTrace_Clear();
    Bhv_DispatchTeamEndOfGame(AI_GetTeam(0));
    EXPECT_TRUE(Bhv_IsActorTopBehaviour(players[0][0], Bhv_IsClass<BHV_ONCOURTAMBIENTSTAND>));
    BHV_ACTOR_DATA* stack = Bhv_GetStack(bench);
    ASSERT_EQ(stack->depth, 3);
    EXPECT_TRUE(Bhv_IsClass<BHV_BENCHAMBIENTSTAND>(stack->stack[0]));
    EXPECT_TRUE(Bhv_IsClass<BHV_BENCHPAUSE>(stack->stack[1]));
    EXPECT_TRUE(Bhv_IsClass<BHV_BENCHFINISHSITORSTAND>(stack->stack[2])) << "standing up: finish the move first";
    Mvs_GetQblData(bench)->motion_mode_type = 0;
    bench->kind = AI_KIND_COURT_PLAYER;
}

TEST_F(EndOfGameTest, ACameraCutHidesEveryoneForOneFrameOfGameTime) {
    GameType_SetGameState(GAME_STATE_GAME_OVER);
    MultiEndGame_SetPendingCut(2);
    AI_GetGameClock()->time = 5.0;
    MVS_HandleMultiEndGameCameraCut();
    EXPECT_FALSE(players[0][0]->IsActive());
    MVS_HandleMultiEndGameCameraCut();
    EXPECT_FALSE(players[0][0]->IsActive()) << "the same game time: nothing more";
    AI_GetGameClock()->time = 5.1;
    MVS_HandleMultiEndGameCameraCut();
    EXPECT_TRUE(players[0][0]->IsActive());
    EXPECT_EQ(MultiEndGame_GetPendingCut(), 0);
    AI_GetGameClock()->time = 0.0;
}

TEST_F(EndOfGameTest, EverySequenceIsAGameClipAndItsLastPartStandsUnderTheBasket) {
    LOCOMOTION_CONTENT content;
    if (!content.loaded) GTEST_SKIP() << "qbl_animations.iff was not built";
    int32_t count = 0;
    MULTI_END_GAME_SEQUENCE* catalogue = MultiEndGame_GetCatalogue(&count);
    for (int32_t i = 0; i < count; ++i) {
        const ANM_MULTI_ANIMATION* multi = MultiAnimUtil_FindAnimationByName(catalogue[i].animation_name);
        ASSERT_NE(multi, nullptr) << std::hex << catalogue[i].animation_name;
        int32_t listed = 0;
        while (listed < MULTI_END_GAME_MAX_PARTICIPANTS && catalogue[i].participants[listed].role) ++listed;
        EXPECT_GE(static_cast<int32_t>(multi->participant_count), listed) << i;
    }
    const float basket = CourtGeometry_Get()->BasketZ;
    const struct {
        int32_t kind, direction;
        float z;
        int32_t facing;
    } cases[] = {{0, 1, basket, 32768}, {0, -1, -basket, 0}, {9, -1, basket, 32768}};
    for (const auto& c : cases) {
        AI_SetOffenseDirection(c.direction);
        MULTI_END_GAME_SEQUENCE* sequence = MultiEndGame_ChooseSequence(c.kind);
        KZVECTOR4 origin;
        int32_t angle = 0;
        ASSERT_TRUE(MultiEndGame_GetFrame(sequence, c.kind, &origin, &angle));
        const ANM_MULTI_PARTICIPANT& last = sequence->animation->Participants()[sequence->animation->participant_count - 1];
        const KZVECTOR4 turned = Anm_TurnXZ({last.x, 0, last.z, 0}, angle);
        EXPECT_NEAR(origin.x + turned.x, 0.0f, 0.05f) << c.kind;
        EXPECT_NEAR(origin.z + turned.z, c.z, 0.05f) << c.kind;
        EXPECT_EQ((angle + static_cast<int32_t>(last.direction)) & 0xffff, c.facing) << c.kind;
    }
    AI_SetOffenseDirection(1);
    GameType_SetGameState(GAME_STATE_GAME_OVER);
    ASSERT_NE(MultiEndGame_StartKind(0), nullptr);
    int32_t held = 0;
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor))
        held += Bhv_IsTopDoNothing(actor) ? 1 : 0;
    EXPECT_EQ(held, 10) << "all ten players of the handshake line are held";
    MultiEndGame_ResetModule();
}

}  // namespace
