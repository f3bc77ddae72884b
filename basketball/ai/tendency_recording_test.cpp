#include "basketball/ai/tendency_recording.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "basketball/ai/team_tendency_profile.h"
#include "basketball/ai/team_tendency_services.h"
#include "basketball/ai/teamai_test_scene.h"
#include "basketball/ai/tendency_game_records.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

std::unique_ptr<TEAM_TENDENCY_PROFILE> MakeRecordingProfile() {
    auto profile = std::make_unique<TEAM_TENDENCY_PROFILE>();
    std::memset(static_cast<void*>(profile.get()), 0, sizeof(TEAM_TENDENCY_PROFILE));
    profile->size = TENDENCY_PROFILE_SIZE;
    profile->mode = TENDENCY_MODE_RECORDING;
    return profile;
}

std::unique_ptr<TENDENCY_RECORDING_BLOCK> MakeBlock() {
    auto block = std::make_unique<TENDENCY_RECORDING_BLOCK>();
    std::memset(static_cast<void*>(block.get()), 0, sizeof(TENDENCY_RECORDING_BLOCK));
    return block;
}

class TendencyRecording : public ::testing::Test {
protected:
    TendencyRecording() : profile_(MakeRecordingProfile()) {
        Team_SetTendencyProfileForTests(AI_GetTeam(0), profile_.get());
        GameType_SetGameState(10);
        TendencyRec_LoadRecordingBlock(AI_GetTeam(0));
        TendencyRec_LoadRecordingBlock(AI_GetTeam(1));
    }
    ~TendencyRecording() override {
        Team_SetTendencyProfileForTests(AI_GetTeam(0), nullptr);
        TendencyRec_LoadRecordingBlock(AI_GetTeam(0));
    }
    TENDENCY_RECORDING_BLOCK& Block() { return *TendencyRec_GetRecordingBlock(AI_GetTeam(0)); }
    TEAMAI_TEST_SCENE world_;
    std::unique_ptr<TEAM_TENDENCY_PROFILE> profile_;
};

TEST(TendencyShotClass, ClassesEndAtFourNineAndTwentyThreeFeet) {
    const struct {
        float distance;
        int32_t shot_class;
    } cases[] = {{0.0f, 22}, {121.92f, 22}, {121.93f, 23}, {274.32f, 23}, {274.33f, 24}, {701.04f, 24}, {701.05f, 25}};
    for (const auto& c : cases) EXPECT_EQ(TendencyRec_ShotClassForDistance(c.distance), c.shot_class) << c.distance;
}

TEST(TendencySummary, TheLaneRateDividesByTheGamesUpToTwenty) {
    auto profile = MakeRecordingProfile();
    auto block = MakeBlock();
    block->slot_counts_c[0][16] = 10;
    block->slot_counts_d[5][17] = 4;
    block->slot_counts_d[5][15] = 99;  // not a lane type
    const struct {
        int32_t wins, others;
        float rate;
    } cases[] = {{7, 0, 14.0f / 7.0f}, {20, 10, 14.0f / 20.0f}, {3, 4, 14.0f / 7.0f}, {0, 0, 0.0f}};
    for (const auto& c : cases) {
        block->wins = c.wins;
        block->other_games = c.others;
        TendencyRec_WriteRecordedBlock(profile.get(), *block);
        EXPECT_FLOAT_EQ(TendencyProfile_GetLaneRate(profile.get()), c.rate) << c.wins << "+" << c.others;
    }
}

