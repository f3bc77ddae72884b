#include "common/season/seasongame.h"

#include <cstdlib>
#include <cstring>

#include "common/season/season.h"
#include "common/season/seasonrecordfields.h"
#include "common/stat/statids.h"
#include "common/stat/statrecordstats.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterrecords.h"
#include "qbl/roster/team.h"
#include "qbl/roster/teamqueries.h"
#include "qbl/roster/uniforms.h"

namespace {

// Bits of the result word.
constexpr int kGamePhaseLow = 16;
constexpr int kGameKindLow = 18;
constexpr int kGamePlayStateLow = 20;
constexpr int kGameBit22 = 22;
constexpr int kGameFlagA = 23;
constexpr int kGameFlagB = 24;
constexpr int kGameFlagC = 25;
constexpr int kGameOvertimeLow = 26;

bool IsGameSide(int side) { return side == 0 || side == 1; }

uint32_t GameField(const SEASON_GAME* game, int low, int width) {
    return game ? Bits_Get(game->result_word, low, width) : 0;
}

void SetGameField(SEASON_GAME* game, int low, int width, uint32_t value) {
    if (game) Bits_Set(&game->result_word, low, width, value);
}

TEAMDATA* TeamOfId(uint16_t id) { return id == SEASON_NO_TEAM_ID ? nullptr : Roster_FindTeamById(id); }

// The box-score line's stored stats.
constexpr SEASON_STAT_FIELD kLineFields[] = {
    {76, 0, 16, 1, false},  {186, 0, 17, 7, false}, {102, 0, 24, 8, true},  {3, 1, 0, 8, false},
    {4, 1, 8, 9, false},    {7, 1, 17, 7, false},   {8, 1, 24, 8, false},   {2, 2, 0, 8, false},
    {16, 2, 8, 8, false},   {17, 2, 16, 8, false},  {15, 2, 24, 8, false},  {19, 3, 0, 7, false},
    {1, 3, 7, 7, false},    {14, 3, 14, 8, false},  {18, 3, 22, 3, false},  {20, 3, 25, 7, false},
};

int LineField(const SEASON_BOXSCORE_LINE* line, int stat_id) {
    const SEASON_STAT_FIELD* field = SeasonFields_Find(kLineFields, stat_id);
    return field ? static_cast<int>(SeasonFields_Read(line->words, *field)) : 0;
}

// The team-only values of a side: a byte, or a field of the packed word.
struct GAME_TEAM_VALUE {
    int stat_id;
    int byte;  // -1: a field of the packed word
    int low;
    int width;
};
constexpr GAME_TEAM_VALUE kGameTeamValues[] = {
    {200, 0, 0, 8}, {42, 1, 0, 8}, {33, 2, 0, 8}, {72, 3, 0, 8}, {59, -1, 0, 12}, {99, -1, 12, 6}, {100, -1, 18, 6},
};

const GAME_TEAM_VALUE* FindGameTeamValue(int stat_id) {
    for (const GAME_TEAM_VALUE& value : kGameTeamValues)
        if (value.stat_id == stat_id) return &value;
    return nullptr;
}

int ReadGameTeamValue(const SEASON_GAME_BOXSCORE& box, int side, const GAME_TEAM_VALUE& value) {
    const SEASON_GAME_BOXSCORE::SIDE_VALUES& values = box.sides[side];
    return value.byte >= 0 ? values.bytes[value.byte] : static_cast<int>(Bits_Get(values.packed, value.low, value.width));
}

void WriteGameTeamValue(SEASON_GAME* game, int side, int stat_id, int amount) {
    const GAME_TEAM_VALUE* value = FindGameTeamValue(stat_id);
    if (!game || !IsGameSide(side) || !value) return;
    const int maximum = (1 << value->width) - 1;
    const uint32_t stored = static_cast<uint32_t>(amount < 0 ? 0 : amount > maximum ? maximum : amount);
    SEASON_GAME_BOXSCORE::SIDE_VALUES& values = game->boxscore.sides[side];
    if (value->byte >= 0)
        values.bytes[value->byte] = static_cast<uint8_t>(stored);
    else
        Bits_Set(&values.packed, value->low, value->width, stored);
}

void StoreTeamId(SEASON_GAME* game, SEASON_SCHEDULE* schedule, const TEAMDATA* team, int side) {
    if (!game) return;
    game->team_id[side] = team ? team->TeamId : SEASON_NO_TEAM_ID;
    Schedule_MarkTeamIndexStale(schedule, game, side);
}

void SetUniform(SEASON_GAME* game, int side, const UNIFORMDATA* uniform) {
    const TEAMDATA* team = game ? TeamOfId(game->team_id[side]) : nullptr;
    if (!team) return;
    // The last match wins when a uniform is listed twice.
    for (int i = 0, n = Team_GetUniformCount(team); i < n; ++i)
        if (Team_GetNthUniform(team, i) == uniform) game->uniform[side] = static_cast<uint16_t>(i + 1);
}

UNIFORMDATA* GetUniform(const SEASON_GAME* game, int side) {
    if (!game || game->uniform[side] == 0) return nullptr;
    return Team_GetNthUniform(TeamOfId(game->team_id[side]), game->uniform[side] - 1);
}

}  // namespace

