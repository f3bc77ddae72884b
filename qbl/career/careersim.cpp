#include "qbl/career/careersim.h"

#include <algorithm>
#include <cmath>

#include "basketball/presentation/simulator.h"
#include "common/season/season.h"
#include "common/season/seasongame.h"
#include "common/season/seasonsplits.h"
#include "common/season/seasonstatstorage.h"
#include "qbl/franchise/franchise_sim.h"
#include "qbl/roster/bodymeasures.h"
#include "qbl/roster/injuries.h"
#include "qbl/roster/player.h"
#include "qbl/roster/ratings.h"
#include "qbl/roster/rosterrecords.h"
#include "qbl/roster/statrecords.h"
#include "qbl/roster/teamroster.h"

namespace {

constexpr float kCareerSimSlider = 0.5f;
constexpr float kCareerSimDefensiveBlend = 0.6f;
constexpr int kCareerSimInjurySusceptibility = 5;

// Planned minutes by roster depth when a player carries no rotation minutes:
// 240 over the first ten, nothing for the last three.
constexpr int kCareerSimDepthMinutes[SIM_ROSTER_SIZE] = {36, 34, 34, 32, 30, 22, 18, 14, 12, 8, 0, 0, 0};

int CareerSimAttr(const PLAYERDATA* player, int attribute) { return Player_GetAttributeByIndex(player, attribute); }

int CareerSimClampRating(int value) { return std::clamp(value, 0, 255); }

// Attribute x weighed by attribute a against y weighed by attribute b.
int CareerSimMix(const PLAYERDATA* player, int a, int b, int x, int y) {
    const float wa = static_cast<float>(CareerSimAttr(player, a));
    const float wb = static_cast<float>(CareerSimAttr(player, b));
    if (wa + wb <= 0.0f) return (CareerSimAttr(player, x) + CareerSimAttr(player, y)) / 2;
    return static_cast<int>(static_cast<float>(CareerSimAttr(player, x)) * wa / (wa + wb) +
                            static_cast<float>(CareerSimAttr(player, y)) * wb / (wa + wb));
}

int CareerSimAverage(const PLAYERDATA* player, int a, int b) {
    return (CareerSimAttr(player, a) + CareerSimAttr(player, b)) / 2;
}

int CareerSimHeightRating(float height_cm) {
    if (height_cm <= 167.64f) return 0;
    if (height_cm >= 228.6f) return 99;
    return Simulator_Round(99.0f * (height_cm - 167.64f) / 60.96f);
}

int CareerSimWeightRating(float pounds) {
    if (pounds <= 150.0f) return 0;
    if (pounds >= 300.0f) return 99;
    return Simulator_Round(99.0f * (pounds - 150.0f) / 150.0f);
}

float CareerSimSizeRating(const PLAYERDATA* player) {
    const int height = CareerSimHeightRating(static_cast<float>(Simulator_Round(Player_GetHeight(player))));
    const int weight = CareerSimWeightRating(static_cast<float>(Simulator_Round(player->Weight)));
    return 0.2f * static_cast<float>(weight) + 0.4f * static_cast<float>(height) +
           0.2f * static_cast<float>(CareerSimAttr(player, 21)) + 0.2f * static_cast<float>(CareerSimAttr(player, 29));
}

void CareerSimFillPlayer(SIM_PLAYER* out, PLAYERDATA* player, int side, int roster_index, int home_value) {
    *out = SIM_PLAYER{};
    out->player = player;
    out->side = side;
    out->roster_index = static_cast<int16_t>(roster_index);
    out->number = static_cast<int16_t>(side * SIM_ROSTER_SIZE + roster_index);
    out->energy = 1.0f;
    out->injury_tolerance = 50;
    CareerSim_FillRatings(player, home_value, out->ratings);
    const int rotation = Player_GetMinutesPerGame(player);
    out->minutes_target = static_cast<float>(rotation > 0 ? rotation : kCareerSimDepthMinutes[roster_index]);
    out->primary_position = std::clamp(Player_GetPosition(player), 0, SIM_LINEUP_SIZE - 1);
    const int second = Player_GetSecondPosition(player);
    out->secondary_position = second >= 0 && second < SIM_LINEUP_SIZE ? second : SIM_POSITION_NONE;
    // How well a player fits each place: his own best, his second position
    // nearly as well, the neighbouring places less, the far ones least.
    for (int place = 0; place < SIM_LINEUP_SIZE; ++place) {
        const int distance = std::abs(place - out->primary_position);
        float fit = 1.0f - 0.25f * static_cast<float>(distance);
        if (place == out->secondary_position) fit = std::max(fit, 0.9f);
        out->position_fit[place] = std::max(fit, 0.0f);
    }
    out->position = SIM_POSITION_NONE;
}

}  // namespace

