#include "basketball/ai/coach_team_record.h"

#include <gtest/gtest.h>

#include <vector>

#include "basketball/ai/ai_player.h"

namespace {

TEST(CoachTeamRecord, AListedPlayerCannotBeListedTwice) {
    COACH_TEAM_RECORD record;
    AI_OFFICIAL first(nullptr);
    AI_OFFICIAL second(nullptr);
    EXPECT_TRUE(Coach_SetListedPlayer(&record, 1, &first));
    EXPECT_FALSE(Coach_SetListedPlayer(&record, 1, &second)) << "slot taken";
    EXPECT_FALSE(Coach_SetListedPlayer(&record, 2, &first)) << "already listed";
    EXPECT_FALSE(Coach_SetListedPlayer(&record, 6, &second)) << "no such slot";
    EXPECT_TRUE(Coach_SetListedPlayer(&record, 3, &second));
    EXPECT_EQ(record.listed_count, 2);
    EXPECT_TRUE(Coach_ClearListedPlayer(&record, 1));
    EXPECT_FALSE(Coach_ClearListedPlayer(&record, 1));
    EXPECT_EQ(record.listed_count, 1);
    Coach_SetListValue(&record, 7);
    EXPECT_FALSE(Coach_ClearListedPlayersIfArmed(&record));
    record.list_armed = 1;
    EXPECT_TRUE(Coach_ClearListedPlayersIfArmed(&record));
    EXPECT_EQ(record.listed_count, 0);
    EXPECT_EQ(Coach_GetListValue(&record), 0);
}

TEST(CoachTeamRecord, SlotsZeroAndOneShareTheFirstEntry) {
    const int32_t expected[] = {0, 0, 1, 2, 3, 4, 4, 4};
    for (int32_t slot = 0; slot < 8; ++slot) EXPECT_EQ(Coach_GetSlotEntry(slot), expected[slot]) << slot;
    EXPECT_EQ(Coach_GetSlotEntry(-3), 0);
}

void CoachCollect(const int32_t* values, int32_t count, void* context) {
    auto* seen = static_cast<std::vector<std::vector<int32_t>>*>(context);
    seen->emplace_back(values, values + count);
}

TEST(CoachTeamRecord, SelectionsVisitEveryOrderingOfEveryChoice) {
    std::vector<std::vector<int32_t>> seen;
    int32_t values[2] = {};
    Lineup_ForEachSelection(values, 2, 0, 1, 3, &seen, CoachCollect);
    const std::vector<std::vector<int32_t>> expected = {{1, 2}, {2, 1}, {1, 3}, {3, 1}, {2, 3}, {3, 2}};
    EXPECT_EQ(seen, expected);
    seen.clear();
    int32_t three[3] = {1, 2, 3};
    Lineup_ForEachPermutation(three, 3, 0, &seen, CoachCollect);
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ((std::vector<int32_t>{three[0], three[1], three[2]}), (std::vector<int32_t>{1, 2, 3}));
}

TEST(CoachTeamRecord, LineupKeysSortDescending) {
    AI_OFFICIAL a(nullptr);
    AI_OFFICIAL b(nullptr);
    const LINEUP_ENTRY high{&a, 9};
    const LINEUP_ENTRY low{&b, 3};
    const LINEUP_ENTRY missing{nullptr, 1};
    EXPECT_EQ(Lineup_CompareKeys(&high, &low), 1);
    EXPECT_EQ(Lineup_CompareKeys(&low, &high), -1);
    EXPECT_EQ(Lineup_CompareKeys(&high, &high), 0);
    EXPECT_EQ(Lineup_CompareKeys(&high, &missing), 0);
}

}  // namespace