// ---------------------------------------------------------------------------
// Box-score lines

void SEASON_BOXSCORE_LINE::SetValue(int stat_id, float value) {
    if (const SEASON_STAT_FIELD* field = SeasonFields_Find(kLineFields, stat_id))
        SeasonFields_Write(words, *field, value);
}

void SEASON_BOXSCORE_LINE::SetPlayer(const PLAYERDATA* player) {
    uint32_t id = player ? player->PlayerId : 0;
    if (id & 0x8000u) id = 0x7FFF;
    Bits_Set(&words[0], 0, 15, id);
}

int BoxScoreLine_GetPoints(const SEASON_BOXSCORE_LINE* line) {
    if (!line) return 0;
    const int threes = LineField(line, 7);
    return LineField(line, 1) + 2 * (LineField(line, 3) - threes) + 3 * threes;
}

int BoxScoreLine_GetBenchPoints(const SEASON_BOXSCORE_LINE* line) {
    return line && LineField(line, 76) > 0 ? 0 : BoxScoreLine_GetPoints(line);
}

int BoxScoreLine_GetRebounds(const SEASON_BOXSCORE_LINE* line) {
    return line ? LineField(line, 15) + LineField(line, 14) : 0;
}

float StatRecord_GetValue(const void* record, int stat_id) {
    const auto* line = static_cast<const SEASON_BOXSCORE_LINE*>(record);
    if (!line) return 0.0f;
    if (const SEASON_STAT_FIELD* field = SeasonFields_Find(kLineFields, stat_id))
        return SeasonFields_Read(line->words, *field);
    switch (stat_id) {
    case 60: return static_cast<float>(BoxScoreLine_GetPoints(line));
    case 74: return static_cast<float>(BoxScoreLine_GetBenchPoints(line));
    case 75: return LineField(line, 186) > 0 ? 1.0f : 0.0f;
    case 77: return static_cast<float>(LineField(line, 186));
    case 114: return static_cast<float>(BoxScoreLine_GetRebounds(line));
    default: return Stat_IsComputed(stat_id) ? Stat_ReadLineStat(line, stat_id) : 0.0f;  // 0 and 78 read 0
    }
}

PLAYERDATA* BoxScore_GetPlayer(const SEASON_BOXSCORE_LINE* line) {
    const uint16_t id = line ? line->GetPlayerId() : 0;
    return id ? Roster_FindPlayerById(id) : nullptr;
}

