#include "basketball/ai/late_game.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_team.h"
#include "basketball/ai/coach_team_record.h"

namespace {

const LATEGAME_OFFENSE_STRATEGY* OffenseRow(int32_t row) { return &LateGame_GetOffenseTable()[row].strategy; }
const LATEGAME_DEFENSE_STRATEGY* DefenseRow(int32_t row) { return &LateGame_GetDefenseTable()[row].strategy; }

TEST(LateGame, TheOffenseTableIsAFirstMatchScan) {
    struct CASE {
        const char* name;
        int32_t variant, period;
        float time_left, shot_time;
        int32_t margin, rule21;
        int32_t row;  // -1: no strategy
    };
    const CASE cases[] = {
        {"lead of 20 with 100 s left", 0, 4, 100.0f, 24.0f, 20, 0, 1},
        {"tie with 30 s left", 0, 4, 30.0f, 24.0f, 0, 0, 16},
        {"any lead with 24 s left takes row 0 first", 0, 4, 24.0f, 24.0f, 20, 0, 0},
        {"row 0 needs the shot clock to cover the time", 0, 4, 20.0f, 10.0f, 20, 0, 1},
        {"trailing 3, 10 s left, variant, rule 21", 1, 4, 10.0f, 24.0f, -3, 1, 24},
        {"trailing 3, 10 s left, variant, no rule 21", 1, 4, 10.0f, 24.0f, -3, 0, -1},
        {"both time bounds count", 0, 4, 48.0f, 24.0f, 12, 0, 2},
        {"no row beyond 180 s", 0, 4, 181.0f, 24.0f, 0, 0, -1},
    };
    for (const CASE& c : cases) {
        const LATEGAME_OFFENSE_STRATEGY* found =
            LateGame_FindOffenseStrategy(c.variant, c.period, c.time_left, c.shot_time, c.margin, c.rule21);
        EXPECT_EQ(found, c.row < 0 ? nullptr : OffenseRow(c.row)) << c.name;
    }
    const LATEGAME_OFFENSE_STRATEGY* leading = OffenseRow(1);
    EXPECT_EQ(leading->kind, 1);
    EXPECT_EQ(leading->count, 1);
    EXPECT_EQ(leading->allowed_mask, 0x8420u);
    EXPECT_EQ(OffenseRow(16)->kind, 4);
}

TEST(LateGame, BeforeTheFourthPeriodOnlyTheLastShotRecordApplies) {
    const LATEGAME_OFFENSE_STRATEGY* early = LateGame_FindOffenseStrategy(0, 3, 24.0f, 24.0f, -50, 0);
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->kind, 3);
    EXPECT_EQ(early->allowed_mask, 0x2420u);
    EXPECT_EQ(LateGame_FindOffenseStrategy(0, 3, 24.5f, 24.0f, 0, 0), nullptr);
    EXPECT_EQ(LateGame_FindOffenseStrategy(1, 3, 10.0f, 24.0f, 0, 0), nullptr);
    EXPECT_EQ(LateGame_FindDefenseStrategy(3, 10.0f, 24.0f, 24.0f, 0, 1), nullptr);
}

TEST(LateGame, DefenseRowsNarrowAsTheShotClockRuns) {
    const LATEGAME_DEFENSE_STRATEGY* tie = LateGame_FindDefenseStrategy(4, 30.0f, 24.0f, 24.0f, 0, 0);
    EXPECT_EQ(tie, DefenseRow(10));
    EXPECT_EQ(tie->kind, 0);
    EXPECT_EQ(tie->allowed_mask, 0x11F0000u);
    // 20 s of the shot clock gone: row 11 (0..28 s) reaches only 8 s.
    EXPECT_EQ(LateGame_FindDefenseStrategy(4, 8.0f, 4.0f, 24.0f, -1, 0), DefenseRow(11));
    EXPECT_EQ(LateGame_FindDefenseStrategy(4, 9.0f, 4.0f, 24.0f, -1, 0), nullptr);
    // Kind 1 needs rule 21.
    EXPECT_EQ(LateGame_FindDefenseStrategy(4, 10.0f, 24.0f, 24.0f, 3, 1), DefenseRow(5));
    EXPECT_EQ(LateGame_FindDefenseStrategy(4, 10.0f, 24.0f, 24.0f, 3, 0), nullptr);
}

TEST(LateGame, AccessorsFallBackWithoutARecord) {
    AI_TEAM team;
    COACH_TEAM_RECORD* record = Coach_GetTeamRecord(&team);
    ASSERT_NE(record, nullptr);
    Coach_InitTeamRecord(record);
    EXPECT_EQ(LateGame_GetOffenseMask(&team), 0xFFFEu);
    EXPECT_EQ(LateGame_GetDefenseMask(&team), 0x1FF0000u);
    EXPECT_EQ(LateGame_GetOffenseKind(&team), 0);
    EXPECT_TRUE(LateGame_IsOffenseNormal(&team));
    record->late_game_offense = OffenseRow(24);
    record->late_game_defense = DefenseRow(16);
    EXPECT_EQ(LateGame_GetOffenseMask(&team), 0x93FEu);
    EXPECT_TRUE(LateGame_IsOffenseKind5Or6(&team));
    EXPECT_FALSE(LateGame_IsOffenseNormal(&team));
    EXPECT_TRUE(LateGame_IsDefenseKind3Or4(&team));
    EXPECT_EQ(LateGame_GetDefenseKind(&team), 4);
    Coach_InitTeamRecord(record);
    EXPECT_EQ(LateGame_GetPaceTendency(nullptr), 0.5f);
    EXPECT_EQ(LateGame_GetClockStrategyValue(nullptr), 0.0f);
}

TEST(LateGame, ThePaceTendencyFollowsTheScoreAndTheClock) {
    struct CASE {
        const char* name;
        float t;
        bool has_record;
        float adjustment;
        int32_t period;
        float f;
        int32_t m;
        float expected;
    };
    const CASE cases[] = {
        {"a record adds its adjustment", 0.6f, true, -1.0f, 4, 0.5f, 3, -0.4f},
        {"before period 4 the tendency", 0.6f, false, 0.0f, 3, 0.5f, 3, 0.6f},
        {"a lead of 10 calms down", 0.6f, false, 0.0f, 4, 0.5f, 10, 0.5f},
        {"a small lead early", 0.6f, false, 0.0f, 4, 0.5f, 3, 0.6f},
        {"a small lead late", 0.6f, false, 0.0f, 4, 0.25f, 3, 0.0f},
        {"a tie at half the period", 0.6f, false, 0.0f, 4, 0.5f, 0, 1.0f},
        {"trailing late speeds up to 1", 0.6f, false, 0.0f, 4, 0.1f, -3, 1.0f},
        {"trailing early keeps the tendency", 0.6f, false, 0.0f, 4, 0.9f, -3, 0.6f},
    };
    for (const CASE& c : cases)
        EXPECT_NEAR(LateGame_ShapePaceTendency(c.t, c.has_record, c.adjustment, c.period, c.f, c.m), c.expected,
                    1e-5f)
            << c.name;
}

}  // namespace
