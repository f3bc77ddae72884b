// One game of a season's schedule (SEASON_GAME, 60 bytes of the saved season
// block) and its box score: the 16-byte line of each player who appeared, kept
// in a pool shared by the whole season, plus a few team-only values per side.
// Teams and players are stored by id and resolved through the roster on every
// read. Side 0 is the home team, side 1 the away team.
#pragma once

#include <cstdint>

#include "qbl/roster/gamedate.h"

struct PLAYERDATA;
struct TEAMDATA;
struct UNIFORMDATA;
struct SEASON_SCHEDULE;

constexpr int SEASON_MAX_GAMES = 1472;
// A game index meaning "no game".
constexpr int SEASON_NO_GAME = 1472;
constexpr uint16_t SEASON_NO_TEAM_ID = 0xFFFF;
constexpr uint32_t SEASON_BOXSCORE_LINE_CAPACITY = 45150;

// Phases of a schedule game (its phase field).
enum SEASON_PHASE : int { SEASON_PHASE_UNSET = 0, SEASON_PHASE_PRESEASON = 1, SEASON_PHASE_REGULAR = 2, SEASON_PHASE_PLAYOFFS = 3 };
constexpr int SEASON_PLAY_STATE_PLAYED = 2;

// One player's line in one game: four little-endian words of bit fields.
struct SEASON_BOXSCORE_LINE {
    uint32_t words[4];

    // Stores a value into one of the sixteen stored stats; other ids are ignored.
    void SetValue(int stat_id, float value);
    void SetPlayer(const PLAYERDATA* player);
    uint16_t GetPlayerId() const { return static_cast<uint16_t>(words[0] & 0x7FFFu); }
    bool IsInUse() const { return (words[0] & 0x8000u) != 0; }
};
static_assert(sizeof(SEASON_BOXSCORE_LINE) == 16);

// The season's pool of box-score lines.
struct SEASON_BOXSCORE_STORE {
    uint32_t next_free;
    uint32_t capacity;
    SEASON_BOXSCORE_LINE* lines;

    // The first of n consecutive lines now reserved, or -1.
    int32_t Allocate(uint32_t n);
};
static_assert(sizeof(SEASON_BOXSCORE_STORE) == 16);

struct SEASON_GAME;

// A game's reference to its lines and the team-only values of both sides.
struct SEASON_GAME_BOXSCORE {
    struct SIDE_VALUES {
        // Largest lead (stat 200), fast-break points (42), paint points (33),
        // second-chance points (72).
        uint8_t bytes[4];
        // Bits 0-11 time of possession (59), 12-17 team offensive rebounds
        // (99), 18-23 team defensive rebounds (100).
        uint32_t packed;
    };
    uint16_t first_line;
    uint8_t line_count[2];
    SIDE_VALUES sides[2];
    uint8_t extra[2];
    uint8_t reserved[2];

    bool Allocate(SEASON_BOXSCORE_STORE* store, int home_count, int away_count);
    int GetLineCount(int side) const;
    bool HasLines() const { return line_count[0] + line_count[1] > 0; }
    SEASON_BOXSCORE_LINE* FindLine(const SEASON_BOXSCORE_STORE* store, const PLAYERDATA* player) const;
    float GetPlayerStat(const SEASON_BOXSCORE_STORE* store, const PLAYERDATA* player, int stat_id,
                        const SEASON_BOXSCORE_LINE* line) const;
    float GetTeamStat(const SEASON_BOXSCORE_STORE* store, const SEASON_GAME* game, int side, int stat_id) const;
};
static_assert(sizeof(SEASON_GAME_BOXSCORE) == 24);

struct SEASON_GAME {
    GAMEDATE date;
    uint32_t reserved;
    uint32_t online_code;
    uint16_t team_id[2];  // home, away; 0xFFFF when none
    uint16_t uniform[2];  // 1 + the uniform's position among the team's uniforms; 0 none
    SEASON_GAME_BOXSCORE boxscore;
    uint8_t period_scores[8];  // home quarters 1-4, then away quarters 1-4
    // Bits 0-7 home and 8-15 away overtime points, 16-17 phase, 18-19 special
    // kind, 20-21 play state, 22 bit 22, 23 flag A, 24 flag B, 25 flag C,
    // 26-31 overtime count.
    uint32_t result_word;
    uint32_t attendance;