int32_t SEASON_BOXSCORE_STORE::Allocate(uint32_t n) {
    if (n > capacity || !lines) return -1;
    uint32_t start = next_free;
    if (start + n >= capacity) {
        start = 0;
        next_free = 0;
    }
    for (uint32_t i = 0; i < n; ++i)
        if (lines[start + i].IsInUse()) return -1;
    for (uint32_t i = 0; i < n; ++i) {
        lines[start + i] = {};
        lines[start + i].words[0] = 0x8000u;
    }
    next_free = start + n;
    return static_cast<int32_t>(start);
}

// ---------------------------------------------------------------------------
// A game's box score

bool SEASON_GAME_BOXSCORE::Allocate(SEASON_BOXSCORE_STORE* store, int home_count, int away_count) {
    if (!store || HasLines() || home_count < 0 || away_count < 0) return false;
    const int32_t start = store->Allocate(static_cast<uint32_t>(home_count + away_count));
    if (start < 0) return false;
    first_line = static_cast<uint16_t>(start);
    line_count[0] = static_cast<uint8_t>(home_count > 255 ? 255 : home_count);
    line_count[1] = static_cast<uint8_t>(away_count > 255 ? 255 : away_count);
    return true;
}

int SEASON_GAME_BOXSCORE::GetLineCount(int side) const { return IsGameSide(side) ? line_count[side] : 0; }

SEASON_BOXSCORE_LINE* SEASON_GAME_BOXSCORE::FindLine(const SEASON_BOXSCORE_STORE* store,
                                                     const PLAYERDATA* player) const {
    if (!store || !store->lines || !player || !HasLines()) return nullptr;
    const int count = line_count[0] + line_count[1];
    if (first_line + static_cast<uint32_t>(count) > store->capacity) return nullptr;
    for (int i = 0; i < count; ++i) {
        SEASON_BOXSCORE_LINE* line = &store->lines[first_line + i];
        if (line->GetPlayerId() != 0 && line->GetPlayerId() == player->PlayerId) return line;
    }
    return nullptr;
}

float SEASON_GAME_BOXSCORE::GetPlayerStat(const SEASON_BOXSCORE_STORE* store, const PLAYERDATA* player, int stat_id,
                                          const SEASON_BOXSCORE_LINE* line) const {
    if (!HasLines()) return 0.0f;
    if (!line) line = FindLine(store, player);
    return line ? StatRecord_GetValue(line, stat_id) : 0.0f;
}

float SEASON_GAME_BOXSCORE::GetTeamStat(const SEASON_BOXSCORE_STORE* store, const SEASON_GAME* game, int side,
                                        int stat_id) const {
    if (!HasLines() || !IsGameSide(side) || !game) return 0.0f;
    const TEAMDATA* team = TeamOfId(game->team_id[side]);
    switch (stat_id) {
    case 75: return 1.0f;
    case 79: return team && game->GetWinner() == team ? 1.0f : 0.0f;
    case 80: return team && game->GetLoser() == team ? 1.0f : 0.0f;
    case 60: return static_cast<float>(game->GetFinalScore(side));
    case 81: return static_cast<float>(game->GetFinalScore(1 - side));
    case 101: return GetTeamStat(store, game, side, 100) + GetTeamStat(store, game, side, 99);
    default: break;
    }
    if (const GAME_TEAM_VALUE* value = FindGameTeamValue(stat_id))
        return static_cast<float>(ReadGameTeamValue(*this, side, *value));
    if (Stat_IsComputed(stat_id))
        return Stat_ReadGameTeamStat(const_cast<SEASON_GAME*>(game), const_cast<SEASON_BOXSCORE_STORE*>(store), side, stat_id);
    float sum = 0.0f;
    if (stat_id == 14) sum = GetTeamStat(store, game, side, 99);
    if (stat_id == 15) sum = GetTeamStat(store, game, side, 100);
    for (int i = 0; i < line_count[side]; ++i) sum += StatRecord_GetValue(game->GetLine(store, side, i), stat_id);
    return sum;
}

// ---------------------------------------------------------------------------
// The game record

