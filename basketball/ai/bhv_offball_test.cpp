#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "basketball/ai/bhv_ball_handler.h"
#include "basketball/ai/bhv_defense_test_scene.h"
#include "basketball/ai/bhv_freelance.h"
#include "basketball/ai/bhv_screen.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/bhv_worldstart.h"
#include "basketball/ai/catch_receive_services.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/offense_play_services.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "common/ai/ai_calltrace.h"

namespace {

class OffBallMoves : public ::testing::Test {
protected:
    void SetUp() override { OffensePlayServices_Reset(); }
    void TearDown() override { OffensePlayServices_Reset(); }
    template <class T>
    T* Top(AI_QBL_ACTOR* actor) {
        return Bhv_GetTopAs<T>(actor);
    }

    BHV_DEFENSE_TEST_SCENE scene_;
};

TEST_F(OffBallMoves, ACutterWaitsForHisPartnersScreenThenCuts) {
    AI_PLAYER* cutter = scene_.Attacker(0);
    AI_PLAYER* partner = scene_.Attacker(1);
    scene_.Place(cutter, -300.0f, 600.0f);
    Bhv_PushOffBallScreen(partner, cutter, 0);
    Freelance_PushCutToBasket(cutter, partner, 0);
    BHV_CUTTOBASKET* cut = Top<BHV_CUTTOBASKET>(cutter);
    ASSERT_NE(cut, nullptr);
    cutter->controller->input.stickSpeed = 0.8f;
    EXPECT_EQ(cut->Update(cutter), 0);
    EXPECT_EQ(cut->stage, 0);
    EXPECT_EQ(cutter->controller->input.stickSpeed, 0.0f);
    Mvs_SetFreeMovingOrScreening(partner, true);
    EXPECT_EQ(cut->Update(cutter), 0);
    EXPECT_EQ(cut->stage, 1);
    EXPECT_EQ(cut->side, 1.0f);  // he stood on the -x half
    EXPECT_EQ(cut->Update(cutter), 0);
    EXPECT_GT(cutter->controller->input.stickSpeed, 0.0f);
}

TEST_F(OffBallMoves, ACutterBlockedByHisManGivesUpOnlyAfterOneAndAHalfSecondsWithTheSwitch) {
    AI_PLAYER* cutter = scene_.Attacker(0);
    scene_.Place(cutter, 0.0f, 600.0f);
    scene_.Place(scene_.Defender(0), 0.0f, 900.0f);  // on his line to the basket
    scene_.MatchUp(0);
    Freelance_PushCutToBasket(cutter, nullptr, 1);
    BHV_CUTTOBASKET* cut = Top<BHV_CUTTOBASKET>(cutter);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->Update(cutter), 0);  // stage 0 -> 1 at once without a partner
    scene_.SetTime(101.4);
    EXPECT_EQ(cut->Update(cutter), 0);
    scene_.SetTime(101.5);
    EXPECT_EQ(cut->Update(cutter), BHV_RESULT_FINISHED);
    cut->mode = 0;  // without the switch he keeps cutting
    EXPECT_EQ(cut->Update(cutter), 0);
}

TEST_F(OffBallMoves, ACutterWhoRunsPastHisTargetEnds) {
    AI_PLAYER* cutter = scene_.Attacker(0);
    scene_.Place(cutter, -600.0f, 1272.54f);
    Freelance_PushCutToBasket(cutter, nullptr, 0);
    BHV_CUTTOBASKET* cut = Top<BHV_CUTTOBASKET>(cutter);
    ASSERT_NE(cut, nullptr);
    cut->Update(cutter);
    EXPECT_EQ(cut->Update(cutter), 0);
    scene_.Place(cutter, 200.0f, 1272.54f);  // beyond the target, never within 152.4 cm
    EXPECT_EQ(cut->Update(cutter), BHV_RESULT_FINISHED);
}

TEST_F(OffBallMoves, ACutRequestWhoseClampedTargetIsTooNearPushesNothing) {
    AI_PLAYER* cutter = scene_.Attacker(0);
    // 150 cm of room before the line less its 91.44 cm margin.
    scene_.Place(cutter, 762.0f - 91.44f - 150.0f, 0.0f);
    const float squared = Bhv_PushOffBallCut(cutter, 0x4000);
    EXPECT_NEAR(squared, 150.0f * 150.0f, 1.0f);
    EXPECT_EQ(Top<BHV_OFFBALLCUT>(cutter), nullptr);
    EXPECT_EQ(Bhv_PushOffBallCut(cutter, 0xC000), 0.0f);
    EXPECT_NE(Top<BHV_OFFBALLCUT>(cutter), nullptr);
}