namespace {

// Ratings read straight from one attribute: {rating slot, attribute}.
constexpr int kCareerSimDirectRatings[][2] = {
    {0, 12}, {2, 25}, {3, 21},  {4, 23},  {5, 17},   {6, 18},  {7, 35},  {8, 27},  {9, 14},  {10, 4},
    {11, 28}, {12, 131}, {13, 37}, {15, 32}, {16, 31}, {22, 11}, {23, 68}, {29, 58}, {30, 106}, {32, 36},
};
// Shooting skills: {slot, weight attribute a, weight attribute b, skill x, skill y}; the home value is added.
constexpr int kCareerSimMixedRatings[][5] = {
    {17, 61, 62, 29, 30}, {18, 59, 60, 0, 1}, {19, 74, 77, 6, 5}, {20, 75, 78, 8, 7}, {21, 76, 79, 10, 9},
};
// Shot-kind tendencies: {slot, attribute a, attribute b}, their truncated mean.
constexpr int kCareerSimAveragedRatings[][3] = {{24, 61, 62}, {25, 59, 60}, {26, 74, 77}, {27, 75, 78}, {28, 76, 79}};

}  // namespace

void CareerSim_FillRatings(const PLAYERDATA* player, int h, unsigned char r[48]) {
    int value[48] = {};
    for (const auto& direct : kCareerSimDirectRatings) value[direct[0]] = CareerSimAttr(player, direct[1]);
    for (const auto& mix : kCareerSimMixedRatings) value[mix[0]] = CareerSimMix(player, mix[1], mix[2], mix[3], mix[4]) + h;
    for (const auto& mean : kCareerSimAveragedRatings) value[mean[0]] = CareerSimAverage(player, mean[1], mean[2]);
    value[1] = Simulator_Round(static_cast<float>(CareerSimAttr(player, 15) + CareerSimAttr(player, 13)) * 0.5f);
    value[14] = static_cast<int>(CareerSimSizeRating(player));
    value[31] = Player_GetCategoryRating(player, 1);
    for (int slot = 33; slot < 48; ++slot) value[slot] = CareerSimAttr(player, 42 + slot - 33);
    for (int slot = 0; slot < 48; ++slot) r[slot] = static_cast<unsigned char>(CareerSimClampRating(value[slot]));
}

