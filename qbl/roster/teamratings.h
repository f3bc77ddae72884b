// League-relative ratings: the per-position league ranges of every
// attribute, a player's offensive and defensive scores placed in them, and
// the team ratings built from the players' scores and minutes (offence,
// defence, combined, and the card-team lineup ratings).
#pragma once

#include <cstdint>

#include "qbl/roster/rosterrecords.h"

constexpr int LEAGUE_RANGE_POSITIONS = 5;
constexpr int LEAGUE_MEASURE_SLOTS = 10;
constexpr int LEAGUE_MEASURE_BODY_SIZE = 0;
constexpr int LEAGUE_MEASURE_M1 = 1;
constexpr int LEAGUE_MEASURE_M4 = 4;
constexpr int LEAGUE_MEASURE_M5 = 5;
constexpr int LEAGUE_MEASURE_M6 = 6;
constexpr int LEAGUE_MEASURE_M7 = 7;
constexpr int LEAGUE_MEASURE_OFFENSE = 8;
constexpr int LEAGUE_MEASURE_DEFENSE = 9;

struct LEAGUE_RANGE {
    float minimum, maximum;
};

struct LEAGUE_RATING_RANGES {
    LEAGUE_RANGE attributes[PLAYER_RATING_COUNT][LEAGUE_RANGE_POSITIONS];
    LEAGUE_RANGE measures[LEAGUE_MEASURE_SLOTS][LEAGUE_RANGE_POSITIONS];
};

const LEAGUE_RATING_RANGES* Roster_GetRatingRanges();
// Rebuilds the ranges over the first 30 teams of the bound roster.
void Roster_RebuildRatingRanges();
// Widens the ranges by one player (the rebuild's step; tests build leagues).
void Roster_ResetRatingRanges();
void Roster_AddToRatingRanges(const PLAYERDATA* player);
void Roster_PublishRatingRanges();

bool Rating_IsOffensiveAttribute(int attribute);
bool Rating_IsDefensiveAttribute(int attribute);
float Player_GetWeightedRating(const PLAYERDATA* player, int attribute, int use_context);
// 0.25-0.99: the set's weighted attributes placed between the league's
// weighted minimum and maximum at the player's position.
float Player_GetOffensiveScore(const PLAYERDATA* player, int use_context);
float Player_GetDefensiveScore(const PLAYERDATA* player, int use_context);
float Player_GetRawOffensiveScore(const PLAYERDATA* player);
float Player_GetRawDefensiveScore(const PLAYERDATA* player);
float Player_GetContextOffensiveScore(const PLAYERDATA* player);
float Player_GetContextDefensiveScore(const PLAYERDATA* player);
float Player_GetOffensiveShare(const PLAYERDATA* player);
float Player_GetDefensiveShare(const PLAYERDATA* player);
float Player_GetNormalisedRating(const PLAYERDATA* player, int attribute);
float Player_GetTwoWayValue(const PLAYERDATA* player, float mix);
// The coaches' composite measures, each a weighted mix of normalised
// attributes placed in its own league range at the player's position (0-1).
float Player_GetMeasureM1(const PLAYERDATA* player);
float Player_GetMeasureM4(const PLAYERDATA* player);
float Player_GetMeasureM5(const PLAYERDATA* player);
float Player_GetMeasureM6(const PLAYERDATA* player);
float Player_GetMeasureM7(const PLAYERDATA* player);
// Mixes of two measures by a coach's preference (0-1), each share kept
// within its bounds: body size with M1 (0.2-0.8), M4 with M5 and M6 with M7
// (0.25-0.75).
float Player_BlendSizeM1(const PLAYERDATA* player, float mix);
float Player_BlendM4M5(const PLAYERDATA* player, float mix);
float Player_BlendM6M7(const PLAYERDATA* player, float mix);
// 4 when the score is at least 95% of the player's cached overall fraction,
// down to 0 below 75%.
int Player_GetPositionFitGrade(PLAYERDATA* player, float score);

int Team_CountPlayersAtPosition(const TEAMDATA* team, int position);
PLAYERDATA* Team_GetNthPlayerAtPosition(const TEAMDATA* team, int n, int position);
PLAYERDATA* Team_GetBestPlayer(const TEAMDATA* team, int n);
PLAYERDATA* Team_GetBestPlayerOfRoster(const TEAMDATA* team);
// The minutes-weighted offensive (or defensive) rating of the roster, the
// best player's minutes tripled, blended with the coach and mapped onto
// 0.5-0.99.
float Team_ComputeUnitRating(const TEAMDATA* team, bool defense, int use_context, int coach_blend,
                             const PLAYERDATA* excluded);
float Team_GetOffenseRating(const TEAMDATA* team);
float Team_GetDefenseRating(const TEAMDATA* team);
float Team_GetCombinedRating(const TEAMDATA* team, int use_context, int coach_blend, const PLAYERDATA* excluded);
float Team_GetOverallRating(const TEAMDATA* team);
float Team_GetContextRating(const TEAMDATA* team);
float Team_GetRatingWithoutPlayer(const TEAMDATA* team, const PLAYERDATA* player);
int Team_GetOverallRatingPercent(const TEAMDATA* team, int force_raw);
int Team_GetOffenseRatingPercent(const TEAMDATA* team, int force_raw);
int Team_GetDefenseRatingPercent(const TEAMDATA* team, int force_raw);
int Lineup_GetOffenseRating(const TEAMDATA* team);
int Lineup_GetDefenseRating(const TEAMDATA* team);

// A team composite rating (index 0-15) over the players the selection names;
// 0 for a null team or another index.
float TeamData_GetCompositeRating(const TEAMDATA* team, int rating_index, int selection, int flag);

// Team ratings x 100, rounded: overall and weighted by the players' rating
// keys A and B; flag 0 takes the franchise and career variant in those modes.
enum TEAM_RATING_KIND : int { TEAM_RATING_OVERALL = 0, TEAM_RATING_KEY_A = 1, TEAM_RATING_KEY_B = 2 };
int TeamRating_OverallPercent(const TEAMDATA* team, int flag);
int TeamRating_KeyAPercent(const TEAMDATA* team, int flag);
int TeamRating_KeyBPercent(const TEAMDATA* team, int flag);
// Replaces the three calculations (null restores them).
using TEAM_RATING_SOURCE = int (*)(const TEAMDATA* team, int kind, int flag);
void TeamRating_SetSource(TEAM_RATING_SOURCE source);