TEAMDATA* SEASON_GAME::GetOpponent(const TEAMDATA* team) const {
    if (!team) return nullptr;
    if (team_id[0] == team->TeamId) return TeamOfId(team_id[1]);
    if (team_id[1] == team->TeamId) return TeamOfId(team_id[0]);
    return nullptr;
}

bool SEASON_GAME::HasTeamId(const TEAMDATA* team) const {
    return team && (team_id[0] == team->TeamId || team_id[1] == team->TeamId);
}

int SEASON_GAME::GetFinalScore(int side) const {
    if (!IsGameSide(side)) return 0;
    int points = static_cast<int>(Bits_Get(result_word, 8 * side, 8));
    for (int quarter = 0; quarter < 4; ++quarter) points += period_scores[4 * side + quarter];
    return points;
}

TEAMDATA* SEASON_GAME::GetWinner() const {
    const int home = GetFinalScore(0), away = GetFinalScore(1);
    return home == away ? nullptr : TeamOfId(team_id[home > away ? 0 : 1]);
}

TEAMDATA* SEASON_GAME::GetLoser() const {
    const int home = GetFinalScore(0), away = GetFinalScore(1);
    return home == away ? nullptr : TeamOfId(team_id[home > away ? 1 : 0]);
}

SEASON_BOXSCORE_LINE* SEASON_GAME::GetLine(const SEASON_BOXSCORE_STORE* store, int side, int i) const {
    if (!store || !store->lines || !boxscore.HasLines() || !IsGameSide(side) || i < 0 || i >= boxscore.line_count[side])
        return nullptr;
    const int offset = side == 0 ? i : boxscore.line_count[0] + i;
    const uint32_t index = boxscore.first_line + static_cast<uint32_t>(offset);
    return index < store->capacity ? &store->lines[index] : nullptr;
}

float SEASON_GAME::GetPlayerStat(const SEASON_BOXSCORE_STORE* store, const PLAYERDATA* player, int stat_id,
                                 const SEASON_BOXSCORE_LINE* line) const {
    if (!store) return 0.0f;
    if (stat_id == 79 || stat_id == 80) {
        const TEAMDATA* team = stat_id == 79 ? GetWinner() : GetLoser();
        return team && Team_ContainsPlayer(team, player) ? 1.0f : 0.0f;
    }
    return boxscore.GetPlayerStat(store, player, stat_id, line);
}

float SEASON_GAME::GetTeamStat(const SEASON_BOXSCORE_STORE* store, const TEAMDATA* team, int stat_id) const {
    if (!store || !HasTeamId(team)) return 0.0f;
    return boxscore.GetTeamStat(store, this, TeamOfId(team_id[0]) == team ? 0 : 1, stat_id);
}

SEASON_BOXSCORE_LINE* SEASON_GAME::GetBestLine(const SEASON_BOXSCORE_STORE* store, int side, int stat_id,
                                               PLAYERDATA** player, float* value) const {
    SEASON_BOXSCORE_LINE* best = nullptr;
    float best_value = 0.0f;
    for (int i = 0; i < GetLineCount(side); ++i) {
        SEASON_BOXSCORE_LINE* line = GetLine(store, side, i);
        const float v = StatRecord_GetValue(line, stat_id);
        if (!best || v > best_value) {  // the first line wins ties
            best = line;
            best_value = v;
        }
    }
    if (!best) return nullptr;
    if (player) *player = BoxScore_GetPlayer(best);
    if (value) *value = best_value;
    return best;
}

SEASON_BOXSCORE_LINE* SEASON_GAME::GetBestLineOfGame(const SEASON_BOXSCORE_STORE* store, int stat_id,
                                                     PLAYERDATA** player, float* value) const {
    PLAYERDATA* home_player = nullptr;
    float home_value = 0.0f, away_value = 0.0f;
    SEASON_BOXSCORE_LINE* home = GetBestLine(store, 0, stat_id, &home_player, &home_value);
    SEASON_BOXSCORE_LINE* away = GetBestLine(store, 1, stat_id, player, &away_value);
    if (home && (!away || away_value <= home_value)) {
        if (player) *player = home_player;
        if (value) *value = home_value;
        return home;
    }
    if (away && value) *value = away_value;
    return away;
}