TEST_F(OffBallMoves, ADirectedCutHoldsOneSecondAfterArrival) {
    AI_PLAYER* cutter = scene_.Attacker(0);
    Bhv_PushOffBallCut(cutter, 0);
    BHV_OFFBALLCUT* cut = Top<BHV_OFFBALLCUT>(cutter);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->Update(cutter), 0);
    EXPECT_EQ(cut->hold_end, -1.0f);
    cutter->position = cut->point;
    EXPECT_EQ(cut->Update(cutter), 0);
    EXPECT_FLOAT_EQ(cut->hold_end, 101.0f);
    scene_.SetTime(101.05);
    EXPECT_EQ(cut->Update(cutter), BHV_RESULT_FINISHED);
}

TEST_F(OffBallMoves, AFadeHoldsTwoSecondsAtItsTarget) {
    AI_PLAYER* player = scene_.Attacker(0);
    const KZVECTOR4 target{400.0f, 0.0f, 900.0f, 1.0f};
    Freelance_PushFade(player, target);
    BHV_FADE* fade = Top<BHV_FADE>(player);
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->Update(player), 0);
    player->position = target;
    EXPECT_EQ(fade->Update(player), 0);
    EXPECT_FLOAT_EQ(fade->memo, 102.0f);
    scene_.SetTime(102.0);
    EXPECT_EQ(fade->Update(player), 0);
    scene_.SetTime(102.1);
    EXPECT_EQ(fade->Update(player), BHV_RESULT_FINISHED);
}

TEST_F(OffBallMoves, ACutInsideTheBallEndsOnceItCrossesItsTargetsLine) {
    AI_PLAYER* player = scene_.Attacker(0);
    scene_.Place(player, -400.0f, 700.0f);
    const KZVECTOR4 target{0.0f, 0.0f, 700.0f, 1.0f};
    Freelance_PushCutInsideBall(player, target, 30.0f);
    BHV_FREELANCECUTINSIDEBALL* cut = Top<BHV_FREELANCECUTINSIDEBALL>(player);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->Update(player), 0);
    scene_.Place(player, 10.0f, 700.0f);
    EXPECT_EQ(cut->Update(player), BHV_RESULT_FINISHED);
}