void CareerSim_FillTeam(GAME_SIMULATOR* sim, SIM_TEAM* team, TEAMDATA* source, int home) {
    *team = SIM_TEAM{};
    team->team = source;
    team->home = home ? 1 : 0;
    const int side = home ? 0 : 1;
    const int home_value = home ? 1 : -1;
    for (int i = 0; i < SIM_LINEUP_SIZE; ++i) team->on_court[i] = team->five_by_position[i] = -1;
    int count = 0;
    for (int slot = 0; source && slot < TEAM_ROSTER_SLOTS && count < SIM_ROSTER_SIZE; ++slot) {
        PLAYERDATA* player = source->Roster[slot];
        if (!player) continue;
        CareerSimFillPlayer(&team->player[count], player, side, count, home_value);
        ++count;
    }
    team->players = count;
    team->available = 0;
    for (int i = 0; i < count; ++i) team->available += Player_IsAvailable(team->player[i].player) ? 1 : 0;
    team->eligible = count;
    // The minutes a player may play before he is rested follow his planned
    // minutes over a game of this length.
    const float length_scale = sim ? sim->period_length * static_cast<float>(SIM_REGULAR_PERIODS) / 48.0f : 1.0f;
    for (int i = 0; i < count; ++i) {
        team->player[i].minutes_target *= length_scale;
        team->player[i].minutes_allowance = team->player[i].minutes_target;
    }
    for (int i = 0; i < SIM_LINEUP_SIZE && i < count; ++i) team->on_court[i] = i;
    team->slider_a = team->slider_b = team->slider_c = team->slider_d = kCareerSimSlider;
    team->defensive_blend = kCareerSimDefensiveBlend;
    team->check_fatigue_and_fouls = 1;
    team->ai_timeouts = 1;
    team->injury_susceptibility = kCareerSimInjurySusceptibility;
    if (sim && count >= SIM_LINEUP_SIZE) {
        int five[SIM_LINEUP_SIZE] = {0, 1, 2, 3, 4};
        Simulator_AssignPositions(sim, side, five);
    }
}

float CareerSim_GetPossessionLength(GAME_SIMULATOR* sim, int event_type, float one_minus_slider_c, float slider_a,
                                    bool hurry, float clock_scale) {
    const float scale = clock_scale > 0.0f ? clock_scale : 1.0f;
    const float time_left = sim ? sim->time_left : 0.0f;
    float minutes = 0.0f;
    const SIM_LOG_ENTRY* entry = sim ? Simulator_GetCurrentLogEntry(sim) : nullptr;
    if (event_type == SIM_EVENT_TURNOVER && entry && SimLog_GetTurnoverKind(entry) == SIM_TURNOVER_SHOT_CLOCK) {
        minutes = 0.4f / scale;
    } else {
        float base = 12.0f;
        if (event_type == SIM_EVENT_SHOT) base = 16.8f;
        if (event_type == SIM_EVENT_TURNOVER) base = 19.2f;
        const float quick_chance = std::clamp(0.05f + 0.15f * one_minus_slider_c, 0.05f, 0.2f);
        const bool quick = hurry || Simulator_RandomUnit() < quick_chance;
        const float f = quick ? 3.0f : 6.0f;
        const float e = quick ? 0.4f : std::clamp(0.9f - 0.15f * slider_a, 0.75f, 0.9f);
        const int low = std::max(1, Simulator_Round(base * e - f));
        const int high = std::max(low, std::min(24, Simulator_Round(f + base * e)));
        const int seconds = low + static_cast<int>(Simulator_RandomUnit() * static_cast<float>(high - low + 1));
        minutes = static_cast<float>(std::min(seconds, high)) / 60.0f / scale;
    }
    // The last possession of a period never overshoots the clock, and one
    // that would end within 0.008 minutes of it stops that much short so the
    // period's last event can still be played; a clock already inside that
    // margin runs out.
    constexpr float kMargin = 0.008f;
    if (time_left <= kMargin) return std::max(time_left, 0.0f);
    if (minutes > time_left - kMargin) minutes = time_left - kMargin;
    return minutes;
}

