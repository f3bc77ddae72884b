// Game tips: coaching hints shown at period breaks. Each row of the table
// has a condition over the team's statistics record, a priority, a picture,
// its categories and its text. Among the rows whose condition holds and that
// the team has not seen, one of the highest priority is picked, each of the
// equals as likely as the others.
#pragma once

#include <cstdint>

struct KZRANDOM;
struct TEAM_TIP_STATS;

constexpr int32_t GAMETIPS_ROWS = 77;
constexpr int32_t GAMETIPS_CATEGORY_SLOTS = 10;
constexpr uint32_t GAMETIPS_NO_PICTURE = 0x7F9000CFu;

using GAMETIPS_CONDITION = bool (*)(const TEAM_TIP_STATS* record);

struct GAMETIPS_ROW {
    GAMETIPS_CONDITION condition;
    int32_t priority;
    uint32_t picture;
    int32_t categories[GAMETIPS_CATEGORY_SLOTS];  // ended by -1 when fewer than ten
    uint32_t text;
};

// The game's table of GAMETIPS_ROWS rows; row 0 is the empty row.
const GAMETIPS_ROW* GameTips_GetTable();

// Whether a tip may be shown to the team at this break: after period 1, not
// twice in one period, with two possessions or more, and when the random
// draw is at least one over the period length in minutes.
bool GameTips_MayShow(const TEAM_TIP_STATS* record, int32_t period, float period_minutes, float draw);
// The row to show from `rows` (0 for none); draws from `random`.
int32_t GameTips_Choose(const TEAM_TIP_STATS* record, const GAMETIPS_ROW* rows, int32_t count, KZRANDOM* random);
// Marks the row shown and remembers the period of the team's last tip.
void GameTips_MarkShown(TEAM_TIP_STATS* record, int32_t row, int32_t period);
bool GameTips_WasShown(const TEAM_TIP_STATS* record, int32_t row);

// The shared bodies of the column conditions: a column of zone table A, B
// or C (summed over both blocks and every row) that is quiet for the
// team's possessions.
bool GameTips_IsZoneAColumnQuiet(const TEAM_TIP_STATS* record, int32_t column);
bool GameTips_IsZoneBColumnQuiet(const TEAM_TIP_STATS* record, int32_t column);
bool GameTips_IsZoneCColumnQuiet(const TEAM_TIP_STATS* record, int32_t column);

// The conditions the team AI's statistics supply (rows 1, 6, 24-30, 45, 46,
// 52, 64, 73, 74, 76).
bool TipStats_TeamCondition(const TEAM_TIP_STATS* record, int32_t row);