TEST(OffBallSpacing, RanksAboveTheHoldersMoveDownAndTheIndexStopsAtTwo) {
    struct Case {
        int32_t rank, holder, expected;
    } cases[] = {{1, 0, 0}, {3, 0, 2}, {4, 0, 2}, {1, 2, 0}, {2, 2, 0}, {3, 2, 1}, {4, 2, 2}, {4, 1, 2}, {3, 4, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(Bhv_GetSpacingIndex(c.rank, c.holder), c.expected) << c.rank << " " << c.holder;
}

class SittingSupport : public OffBallMoves {
protected:
    void SetUp() override {
        OffBallMoves::SetUp();
        GameType_StartNormalGame();
        GameType_SetGameState(10);
        holder_ = scene_.Attacker(0);
        supporter_ = scene_.Attacker(1);
        scene_.scene.ball->AttachPropToActor(holder_);
        MvsStateTypes_Set(holder_, 19);
        for (int32_t n = 2; n < 5; ++n) scene_.Place(scene_.Attacker(n), -700.0f, -1400.0f + 50.0f * n);
    }

    void TearDown() override {
        AI_SetBackCourtStateForTest(false);
        GameType_DestroyCurrent();
        OffBallMoves::TearDown();
    }

    AI_PLAYER* holder_ = nullptr;
    AI_PLAYER* supporter_ = nullptr;
};

TEST_F(SittingSupport, TheNearestSpotAroundTheHolderIsTakenAndNotTakenTwiceInARow) {
    scene_.Place(holder_, 0.0f, -600.0f);
    scene_.Place(supporter_, 300.0f, -600.0f);  // nearest the +x spot
    BHV_SITTINGSUPPORT support;
    EXPECT_EQ(support.Update(supporter_), 0);
    EXPECT_NEAR(support.support_point.x, 243.84f, 1e-2f);
    EXPECT_NEAR(support.support_point.z, -600.0f, 1e-2f);
    const uint32_t first = support.excluded_mask;
    scene_.SetTime(104.1);
    EXPECT_EQ(support.Update(supporter_), 0);
    EXPECT_NE(support.excluded_mask, first);
    EXPECT_GT(std::hypot(support.support_point.x - 243.84f, support.support_point.z + 600.0f), 1.0f);
}

TEST_F(SittingSupport, InTheFrontCourtUnderTheBackCourtRuleSpotsStayInIt) {
    GameType_SetRuleValue(2, 1);
    AI_SetBackCourtStateForTest(false);
    scene_.Place(holder_, 0.0f, 100.0f);
    scene_.Place(supporter_, 0.0f, -300.0f);  // nearest the spot behind half court
    BHV_SITTINGSUPPORT support;
    EXPECT_EQ(support.Update(supporter_), 0);
    EXPECT_GE(support.support_point.z, 60.96f);
    GameType_SetRuleValue(2, 0);

    // A holder in the back court may be supported on either side.
    scene_.Place(holder_, 0.0f, -100.0f);
    BHV_SITTINGSUPPORT back;
    EXPECT_EQ(back.Update(supporter_), 0);
    EXPECT_LT(back.support_point.z, -300.0f);
}

TEST_F(SittingSupport, TheSupportEndsOnceTheHolderIsUp) {
    BHV_SITTINGSUPPORT support;
    MvsStateTypes_Set(holder_, 0);
    EXPECT_EQ(support.Update(supporter_), BHV_RESULT_FINISHED);
}

}  // namespace

namespace {

// Two participants walk to the spots of a two-player animation; attacker 0
// leads.
class OffBallPlayStart : public ::testing::Test {
protected:
    void SetUp() override {
        OFFBALLPLAY_TABLE* table = OffBallPlay_GetTable();
        *table = OFFBALLPLAY_TABLE{};
        table->count = 2;
        table->actors[0] = scene_.Attacker(0);
        table->actors[1] = scene_.Attacker(1);
        table->entries[0].spot = KZVECTOR4{0, 0, 500, 1};
        table->entries[1].spot = KZVECTOR4{100, 0, 500, 1};
        scene_.Place(scene_.Attacker(0), 0.0f, 400.0f);
        scene_.Place(scene_.Attacker(1), 100.0f, 500.0f);
        OffBallPlay_Push(0, 2, 7);
        OffBallPlay_Push(1, 2, 7);
        AiTrace_Clear();
    }
    void TearDown() override { *OffBallPlay_GetTable() = OFFBALLPLAY_TABLE{}; }
    BHV_OFFBALLPLAY* Play(int32_t n) { return Bhv_GetTopAs<BHV_OFFBALLPLAY>(scene_.Attacker(n)); }
    bool Started() {
        for (int32_t i = 0; i < AiTrace_GetCount(); ++i)
            if (std::string(AiTrace_GetEntry(i)->name) == "Anm_StartMultiActorAnimation") return true;
        return false;
    }

    BHV_DEFENSE_TEST_SCENE scene_;
};

TEST_F(OffBallPlayStart, OnlyTheLeaderStartsTheAnimationOnceEveryoneStandsOnHisSpot) {
    ASSERT_NE(Play(0), nullptr);
    ASSERT_NE(Play(1), nullptr);
    EXPECT_EQ(Play(1)->Update(scene_.Attacker(1)), 0);  // not the leader
    EXPECT_EQ(Play(0)->Update(scene_.Attacker(0)), 0);  // 100 cm off: not aligned
    EXPECT_FLOAT_EQ(Play(0)->unset, 102.0f);
    EXPECT_FALSE(Started());
    scene_.Place(scene_.Attacker(0), 0.0f, 480.0f);
    EXPECT_EQ(Play(0)->Update(scene_.Attacker(0)), BHV_RESULT_FINISHED);
    EXPECT_TRUE(Started());
}

TEST_F(OffBallPlayStart, TheStartIsAbandonedWhenAParticipantDropsOut) {
    Bhv_PopTopBehaviour(scene_.Attacker(1));
    EXPECT_EQ(Play(0)->Update(scene_.Attacker(0)), BHV_RESULT_FINISHED);
    EXPECT_FALSE(Started());
}

TEST_F(OffBallPlayStart, AfterTwoSecondsAStartStillTooFarOffIsAbandoned) {
    EXPECT_EQ(Play(0)->Update(scene_.Attacker(0)), 0);
    EXPECT_EQ(Play(1)->Update(scene_.Attacker(1)), 0);
    scene_.SetTime(102.1);
    scene_.Place(scene_.Attacker(0), 0.0f, 410.0f);  // 90 cm off
    EXPECT_EQ(Play(0)->Update(scene_.Attacker(0)), BHV_RESULT_FINISHED);
    EXPECT_FALSE(Started());
    EXPECT_EQ(Play(1)->Update(scene_.Attacker(1)), BHV_RESULT_FINISHED);  // the same verdict for him
    EXPECT_FALSE(Started());
}

}  // namespace