void CareerSim_CoachSubstitutions(GAME_SIMULATOR* sim, int side) {
    if (!sim || side < 0 || side >= SIM_SIDES) return;
    SIM_TEAM& team = sim->team[side];
    const bool check = team.check_fatigue_and_fouls != 0;
    bool changed = false;
    for (int place = 0; place < SIM_LINEUP_SIZE; ++place) {
        const int out = team.on_court[place];
        if (out >= 0 && Simulator_CanPlay(sim, side, out, check)) continue;
        const int position = out >= 0 ? team.player[out].primary_position : place;
        int best_same = -1, best_any = -1, best_eligible = -1;
        for (int i = 0; i < team.players; ++i) {
            if (team.player[i].position != SIM_POSITION_NONE) continue;
            const SIM_PLAYER& candidate = team.player[i];
            if (!Simulator_IsEligible(&candidate)) continue;
            if (best_eligible < 0 || candidate.energy > team.player[best_eligible].energy) best_eligible = i;
            if (!Simulator_CanPlay(sim, side, i, check)) continue;
            if (best_any < 0 || candidate.energy > team.player[best_any].energy) best_any = i;
            if (candidate.primary_position == position &&
                (best_same < 0 || candidate.energy > team.player[best_same].energy))
                best_same = i;
        }
        int in = best_same >= 0 ? best_same : best_any;
        // A player who may not play at all (fouled out, injured) leaves even
        // when nobody fresh is left on the bench.
        if (in < 0 && out >= 0 && !Simulator_IsEligible(&team.player[out])) in = best_eligible;
        if (in < 0 && out < 0) in = best_eligible;
        if (in < 0) continue;
        if (out >= 0) {
            team.player[out].position = SIM_POSITION_NONE;
            team.player[out].bench_minutes = 0.0f;
        }
        team.on_court[place] = in;
        team.player[in].position = place;
        changed = true;
        SIM_LOG_ENTRY* entry = Simulator_GetCurrentLogEntry(sim);
        *entry = SIM_LOG_ENTRY{};
        SimLog_SetEventType(entry, SIM_EVENT_SUBSTITUTION);
        SimLog_SetTeamA(entry, &team);
        SimLog_SetPlayer1(entry, &team.player[in]);
        if (out >= 0) SimLog_SetPlayer2(entry, &team.player[out]);
        entry->time = sim->time_left;
        Simulator_AdvanceLog(sim);
    }
    if (!changed) return;
    int five[SIM_LINEUP_SIZE];
    for (int place = 0; place < SIM_LINEUP_SIZE; ++place) five[place] = team.on_court[place];
    Simulator_AssignPositions(sim, side, five);
    Simulator_RebuildAfterLineupChange(sim, side);
}