    TEAMDATA* GetOpponent(const TEAMDATA* team) const;
    bool HasTeamId(const TEAMDATA* team) const;
    int GetFinalScore(int side) const;
    TEAMDATA* GetWinner() const;
    TEAMDATA* GetLoser() const;
    int GetLineCount(int side) const { return boxscore.GetLineCount(side); }
    SEASON_BOXSCORE_LINE* GetLine(const SEASON_BOXSCORE_STORE* store, int side, int i) const;
    float GetPlayerStat(const SEASON_BOXSCORE_STORE* store, const PLAYERDATA* player, int stat_id,
                        const SEASON_BOXSCORE_LINE* line) const;
    float GetTeamStat(const SEASON_BOXSCORE_STORE* store, const TEAMDATA* team, int stat_id) const;
    SEASON_BOXSCORE_LINE* GetBestLine(const SEASON_BOXSCORE_STORE* store, int side, int stat_id, PLAYERDATA** player,
                                      float* value) const;
    SEASON_BOXSCORE_LINE* GetBestLineOfGame(const SEASON_BOXSCORE_STORE* store, int stat_id, PLAYERDATA** player,
                                            float* value) const;
};
static_assert(sizeof(SEASON_GAME) == 60);

// The value of a stat id in one line (the records of a box score's scope).
float StatRecord_GetValue(const void* line, int stat_id);
PLAYERDATA* BoxScore_GetPlayer(const SEASON_BOXSCORE_LINE* line);
int BoxScoreLine_GetPoints(const SEASON_BOXSCORE_LINE* line);
int BoxScoreLine_GetBenchPoints(const SEASON_BOXSCORE_LINE* line);
int BoxScoreLine_GetRebounds(const SEASON_BOXSCORE_LINE* line);

// Date, teams and scores.
GAMEDATE SeasonGame_GetDate(const SEASON_GAME* game);
void SeasonGame_SetDate(SEASON_GAME* game, GAMEDATE date);
TEAMDATA* SeasonGame_GetHomeTeam(const SEASON_GAME* game);
TEAMDATA* SeasonGame_GetAwayTeam(const SEASON_GAME* game);
TEAMDATA* SeasonGame_GetHomeTeamUnchecked(const SEASON_GAME* game);
TEAMDATA* SeasonGame_GetAwayTeamUnchecked(const SEASON_GAME* game);
TEAMDATA* SeasonGame_GetTeamBySide(const SEASON_GAME* game, int side);
TEAMDATA* SeasonGame_GetOpponent(const SEASON_GAME* game, const TEAMDATA* team);
bool SeasonGame_HasTeam(const SEASON_GAME* game, const TEAMDATA* team);
bool SeasonGame_IsHomeTeam(const SEASON_GAME* game, const TEAMDATA* team);
bool SeasonGame_IsAwayTeam(const SEASON_GAME* game, const TEAMDATA* team);
// Periods 0-3 are the quarters, 4 all overtime periods together.
int32_t SeasonGame_GetPeriodScore(const SEASON_GAME* game, int32_t side, int32_t period);
void SeasonGame_SetPeriodScore(SEASON_GAME* game, int32_t side, int32_t period, int32_t points);
int32_t SeasonGame_GetFinalScore(const SEASON_GAME* game, int32_t side);
// By final scores; null when they are equal.
TEAMDATA* SeasonGame_GetWinningTeam(const SEASON_GAME* game);
TEAMDATA* SeasonGame_GetLosingTeam(const SEASON_GAME* game);
int SeasonGame_GetMargin(const SEASON_GAME* game);