// ---------------------------------------------------------------------------
// Free functions on one game

GAMEDATE SeasonGame_GetDate(const SEASON_GAME* game) { return game ? game->date : 0; }
void SeasonGame_SetDate(SEASON_GAME* game, GAMEDATE date) {
    if (game) game->date = date;
}
TEAMDATA* SeasonGame_GetHomeTeam(const SEASON_GAME* game) { return game ? TeamOfId(game->team_id[0]) : nullptr; }
TEAMDATA* SeasonGame_GetAwayTeam(const SEASON_GAME* game) { return game ? TeamOfId(game->team_id[1]) : nullptr; }
TEAMDATA* SeasonGame_GetHomeTeamUnchecked(const SEASON_GAME* game) { return TeamOfId(game->team_id[0]); }
TEAMDATA* SeasonGame_GetAwayTeamUnchecked(const SEASON_GAME* game) { return TeamOfId(game->team_id[1]); }
TEAMDATA* SeasonGame_GetTeamBySide(const SEASON_GAME* game, int side) {
    return game && IsGameSide(side) ? TeamOfId(game->team_id[side]) : nullptr;
}
TEAMDATA* SeasonGame_GetOpponent(const SEASON_GAME* game, const TEAMDATA* team) {
    return game ? game->GetOpponent(team) : nullptr;
}
bool SeasonGame_IsHomeTeam(const SEASON_GAME* game, const TEAMDATA* team) {
    return game && team && SeasonGame_GetHomeTeam(game) == team;
}
bool SeasonGame_IsAwayTeam(const SEASON_GAME* game, const TEAMDATA* team) {
    return game && team && SeasonGame_GetAwayTeam(game) == team;
}
bool SeasonGame_HasTeam(const SEASON_GAME* game, const TEAMDATA* team) {
    return SeasonGame_IsHomeTeam(game, team) || SeasonGame_IsAwayTeam(game, team);
}

int32_t SeasonGame_GetPeriodScore(const SEASON_GAME* game, int32_t side, int32_t period) {
    if (!game || !IsGameSide(side) || period < 0 || period > 4) return 0;
    return period == 4 ? static_cast<int32_t>(Bits_Get(game->result_word, 8 * side, 8))
                       : game->period_scores[4 * side + period];
}

void SeasonGame_SetPeriodScore(SEASON_GAME* game, int32_t side, int32_t period, int32_t points) {
    if (!game || !IsGameSide(side) || period < 0 || period > 4) return;
    if (period == 4)
        Bits_Set(&game->result_word, 8 * side, 8, static_cast<uint32_t>(points) & 0xFFu);
    else
        game->period_scores[4 * side + period] = static_cast<uint8_t>(points);
}

int32_t SeasonGame_GetFinalScore(const SEASON_GAME* game, int32_t side) { return game ? game->GetFinalScore(side) : 0; }
TEAMDATA* SeasonGame_GetWinningTeam(const SEASON_GAME* game) { return game ? game->GetWinner() : nullptr; }
TEAMDATA* SeasonGame_GetLosingTeam(const SEASON_GAME* game) { return game ? game->GetLoser() : nullptr; }
int SeasonGame_GetMargin(const SEASON_GAME* game) {
    return game ? std::abs(game->GetFinalScore(0) - game->GetFinalScore(1)) : 0;
}