namespace {

// The box-score line values of a player, by stat id.
struct CAREERSIM_LINE_VALUE {
    int stat_id;
    float value;
};

int CareerSimRoundedMinutes(const SIM_PLAYER& p) {
    // Anyone who got on the floor is shown with at least a minute.
    if (p.minutes_played > 0.0f && p.minutes_played < 1.0f) return 1;
    return Simulator_Round(p.minutes_played);
}

bool CareerSimPlayed(const SIM_PLAYER& p) { return p.minutes_played > 0.0f; }

int CareerSimLinesOf(const SIM_TEAM& team) {
    int count = 0;
    for (int i = 0; i < team.players; ++i) count += CareerSimPlayed(team.player[i]) ? 1 : 0;
    return count;
}

void CareerSimWriteLine(SEASON_BOXSCORE_LINE* line, const SIM_PLAYER& p) {
    constexpr int whole = SIM_PERIOD_BLOCKS;
    const CAREERSIM_LINE_VALUE values[] = {
        {76, static_cast<float>(p.starter)},
        {4, static_cast<float>(Simulator_GetPlayerFieldGoalsAttempted(&p, whole))},
        {3, static_cast<float>(Simulator_GetPlayerFieldGoalsMade(&p, whole))},
        {8, static_cast<float>(Simulator_GetPlayerCounter(&p, SIM_THREES_ATTEMPTED, whole))},
        {7, static_cast<float>(Simulator_GetPlayerCounter(&p, SIM_THREES_MADE, whole))},
        {2, static_cast<float>(Simulator_GetPlayerCounter(&p, SIM_FREE_THROWS_ATTEMPTED, whole))},
        {1, static_cast<float>(Simulator_GetPlayerCounter(&p, SIM_FREE_THROWS_MADE, whole))},
        {14, static_cast<float>(Simulator_GetPlayerCounter(&p, SIM_OFFENSIVE_REBOUNDS, whole))},
        {15, static_cast<float>(Simulator_GetPlayerCounter(&p, SIM_DEFENSIVE_REBOUNDS, whole))},
        {16, static_cast<float>(Simulator_GetPlayerCounter(&p, SIM_STEALS, whole))},
        {17, static_cast<float>(Simulator_GetPlayerCounter(&p, SIM_BLOCKS, whole))},
        {19, static_cast<float>(Simulator_GetPlayerCounter(&p, SIM_ASSISTS, whole))},
        {20, static_cast<float>(Simulator_GetPlayerCounter(&p, SIM_TURNOVERS, whole))},
        {18, static_cast<float>(Simulator_GetPlayerCounter(&p, SIM_FOULS, whole))},
        {102, static_cast<float>(Simulator_GetPlayerPlusMinus(&p, whole))},
        {186, static_cast<float>(CareerSimRoundedMinutes(p))},
    };
    line->SetPlayer(p.player);
    for (const CAREERSIM_LINE_VALUE& v : values) line->SetValue(v.stat_id, v.value);
}

void CareerSimWriteTeamValues(SEASON_GAME* game, int side, const SIM_TEAM& team) {
    SeasonGame_SetTeamValue200(game, side, team.largest_lead);
    SeasonGame_SetFastBreakPoints(game, side, Simulator_GetTeamTotal(&team, SIM_FAST_BREAK_POINTS));
    SeasonGame_SetPaintPoints(game, side, Simulator_GetTeamTotal(&team, SIM_PAINT_POINTS));
    SeasonGame_SetSecondChancePoints(game, side, Simulator_GetTeamTotal(&team, SIM_SECOND_KIND_POINTS));
    SeasonGame_SetTeamValue59(game, side, Simulator_Round(team.possession_time * 60.0f));
    SeasonGame_SetTeamOffensiveRebounds(game, side, team.team_offensive_rebounds);
    SeasonGame_SetTeamDefensiveRebounds(game, side, team.team_defensive_rebounds);
}

// Season record fields of a team's game: 2 points, 3 opponent's points, the
// box-score totals and 19 minutes of the game, 26-28 twos and games.
void CareerSimAddTeamFields(GAME_SIMULATOR* sim, int side) {
    SIM_TEAM& team = sim->team[side];
    const SIM_TEAM& other = sim->team[1 - side];
    TEAMDATA* record = team.team;
    int twos_made = 0, twos_attempted = 0;
    for (int i = 0; i < team.players; ++i) {
        twos_made += Simulator_GetPlayerTwosMade(&team.player[i], SIM_PERIOD_BLOCKS);
        twos_attempted += Simulator_GetPlayerTwosAttempted(&team.player[i], SIM_PERIOD_BLOCKS);
    }
    const int fields[][2] = {
        {2, Simulator_GetTeamPoints(&team)},
        {3, Simulator_GetTeamPoints(&other)},
        {5, Simulator_GetTeamFieldGoalsMade(&team)},
        {6, Simulator_GetTeamFieldGoalsAttempted(&team)},
        {7, Simulator_GetTeamTotal(&team, SIM_THREES_MADE)},
        {8, Simulator_GetTeamTotal(&team, SIM_THREES_ATTEMPTED)},
        {9, Simulator_GetTeamTotal(&team, SIM_FREE_THROWS_MADE)},
        {10, Simulator_GetTeamTotal(&team, SIM_FREE_THROWS_ATTEMPTED)},
        {11, Simulator_GetTeamTotal(&team, SIM_OFFENSIVE_REBOUNDS)},
        {12, Simulator_GetTeamTotal(&team, SIM_DEFENSIVE_REBOUNDS)},
        {13, Simulator_GetTeamTotal(&team, SIM_STEALS)},
        {14, Simulator_GetTeamTotal(&team, SIM_TURNOVERS)},
        {15, Simulator_GetTeamTotal(&other, SIM_TURNOVERS)},
        {16, Simulator_GetTeamTotal(&team, SIM_BLOCKS)},
        {17, Simulator_GetTeamTotal(&team, SIM_ASSISTS)},
        {18, Simulator_GetTeamTotal(&team, SIM_FOULS)},
        {19, Simulator_Round(Simulator_GetGameLength(sim))},
        {26, twos_made},
        {27, twos_attempted},
        {28, 1},
    };
    for (const auto& field : fields) Team_AddStatField(record, field[0], field[1]);
}

// Season record fields of a player's game: 0 games, 1 starts, 2 minutes,
// 4-17 the box-score totals, 18 the plus-minus (a signed field).
void CareerSimAddPlayerFields(SIM_TEAM& team, SIM_PLAYER& p) {
    if (!CareerSimPlayed(p)) return;
    constexpr int whole = SIM_PERIOD_BLOCKS;
    const int fields[][2] = {
        {0, 1},
        {1, p.starter},
        {2, CareerSimRoundedMinutes(p)},
        {4, Simulator_GetPlayerFieldGoalsMade(&p, whole)},
        {5, Simulator_GetPlayerFieldGoalsAttempted(&p, whole)},
        {6, Simulator_GetPlayerCounter(&p, SIM_THREES_MADE, whole)},
        {7, Simulator_GetPlayerCounter(&p, SIM_THREES_ATTEMPTED, whole)},
        {8, Simulator_GetPlayerCounter(&p, SIM_FREE_THROWS_MADE, whole)},
        {9, Simulator_GetPlayerCounter(&p, SIM_FREE_THROWS_ATTEMPTED, whole)},
        {10, Simulator_GetPlayerCounter(&p, SIM_OFFENSIVE_REBOUNDS, whole)},
        {11, Simulator_GetPlayerCounter(&p, SIM_DEFENSIVE_REBOUNDS, whole)},
        {12, Simulator_GetPlayerCounter(&p, SIM_STEALS, whole)},
        {13, Simulator_GetPlayerCounter(&p, SIM_BLOCKS, whole)},
        {14, Simulator_GetPlayerCounter(&p, SIM_FOULS, whole)},
        {15, Simulator_GetPlayerCounter(&p, SIM_ASSISTS, whole)},
        {16, Simulator_GetPlayerCounter(&p, SIM_TURNOVERS, whole)},
        {17, Simulator_GetPlayerPoints(&p, whole)},
        {18, Simulator_GetPlayerPlusMinus(&p, whole)},
    };
    for (const auto& field : fields) Player_AddSeasonStat(p.player, team.team, field[0], field[1]);
}

}  // namespace