TEST(TendencySummary, ClassAShareAndAverageReadThePossessionRecords) {
    auto profile = MakeRecordingProfile();
    for (TENDENCY_POSSESSION& record : profile->possessions) std::memset(record.class_a_passes, 255, 3);
    TENDENCY_POSSESSION& record = profile->possessions[0];
    record.bucket_and_margin = 3u;  // buckets 0 and 1
    record.class_a_passes[0] = 2;
    record.class_a_passes[1] = 0;  // reached, no pass
    std::memset(record.class_b_passes, 255, 3);
    record.class_c_passes[0] = 1;
    record.class_c_passes[1] = 0;
    record.actions[0] = TENDENCY_ACTION{10, 5, 2, 0, {0, 0}};
    record.actions[1] = TENDENCY_ACTION{10, 5, 4, 0, {0, 0}};  // kind 4 is not counted
    EXPECT_FLOAT_EQ(TendencyProfile_GetClassAShare(profile.get()), 50.0f);
    EXPECT_FLOAT_EQ(TendencyProfile_GetClassAAverage(profile.get()), 3.0f);
}

TEST_F(TendencyRecording, TheSlotIsTheGamesSoFarModuloTwenty) {
    profile_->mode = TENDENCY_MODE_RECORDING;
    Block().wins = 20;
    Block().other_games = 3;
    EXPECT_EQ(TendencyRec_GetCurrentSlot(AI_GetTeam(0)), 3);
    TendencyRec_CountEvent(world_.Attacker(0), 12);
    EXPECT_EQ(Block().event_values[12][3], 1.0f);
    TendencyRec_StartSlot(AI_GetTeam(0));
    EXPECT_EQ(Block().event_values[12][3], 0.0f);
}

TEST_F(TendencyRecording, SixteenBitCountersWrap) {
    const int32_t slot = TendencyRec_GetCurrentSlot(AI_GetTeam(0));
    Block().slot_counts_a[slot][2] = 65535;
    TendencyRec_CountSlotKind(AI_GetTeam(0), world_.Attacker(0), 2);
    EXPECT_EQ(Block().slot_counts_a[slot][2], 0);
    Block().slot_words[slot] = 0x1234FFFFu;
    TendencyRec_CountSlotEvent(AI_GetTeam(0), world_.Attacker(0));
    EXPECT_EQ(Block().slot_words[slot], 0x12340000u);  // only the low half counts
}

TEST_F(TendencyRecording, LaneTypesAboveSeventeenAndTypeThreeAreNotCounted) {
    const int32_t slot = TendencyRec_GetCurrentSlot(AI_GetTeam(0));
    for (int32_t type : {3, 18, 20, 22}) TendencyRec_CountTypeA(AI_GetTeam(0), world_.Attacker(0), type);
    TendencyRec_CountTypeA(AI_GetTeam(0), world_.Attacker(0), 16);
    TendencyRec_CountTypeB(AI_GetTeam(0), world_.Attacker(0), 17);
    int32_t total = 0;
    for (uint16_t count : Block().slot_counts_d[slot]) total += count;
    EXPECT_EQ(total, 1);
    EXPECT_EQ(Block().slot_counts_d[slot][16], 1);
    EXPECT_EQ(Block().slot_counts_c[slot][17], 1);
}

TEST_F(TendencyRecording, APairEventAfterAMarkCountsOneFollowUp) {
    const int32_t slot = TendencyRec_GetCurrentSlot(AI_GetTeam(0));
    TendencyRec_MarkEvent(AI_GetTeam(0), world_.Attacker(0));
    TendencyRec_CountPairEvent(AI_GetTeam(0), 1, world_.Attacker(0));
    TendencyRec_CountPairEvent(AI_GetTeam(0), 1, world_.Attacker(0));
    EXPECT_EQ(Block().mark_counts[slot], 1);
    EXPECT_EQ(Block().slot_counts_e[slot][1], 2);
    EXPECT_EQ(Block().follow_up_counts[slot], 1);
}

TEST_F(TendencyRecording, AnArmedShotCreditsItsClassOnceToAMadeShot) {
    const float basket_z = CourtGeometry_Get()->BasketZ;
    world_.Place(world_.Attacker(0), 0.0f, basket_z - 100.0f);
    TendencyRec_SetCurrentShotZoneForTests(4);
    TendencyRec_SetShotClass(world_.Attacker(0), true);
    TendencyRec_OnShotMade(world_.Attacker(0));
    TendencyRec_OnShotMade(world_.Attacker(0));
    TendencyRec_SetCurrentShotZoneForTests(0);
    const int32_t slot = TendencyRec_GetCurrentSlot(AI_GetTeam(0));
    EXPECT_EQ(Block().event_values[40][slot], 1.0f);  // class 22
    EXPECT_EQ(Block().zone_shots[slot][4].made, 2);
}