int SeasonGame_GetStatus(const SEASON_GAME* game) { return static_cast<int>(GameField(game, kGamePhaseLow, 2)); }
void SeasonGame_SetStatus(SEASON_GAME* game, int phase) { SetGameField(game, kGamePhaseLow, 2, static_cast<uint32_t>(phase) & 3u); }
bool SeasonGame_IsStatus1(const SEASON_GAME* game) { return game && SeasonGame_GetStatus(game) == 1; }
bool SeasonGame_IsStatus2(const SEASON_GAME* game) { return game && SeasonGame_GetStatus(game) == 2; }
bool SeasonGame_IsStatus3(const SEASON_GAME* game) { return game && SeasonGame_GetStatus(game) == 3; }
int SeasonGame_GetFlagKind(const SEASON_GAME* game) { return static_cast<int>(GameField(game, kGameKindLow, 2)); }
void SeasonGame_SetFlagKind(SEASON_GAME* game, int kind) { SetGameField(game, kGameKindLow, 2, static_cast<uint32_t>(kind) & 3u); }
bool SeasonGame_IsFlagKind1(const SEASON_GAME* game) { return game && SeasonGame_GetFlagKind(game) == 1; }
bool SeasonGame_IsFlagKind2(const SEASON_GAME* game) { return game && SeasonGame_GetFlagKind(game) == 2; }
int SeasonGame_GetKind(const SEASON_GAME* game) { return static_cast<int>(GameField(game, kGamePlayStateLow, 2)); }
bool SeasonGame_IsKind2(const SEASON_GAME* game) { return game && SeasonGame_GetKind(game) == SEASON_PLAY_STATE_PLAYED; }
void SeasonGame_SetKindFlag(SEASON_GAME* game, bool played) {
    SetGameField(game, kGamePlayStateLow, 2, played ? SEASON_PLAY_STATE_PLAYED : 0);
}
void SeasonGame_SetFlagA(SEASON_GAME* game, uint8_t on) { SetGameField(game, kGameFlagA, 1, on ? 1 : 0); }
bool SeasonGame_GetFlagA(const SEASON_GAME* game) { return GameField(game, kGameFlagA, 1) != 0; }
void SeasonGame_SetFlagB(SEASON_GAME* game, uint8_t on) { SetGameField(game, kGameFlagB, 1, on ? 1 : 0); }
bool SeasonGame_GetFlagB(const SEASON_GAME* game) { return GameField(game, kGameFlagB, 1) != 0; }
void SeasonGame_SetFlagC(SEASON_GAME* game, uint8_t on) { SetGameField(game, kGameFlagC, 1, on ? 1 : 0); }
bool SeasonGame_GetFlagC(const SEASON_GAME* game) { return GameField(game, kGameFlagC, 1) != 0; }
bool SeasonGame_GetBit22(const SEASON_GAME* game) { return GameField(game, kGameBit22, 1) != 0; }
void SeasonGame_SetBit22(SEASON_GAME* game, uint8_t on) { SetGameField(game, kGameBit22, 1, on ? 1 : 0); }

void SeasonGame_SetHighField(SEASON_GAME* game, int count) {
    const uint32_t low_byte = static_cast<uint32_t>(count) & 0xFFu;
    SetGameField(game, kGameOvertimeLow, 6, low_byte > 63 ? 63 : low_byte);
}
int SeasonGame_GetOvertimeCount(const SEASON_GAME* game) { return static_cast<int>(GameField(game, kGameOvertimeLow, 6)); }
bool SeasonGame_HasOvertime(const SEASON_GAME* game) { return SeasonGame_GetOvertimeCount(game) != 0; }
void SeasonGame_SetAttendance(SEASON_GAME* game, uint32_t attendance) {
    if (game) game->attendance = attendance;
}
uint32_t SeasonGame_GetAttendance(const SEASON_GAME* game) { return game ? game->attendance : 0; }
void SeasonGame_Mark(SEASON_GAME* game) { SeasonGame_SetFlagA(game, 1); }
bool SeasonGame_IsMarked(const SEASON_GAME* game) { return SeasonGame_GetFlagA(game); }