void Sim_WriteSeasonGame(GAME_SIMULATOR* sim) {
    SEASON_GAME* game = sim ? sim->game : nullptr;
    if (!game) return;
    for (int side = 0; side < SIM_SIDES; ++side) {
        for (int block = 0; block < SIM_PERIOD_BLOCKS; ++block)
            SeasonGame_SetPeriodScore(game, side, block, Simulator_GetTeamPeriodPoints(&sim->team[side], block));
    }
    SeasonGame_SetHighField(game, sim->overtimes);
    SEASON_BOXSCORE_STORE* store = Season_GetBoxScoreStore();
    const int home_lines = CareerSimLinesOf(sim->team[0]);
    const int away_lines = CareerSimLinesOf(sim->team[1]);
    // A game outside a loaded season, or one already written, keeps its scores only.
    if (!store || !game->boxscore.Allocate(store, home_lines, away_lines)) return;
    for (int side = 0; side < SIM_SIDES; ++side) {
        const SIM_TEAM& team = sim->team[side];
        CareerSimWriteTeamValues(game, side, team);
        int n = 0;
        for (int i = 0; i < team.players; ++i) {
            if (!CareerSimPlayed(team.player[i])) continue;
            if (SEASON_BOXSCORE_LINE* line = game->GetLine(store, side, n++)) CareerSimWriteLine(line, team.player[i]);
        }
    }
}