TEST_F(TendencyRecording, AShotOfATeamThatDoesNotRecordLeavesTheClassArmed) {
    const float basket_z = CourtGeometry_Get()->BasketZ;
    world_.Place(world_.Attacker(0), 0.0f, basket_z - 500.0f);  // class 24
    TendencyRec_SetShotClass(world_.Attacker(0), true);
    Team_SetTendencyProfileForTests(AI_GetTeam(0), nullptr);
    TendencyRec_OnShotMissed(world_.Defender(0));
    Team_SetTendencyProfileForTests(AI_GetTeam(0), profile_.get());
    TendencyRec_OnShotMissed(world_.Attacker(0));
    EXPECT_EQ(Block().event_values[46][TendencyRec_GetCurrentSlot(AI_GetTeam(0))], 1.0f);
}

TEST_F(TendencyRecording, TheEndOfTheGameCopiesTheBlockAndCountsTheGame) {
    TendencyRec_CountEvent(world_.Attacker(0), 7);
    profile_->game_counters[0] = 3;
    profile_->game_counters[76] = 0;
    TendencyRec_FinishGame();
    TENDENCY_RECORDING_BLOCK saved;
    TendencyRec_ReadRecordedBlock(profile_.get(), &saved);
    EXPECT_EQ(saved.event_values[7][0], 1.0f);
    EXPECT_EQ(saved.wins + saved.other_games, 1);
    EXPECT_EQ(saved.team_table[0].games, 1);
    EXPECT_EQ(profile_->game_counters[0], 2);
    EXPECT_EQ(profile_->game_counters[76], 0);
    // The next game continues in the next slot.
    TendencyRec_LoadRecordingBlock(AI_GetTeam(0));
    EXPECT_EQ(TendencyRec_GetCurrentSlot(AI_GetTeam(0)), 1);
}

TENDENCY_GAME_RESULT GameResult(int32_t points, int32_t allowed, uint16_t team_id) {
    TENDENCY_GAME_RESULT result;
    result.team_points = points;
    result.opponent_points = allowed;
    result.team_id = team_id;
    result.period_points[0] = points / 4;
    result.period_length = 720.0f;
    result.difficulty = 2;
    return result;
}

TEST(TendencyGameRecords, ATieIsAnOtherGameNeverAWin) {
    auto block = MakeBlock();
    TendencyRec_ApplyGameRecords(*block, GameResult(90, 90, 1));
    EXPECT_EQ(block->wins, 0);
    EXPECT_EQ(block->other_games, 1);
    TendencyRec_ApplyGameRecords(*block, GameResult(91, 90, 1));
    EXPECT_EQ(block->wins, 1);
    EXPECT_EQ(block->largest_margin.performance.value, 1);
}

TEST(TendencyGameRecords, AnEqualLaterPerformanceReplacesTheRecord) {
    auto block = MakeBlock();
    TendencyRec_ApplyGameRecords(*block, GameResult(100, 80, 4));
    TendencyRec_ApplyGameRecords(*block, GameResult(100, 95, 9));
    EXPECT_EQ(block->most_points.performance.value, 100);
    EXPECT_EQ(block->most_points.performance.team_id, 9);
    EXPECT_EQ(block->most_period_points.performance.team_id, 9);
    EXPECT_EQ(block->fewest_allowed.performance.value, 80);
    EXPECT_EQ(block->fewest_allowed.performance.team_id, 4);
}