void SeasonGame_SetHomeUniform(SEASON_GAME* game, const UNIFORMDATA* uniform) { SetUniform(game, 0, uniform); }
void SeasonGame_SetAwayUniform(SEASON_GAME* game, const UNIFORMDATA* uniform) { SetUniform(game, 1, uniform); }
UNIFORMDATA* SeasonGame_GetHomeUniform(const SEASON_GAME* game) { return GetUniform(game, 0); }
UNIFORMDATA* SeasonGame_GetAwayUniform(const SEASON_GAME* game) { return GetUniform(game, 1); }

int SeasonGame_GetHomeArenaType(const SEASON_GAME* game) {
    const STADIUMDATA* arena = Team_GetArena(SeasonGame_GetHomeTeam(game));
    return arena ? arena->ArenaType : 0;
}

bool SeasonGame_IsHomeTeamKind17(const SEASON_GAME* game) {
    const TEAMDATA* home = SeasonGame_GetHomeTeam(game);
    return home && Team_GetKind(home) == 17;
}

bool SeasonGame_IsValid(const SEASON_GAME* game) {
    return game && Date_IsValid(game->date) && SeasonGame_GetHomeTeam(game) && SeasonGame_GetAwayTeam(game);
}

void SeasonGame_ClearResult(SEASON_GAME* game) {
    SetGameField(game, kGamePlayStateLow, 2, 0);
    SetGameField(game, kGameFlagA, 1, 0);
    SetGameField(game, kGameFlagB, 1, 0);
    SetGameField(game, kGameOvertimeLow, 6, 0);
}

void SeasonGame_ClearScores(SEASON_GAME* game) {
    if (!game) return;
    std::memset(game->period_scores, 0, sizeof game->period_scores);
    Bits_Set(&game->result_word, 0, 16, 0);
    game->boxscore = {};
}

void Season_SetGameHomeTeam(SEASON_SCHEDULE* schedule, SEASON_GAME* game, const TEAMDATA* team) {
    StoreTeamId(game, schedule, team, 0);
}
void Season_SetGameAwayTeam(SEASON_SCHEDULE* schedule, SEASON_GAME* game, const TEAMDATA* team) {
    StoreTeamId(game, schedule, team, 1);
}
void SeasonGame_SetHomeTeamMarkIndex(SEASON_GAME* game, SEASON_SCHEDULE* schedule, const TEAMDATA* team) {
    StoreTeamId(game, schedule, team, 0);
}
void SeasonGame_SetAwayTeamMarkIndex(SEASON_GAME* game, SEASON_SCHEDULE* schedule, const TEAMDATA* team) {
    StoreTeamId(game, schedule, team, 1);
}

void SeasonGame_SetTeamValue200(SEASON_GAME* game, int side, int value) { WriteGameTeamValue(game, side, 200, value); }
void SeasonGame_SetFastBreakPoints(SEASON_GAME* game, int side, int value) { WriteGameTeamValue(game, side, 42, value); }
void SeasonGame_SetPaintPoints(SEASON_GAME* game, int side, int value) { WriteGameTeamValue(game, side, 33, value); }
void SeasonGame_SetSecondChancePoints(SEASON_GAME* game, int side, int value) {
    WriteGameTeamValue(game, side, 72, value);
}
void SeasonGame_SetTeamValue59(SEASON_GAME* game, int side, int value) { WriteGameTeamValue(game, side, 59, value); }
void SeasonGame_SetTeamOffensiveRebounds(SEASON_GAME* game, int side, int value) {
    WriteGameTeamValue(game, side, 99, value);
}
void SeasonGame_SetTeamDefensiveRebounds(SEASON_GAME* game, int side, int value) {
    WriteGameTeamValue(game, side, 100, value);
}
void SeasonGame_SetTeamExtraByte(SEASON_GAME* game, int side, int value) {
    if (game && IsGameSide(side)) game->boxscore.extra[side] = static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

int SeasonGame_GetBoxScoreLineCount(const SEASON_GAME* game, int side) { return game ? game->GetLineCount(side) : 0; }
bool SeasonGame_IsCompleted(const SEASON_GAME* game) { return game && game->boxscore.HasLines(); }
