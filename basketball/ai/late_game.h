// Late-game strategy: near the end of a game each team plays to the score
// and the clock. Two fixed tables map (score margin, time left) to the
// offense's and the defense's strategy; the chosen rows hang on the teams'
// coaching records, where behaviours, team AI and commentary read them.
#pragma once

#include <cstdint>

class AI_TEAM;

struct LATEGAME_OFFENSE_STRATEGY {
    int32_t kind;
    float pace_adjustment;
    int32_t count;
    uint32_t allowed_mask;
};

struct LATEGAME_DEFENSE_STRATEGY {
    int32_t kind;
    int32_t count;
    float weight;
    uint32_t allowed_mask;
};

// A row of the offense table: margin (own points minus the opponent's) and
// period time left, both bounds inclusive.
struct LATEGAME_OFFENSE_ROW {
    int32_t minimum_margin;
    int32_t maximum_margin;
    float minimum_time;
    float maximum_time;
    int32_t variant;
    LATEGAME_OFFENSE_STRATEGY strategy;
};

struct LATEGAME_DEFENSE_ROW {
    int32_t minimum_margin;
    int32_t maximum_margin;
    float minimum_time;
    float maximum_time;
    // The row's maximum time shrinks as the shot clock runs.
    int32_t shot_clock_flag;
    LATEGAME_DEFENSE_STRATEGY strategy;
};

constexpr int32_t LATEGAME_OFFENSE_ROWS = 47;
constexpr int32_t LATEGAME_DEFENSE_ROWS = 27;
const LATEGAME_OFFENSE_ROW* LateGame_GetOffenseTable();
const LATEGAME_DEFENSE_ROW* LateGame_GetDefenseTable();
// The one record used before the fourth period.
const LATEGAME_OFFENSE_ROW* LateGame_GetEarlyOffenseRow();

// The first matching row's record (null when none): kind 2 also needs the
// shot time to cover the time left, kinds 5 and 6 the rule-21 flag.
const LATEGAME_OFFENSE_STRATEGY* LateGame_FindOffenseStrategy(int32_t variant, int32_t period, float time_left,
                                                             float shot_time, int32_t margin, int32_t rule21);
// Null before period 4; a flagged row's maximum time is lowered by the
// shot clock already run; kind 1 needs the rule-21 flag.
const LATEGAME_DEFENSE_STRATEGY* LateGame_FindDefenseStrategy(int32_t period, float time_left, float shot_time,
                                                             float shot_clock_length, int32_t margin,
                                                             int32_t rule21);
// The same from the running game's clock, score and rules.
const LATEGAME_OFFENSE_STRATEGY* LateGame_ChooseOffenseStrategy(const AI_TEAM* team, int32_t variant);
const LATEGAME_DEFENSE_STRATEGY* LateGame_ChooseDefenseStrategy(const AI_TEAM* team);
void LateGame_Refresh();
void LateGame_RequestRefresh();
void LateGame_RefreshIfRequested();
bool LateGame_IsRefreshRequested();

int32_t LateGame_GetDefenseKind(const AI_TEAM* team);
uint32_t LateGame_GetDefenseMask(const AI_TEAM* team);
uint32_t LateGame_GetOffenseMask(const AI_TEAM* team);
int32_t LateGame_GetOffenseKind(const AI_TEAM* team);
bool LateGame_IsOffenseNormal(const AI_TEAM* team);
bool LateGame_IsOffenseKind5Or6(const AI_TEAM* team);
bool LateGame_IsDefenseKind3Or4(const AI_TEAM* team);
bool LateGame_TestOffenseKindInState10(const AI_TEAM* team);
// The pace tendency (0.5 without a team) shaped by the score and the time.
float LateGame_GetPaceTendency(const AI_TEAM* team);
// The same rule from its inputs: tendency t, a late-game record's pace
// adjustment (when `has_record`), the period, time fraction f and margin m.
float LateGame_ShapePaceTendency(float t, bool has_record, float pace_adjustment, int32_t period, float f,
                                 int32_t m);
float LateGame_GetClockStrategyValue(const AI_TEAM* team);