void CareerSim_EndGame(GAME_SIMULATOR* sim) {
    if (!sim || !sim->game) return;
    for (int side = 0; side < SIM_SIDES; ++side) Simulator_NormalizeMinutes(sim, side);
    Sim_WriteSeasonGame(sim);
    SeasonGame_SetKindFlag(sim->game, true);
    const int home_points = SeasonGame_GetFinalScore(sim->game, 0);
    const int away_points = SeasonGame_GetFinalScore(sim->game, 1);
    if (home_points == away_points) return;
    const int winner = home_points > away_points ? 0 : 1;
    Team_AddStatField(sim->team[winner].team, 0, 1);
    Team_AddStatField(sim->team[1 - winner].team, 1, 1);
    int wins = 0, losses = 0, ties = 0;
    Team_GetRecordCounts(sim->team[winner].team, &wins, &losses, &ties);
    Team_SetRecordCounts(sim->team[winner].team, wins + 1, losses, ties);
    Team_GetRecordCounts(sim->team[1 - winner].team, &wins, &losses, &ties);
    Team_SetRecordCounts(sim->team[1 - winner].team, wins, losses + 1, ties);
    for (int side = 0; side < SIM_SIDES; ++side) {
        CareerSimAddTeamFields(sim, side);
        SIM_TEAM& team = sim->team[side];
        for (int i = 0; i < team.players; ++i) CareerSimAddPlayerFields(team, team.player[i]);
    }
    Season_RecordGameSplits(sim->game);
}

// The career's own hooks act only in a career's games, which the quick
// simulation does not run yet.
void CareerSim_ResetPerGame(GAME_SIMULATOR*) {}
void CareerSim_OnPeriodEnd(GAME_SIMULATOR*) {}
void CareerSim_ApplyInjury(GAME_SIMULATOR*, int, int) {}
// No live game can be handed over yet: the game the simulator already holds
// stands for it, so a simulator with two filled sides is "copied in".
bool CareerSim_CopyLiveGameIn(GAME_SIMULATOR* sim) {
    if (!sim || sim->team[0].players == 0 || sim->team[1].players == 0) return false;
    sim->active = 1;
    return true;
}
void CareerSim_WriteBackToLiveGame(GAME_SIMULATOR*) {}
void CareerSim_Finish(GAME_SIMULATOR* sim) {
    if (sim) sim->active = 0;
}
void CareerSim_RebindToGame(GAME_SIMULATOR*) {}
bool CareerMode_PrepareGameForSimulation(SEASON_GAME* game, void*, int) { return game != nullptr; }
bool CareerMode_IsExemptFromInjury(const PLAYERDATA*) { return false; }
void CareerSim_NotifyShot(GAME_SIMULATOR*, int, int, int) {}
void CareerSim_NotifyThreeMade(GAME_SIMULATOR*) {}
void CareerSim_NotifyThreeMissed(GAME_SIMULATOR*) {}
void CareerSim_NotifyFreeThrowMade(GAME_SIMULATOR*) {}
void CareerSim_NotifyFreeThrowMissed(GAME_SIMULATOR*) {}
void CareerSim_NotifyAssist(GAME_SIMULATOR*) {}
void CareerSim_NotifyDefensiveRebound(GAME_SIMULATOR*) {}
void CareerSim_NotifyBlock(GAME_SIMULATOR*) {}
void CareerSim_NotifySteal(GAME_SIMULATOR*) {}
void CareerSim_NotifyTurnover(GAME_SIMULATOR*, int) {}
void CareerSim_NotifyFoul(GAME_SIMULATOR*) {}
void CareerSim_NotifyPeriodEnd(GAME_SIMULATOR*, int, int) {}
