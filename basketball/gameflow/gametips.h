// Game tips: coaching hints shown at period breaks. Each row of the table
// has a condition over the team's statistics record, a priority, a picture,
// its categories and its text; a tip is picked at random among the rows of
// the highest priority whose condition holds and that the team has not seen.
#pragma once

#include <cstdint>

struct TEAM_TIP_STATS;

constexpr int32_t GAMETIPS_CATEGORY_SLOTS = 10;
constexpr uint32_t GAMETIPS_NO_PICTURE = 0x7F9000CFu;

using GAMETIPS_CONDITION = bool (*)(const TEAM_TIP_STATS* record);

struct GAMETIPS_ROW {
    GAMETIPS_CONDITION condition;
    int32_t priority;
    uint32_t picture;
    int32_t categories[GAMETIPS_CATEGORY_SLOTS];
    uint32_t text;
};

// The game's table (row 0 is the empty row) and its row count.
const GAMETIPS_ROW* GameTips_GetTable();
int32_t GameTips_GetRowCount();

// The row to show from `rows`: among the rows with a condition that holds
// and not yet shown to the record's team, those of the highest priority;
// `random` in [0, 1) picks one of them. 0 (no tip) when none qualifies.
int32_t GameTips_Pick(const TEAM_TIP_STATS* record, const GAMETIPS_ROW* rows, int32_t count, float random);
// Marks a row as shown to the record's team.
void GameTips_MarkShown(TEAM_TIP_STATS* record, int32_t row);
bool GameTips_WasShown(const TEAM_TIP_STATS* record, int32_t row);