TEST(TendencyGameRecords, AveragesRunOverTheGamesPlayed) {
    auto block = MakeBlock();
    TENDENCY_GAME_RESULT first = GameResult(80, 70, 1);
    TendencyRec_ApplyGameRecords(*block, first);
    first.period_length = 300.0f;
    first.difficulty = 4;
    TendencyRec_ApplyGameRecords(*block, first);
    EXPECT_FLOAT_EQ(block->average_period_length, 510.0f);
    EXPECT_FLOAT_EQ(block->average_difficulty, 3.0f);
}

TEST(TendencyGameRecords, AFullTeamTableIgnoresASeventyFirstTeam) {
    auto block = MakeBlock();
    for (int32_t id = 100; id < 170; ++id) TendencyRec_ApplyTeamTable(*block, id, id % 2 == 0);
    TendencyRec_ApplyTeamTable(*block, 500, true);
    int32_t games = 0;
    for (const TENDENCY_TEAM_ENTRY& entry : block->team_table) {
        EXPECT_NE(entry.team_id, 500);
        games += entry.games;
    }
    EXPECT_EQ(games, 70);
    TendencyRec_ApplyTeamTable(*block, 150, true);
    EXPECT_EQ(block->team_table[0].team_id, 150);  // most games first
    EXPECT_EQ(block->team_table[0].games, 2);
    EXPECT_EQ(block->team_table[0].wins, 2);
}

TEST(TendencyGameRecords, TheTwoHundredFiftyFifthGameHalvesEveryGamesCount) {
    auto block = MakeBlock();
    TendencyRec_ApplyTeamTable(*block, 7, false);
    TendencyRec_ApplyTeamTable(*block, 8, false);
    TendencyRec_ApplyTeamTable(*block, 8, false);
    for (int32_t game = 1; game < 255; ++game) TendencyRec_ApplyTeamTable(*block, 7, true);
    EXPECT_EQ(block->team_table[0].team_id, 7);
    EXPECT_EQ(block->team_table[0].games, 127);
    EXPECT_EQ(block->team_table[0].wins, 254);
    EXPECT_EQ(block->team_table[1].games, 1);
}

}  // namespace

namespace {

TEST(TendencyGameHeader, ASpecialTeamWithSeasonYearsIsLabelledByThemFirst) {
    char16_t label[64];
    TendencyRec_FormatTeamLabel(true, 95, 96, u"Flyers", label);
    EXPECT_EQ(std::u16string(label), u"'95 - '96 Flyers");
    TendencyRec_FormatTeamLabel(true, 5, 6, u"Flyers", label);
    EXPECT_EQ(std::u16string(label), u"' 5 - ' 6 Flyers");
    TendencyRec_FormatTeamLabel(false, 95, 96, u"Flyers", label);
    EXPECT_EQ(std::u16string(label), u"Flyers");
    const std::u16string long_name(100, u'x');
    TendencyRec_FormatTeamLabel(false, 0, 0, long_name.c_str(), label);
    EXPECT_EQ(std::u16string(label).size(), 63u);
}

TEST_F(TendencyRecording, TheHeaderNamesTheOpponentProfileAndTheHomeSide) {
    auto other = MakeRecordingProfile();
    for (int32_t i = 0; i < 16; ++i) other->name[i] = static_cast<char16_t>(u'a' + i);  // no end mark
    Team_SetTendencyProfileForTests(AI_GetTeam(1), other.get());
    TendencyRec_WriteHeader(AI_GetTeam(0));
    TendencyRec_WriteHeader(AI_GetTeam(1));
    Team_SetTendencyProfileForTests(AI_GetTeam(1), nullptr);
    TENDENCY_RECORDING_BLOCK home, away;
    TendencyRec_ReadRecordedBlock(profile_.get(), &home);
    TendencyRec_ReadRecordedBlock(other.get(), &away);
    EXPECT_EQ(std::u16string(home.header.opponent_name), u"abcdefghijklmnop");
    EXPECT_EQ(home.header.flags & 2u, 2u);
    EXPECT_EQ(away.header.flags & 2u, 0u);
    EXPECT_EQ(away.header.opponent_name[0], u'\0');  // the home profile has no name
}

}  // namespace