// Flag fields.
int SeasonGame_GetStatus(const SEASON_GAME* game);
void SeasonGame_SetStatus(SEASON_GAME* game, int phase);
bool SeasonGame_IsStatus1(const SEASON_GAME* game);
bool SeasonGame_IsStatus2(const SEASON_GAME* game);
bool SeasonGame_IsStatus3(const SEASON_GAME* game);
int SeasonGame_GetFlagKind(const SEASON_GAME* game);
void SeasonGame_SetFlagKind(SEASON_GAME* game, int kind);
bool SeasonGame_IsFlagKind1(const SEASON_GAME* game);
bool SeasonGame_IsFlagKind2(const SEASON_GAME* game);
int SeasonGame_GetKind(const SEASON_GAME* game);
// The "played" test: the play state is 2.
bool SeasonGame_IsKind2(const SEASON_GAME* game);
void SeasonGame_SetKindFlag(SEASON_GAME* game, bool played);
void SeasonGame_SetFlagA(SEASON_GAME* game, uint8_t on);
bool SeasonGame_GetFlagA(const SEASON_GAME* game);
void SeasonGame_SetFlagB(SEASON_GAME* game, uint8_t on);
bool SeasonGame_GetFlagB(const SEASON_GAME* game);
void SeasonGame_SetFlagC(SEASON_GAME* game, uint8_t on);
bool SeasonGame_GetFlagC(const SEASON_GAME* game);
bool SeasonGame_GetBit22(const SEASON_GAME* game);
void SeasonGame_SetBit22(SEASON_GAME* game, uint8_t on);
// The overtime count: the low byte of the argument, at most 63.
void SeasonGame_SetHighField(SEASON_GAME* game, int count);
int SeasonGame_GetOvertimeCount(const SEASON_GAME* game);
bool SeasonGame_HasOvertime(const SEASON_GAME* game);
void SeasonGame_SetAttendance(SEASON_GAME* game, uint32_t attendance);
uint32_t SeasonGame_GetAttendance(const SEASON_GAME* game);
// The demo pick's mark: flag A, the game is one the user sees played.
void SeasonGame_Mark(SEASON_GAME* game);
bool SeasonGame_IsMarked(const SEASON_GAME* game);

// Uniforms, arena and validity.
void SeasonGame_SetHomeUniform(SEASON_GAME* game, const UNIFORMDATA* uniform);
void SeasonGame_SetAwayUniform(SEASON_GAME* game, const UNIFORMDATA* uniform);
UNIFORMDATA* SeasonGame_GetHomeUniform(const SEASON_GAME* game);
UNIFORMDATA* SeasonGame_GetAwayUniform(const SEASON_GAME* game);
int SeasonGame_GetHomeArenaType(const SEASON_GAME* game);
bool SeasonGame_IsHomeTeamKind17(const SEASON_GAME* game);
bool SeasonGame_IsValid(const SEASON_GAME* game);

// Clears the play state, flags A and B and the overtime count.
void SeasonGame_ClearResult(SEASON_GAME* game);
// Zeroes the scores and the box-score block; the flags stay.
void SeasonGame_ClearScores(SEASON_GAME* game);
// Store the team's id (0xFFFF for none) and mark the schedule's team index stale.
void Season_SetGameHomeTeam(SEASON_SCHEDULE* schedule, SEASON_GAME* game, const TEAMDATA* team);
void Season_SetGameAwayTeam(SEASON_SCHEDULE* schedule, SEASON_GAME* game, const TEAMDATA* team);
void SeasonGame_SetHomeTeamMarkIndex(SEASON_GAME* game, SEASON_SCHEDULE* schedule, const TEAMDATA* team);
void SeasonGame_SetAwayTeamMarkIndex(SEASON_GAME* game, SEASON_SCHEDULE* schedule, const TEAMDATA* team);

// Box scores (side 0 home, 1 away): team values written with the result,
// each clamped to its field.
void SeasonGame_SetTeamValue200(SEASON_GAME* game, int side, int value);
void SeasonGame_SetFastBreakPoints(SEASON_GAME* game, int side, int value);
void SeasonGame_SetPaintPoints(SEASON_GAME* game, int side, int value);
void SeasonGame_SetSecondChancePoints(SEASON_GAME* game, int side, int value);
void SeasonGame_SetTeamValue59(SEASON_GAME* game, int side, int value);
void SeasonGame_SetTeamOffensiveRebounds(SEASON_GAME* game, int side, int value);
void SeasonGame_SetTeamDefensiveRebounds(SEASON_GAME* game, int side, int value);
void SeasonGame_SetTeamExtraByte(SEASON_GAME* game, int side, int value);
int SeasonGame_GetBoxScoreLineCount(const SEASON_GAME* game, int side);
// True once the game has box-score lines.
bool SeasonGame_IsCompleted(const SEASON_GAME* game);
