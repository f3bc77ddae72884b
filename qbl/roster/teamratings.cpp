#include "qbl/roster/teamratings.h"

#include <algorithm>
#include <cmath>

#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/bodymeasures.h"
#include "qbl/roster/coach.h"
#include "qbl/roster/player.h"
#include "qbl/roster/ratings.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/team.h"
#include "qbl/roster/teamroster.h"

namespace {

constexpr int kRatingLeagueTeams = 30;
constexpr int kTeamWeightedAttributes = 41;
constexpr int kAnyPosition = 5;

LEAGUE_RATING_RANGES g_Ranges = {};
// Measures widen in a working copy and become visible when a rebuild ends.
LEAGUE_RANGE g_PendingMeasures[LEAGUE_MEASURE_SLOTS][LEAGUE_RANGE_POSITIONS] = {};

int RangePosition(const PLAYERDATA* player) {
    const int position = Player_GetPosition(player);
    return position >= 0 && position < LEAGUE_RANGE_POSITIONS ? position : LEAGUE_RANGE_POSITIONS - 1;
}

int ProfileOf(const PLAYERDATA* player) {
    const int profile = Player_GetPlayerType(player);
    return profile >= 0 && profile < OVERALL_PLAYER_TYPES ? profile : 0;
}

float ValueOf(const PLAYERDATA* player, int attribute, int use_context) {
    return static_cast<float>(use_context ? Player_GetContextRating(player, attribute, player->Team)
                                          : Player_GetRawRating(player, attribute));
}

void Widen(LEAGUE_RANGE* range, float value) {
    range->minimum = std::min(range->minimum, value);
    range->maximum = std::max(range->maximum, value);
}

float PlaceInRange(float value, const LEAGUE_RANGE& range) {
    const float span = range.maximum - range.minimum;
    if (!(span > 0.0f)) return 0.0f;
    return std::clamp((value - range.minimum) / span, 0.0f, 1.0f);
}

float SetScore(const PLAYERDATA* player, bool defense, int use_context) {
    if (!player) return 0.25f;
    const int position = Player_GetPosition(player);
    if (position < 0 || position >= LEAGUE_RANGE_POSITIONS) return 0.25f;
    const int profile = ProfileOf(player);
    float sum = 0.0f, low = 0.0f, high = 0.0f;
    for (int attribute = 0; attribute < kTeamWeightedAttributes; ++attribute) {
        if (defense ? !Rating_IsDefensiveAttribute(attribute) : !Rating_IsOffensiveAttribute(attribute)) continue;
        const float weight = Rating_GetOverallWeight(attribute, position, profile);
        if (weight <= 0.0f) continue;
        const LEAGUE_RANGE& range = g_Ranges.attributes[attribute][position];
        sum += weight * ValueOf(player, attribute, use_context);
        low += weight * range.minimum;
        high += weight * range.maximum;
    }
    if (!(high > low)) return 0.25f;
    const float score = (40.0f + 59.0f * (sum - low) / (high - low)) * 0.01f;
    return score > 0.25f ? std::min(score, 0.99f) : 0.25f;
}

// The composite measures the coaches weigh, before they are placed in their
// league range: n(i) is attribute i placed in its own range.
float RawMeasureM1(const PLAYERDATA* player) {
    auto n = [player](int attribute) { return Player_GetNormalisedRating(player, attribute); };
    return 0.34f * n(31) + 0.33f * (0.5f * n(32) + 0.5f * n(19)) + 0.33f * n(35);
}

float RawMeasureM4(const PLAYERDATA* player) {
    auto n = [player](int attribute) { return Player_GetNormalisedRating(player, attribute); };
    return 0.3f * n(33) + 0.3f * n(31) + 0.2f * n(25) + 0.2f * n(86);
}

float RawMeasureM5(const PLAYERDATA* player) {
    // Attribute 4 enters as its rating (25-99), not normalised; the range
    // placement afterwards brings the measure back to 0-1.
    constexpr float kA[LEAGUE_RANGE_POSITIONS] = {0.25f, 0.25f, 0.25f, 0.05f, 0.0f};
    constexpr float kB[LEAGUE_RANGE_POSITIONS] = {0.0f, 0.0f, 0.0f, 0.2f, 0.3f};
    constexpr float kC[LEAGUE_RANGE_POSITIONS] = {0.25f, 0.25f, 0.25f, 0.25f, 0.2f};
    const int p = RangePosition(player);
    auto n = [player](int attribute) { return Player_GetNormalisedRating(player, attribute); };
    return n(12) * kA[p] + static_cast<float>(Player_GetRating(player, 4)) * kB[p] + n(15) * kC[p] + 0.25f * n(11);
}

float RawMeasureM6(const PLAYERDATA* player) {
    return 0.5f * Player_GetNormalisedRating(player, 68) + 0.5f * Player_GetNormalisedRating(player, 74);
}

float RawMeasureM7(const PLAYERDATA* player) {
    auto n = [player](int attribute) { return Player_GetNormalisedRating(player, attribute); };
    return 0.34f * n(76) + 0.33f * n(79) + 0.33f * n(78);
}

float PlacedMeasure(const PLAYERDATA* player, int slot, float raw) {
    if (!player) return 0.0f;
    return PlaceInRange(raw, g_Ranges.measures[slot][RangePosition(player)]);
}

float MeasureBlend(float mix, float low, float high, float slope, float a, float b) {
    const float c = std::clamp(slope * mix + low, low, high);
    return (1.0f - c) * a + c * b;
}

bool UsesContext(int force_raw) {
    const uint32_t kind = GameMode_GetKind();
    return !force_raw && (kind == GAMEMODE_FRANCHISE || kind == GAMEMODE_CAREERMODE);
}

// A coach's 0-12 skill as a blend value 0.2-0.99.
float CoachBlend(const TEAMDATA* team, bool defense) {
    const COACHDATA* coach = Team_GetCoach(team, 0, 0);
    if (!coach) return -1.0f;
    const float skill = static_cast<float>(Coach_GetStaffRating(coach, defense ? 1 : 0));
    return std::clamp(skill * 0.79f / 12.0f + 0.2f, 0.2f, 0.99f);
}

}  // namespace

// ---------------------------------------------------------------------------
// League ranges.

const LEAGUE_RATING_RANGES* Roster_GetRatingRanges() { return &g_Ranges; }

void Roster_ResetRatingRanges() {
    for (auto& attribute : g_Ranges.attributes)
        for (LEAGUE_RANGE& range : attribute) range = {100.0f, 0.0f};
    for (auto& measure : g_PendingMeasures)
        for (LEAGUE_RANGE& range : measure) range = {1.0f, 0.0f};
}

void Roster_AddToRatingRanges(const PLAYERDATA* player) {
    if (!player) return;
    const int position = RangePosition(player);
    for (int attribute = 0; attribute < PLAYER_RATING_COUNT; ++attribute)
        Widen(&g_Ranges.attributes[attribute][position], static_cast<float>(Player_GetRating(player, attribute)));
    // The measures and scores read the attribute ranges as built so far.
    Widen(&g_PendingMeasures[LEAGUE_MEASURE_BODY_SIZE][position], Player_GetSizeFactor(player));
    Widen(&g_PendingMeasures[LEAGUE_MEASURE_M1][position], RawMeasureM1(player));
    Widen(&g_PendingMeasures[LEAGUE_MEASURE_M4][position], RawMeasureM4(player));
    Widen(&g_PendingMeasures[LEAGUE_MEASURE_M5][position], RawMeasureM5(player));
    Widen(&g_PendingMeasures[LEAGUE_MEASURE_M6][position], RawMeasureM6(player));
    Widen(&g_PendingMeasures[LEAGUE_MEASURE_M7][position], RawMeasureM7(player));
    Widen(&g_PendingMeasures[LEAGUE_MEASURE_OFFENSE][position], Player_GetRawOffensiveScore(player));
    Widen(&g_PendingMeasures[LEAGUE_MEASURE_DEFENSE][position], Player_GetRawDefensiveScore(player));
}

void Roster_PublishRatingRanges() {
    for (int slot = 0; slot < LEAGUE_MEASURE_SLOTS; ++slot)
        for (int position = 0; position < LEAGUE_RANGE_POSITIONS; ++position)
            g_Ranges.measures[slot][position] = g_PendingMeasures[slot][position];
}

void Roster_RebuildRatingRanges() {
    Roster_ResetRatingRanges();
    for (int index = 0; index < kRatingLeagueTeams; ++index) {
        const TEAMDATA* team = Roster_GetTeamByIndex(index);
        if (!team) continue;
        for (int slot = 0; slot < team->RosterCount && slot < TEAM_ROSTER_SLOTS; ++slot)
            Roster_AddToRatingRanges(team->Roster[slot]);
    }
    Roster_PublishRatingRanges();
}

// ---------------------------------------------------------------------------
// Player scores.

bool Rating_IsOffensiveAttribute(int attribute) {
    return (attribute >= 0 && attribute <= 15) || attribute == 17 || (attribute >= 30 && attribute <= 35) ||
           (attribute >= 37 && attribute <= 40);
}

bool Rating_IsDefensiveAttribute(int attribute) {
    return attribute == 16 || (attribute >= 18 && attribute <= 28) || (attribute >= 31 && attribute <= 35) ||
           attribute == 37 || attribute == 39;
}

float Player_GetWeightedRating(const PLAYERDATA* player, int attribute, int use_context) {
    if (!player || attribute < 0 || attribute >= PLAYER_RATING_COUNT) return 0.0f;
    const float weight = Rating_GetOverallWeight(attribute, Player_GetPosition(player), ProfileOf(player));
    return weight * ValueOf(player, attribute, use_context);
}

float Player_GetOffensiveScore(const PLAYERDATA* player, int use_context) { return SetScore(player, false, use_context); }
float Player_GetDefensiveScore(const PLAYERDATA* player, int use_context) { return SetScore(player, true, use_context); }
float Player_GetRawOffensiveScore(const PLAYERDATA* player) { return Player_GetOffensiveScore(player, 0); }
float Player_GetRawDefensiveScore(const PLAYERDATA* player) { return Player_GetDefensiveScore(player, 0); }
float Player_GetContextOffensiveScore(const PLAYERDATA* player) { return Player_GetOffensiveScore(player, 1); }
float Player_GetContextDefensiveScore(const PLAYERDATA* player) { return Player_GetDefensiveScore(player, 1); }

float Player_GetOffensiveShare(const PLAYERDATA* player) {
    if (!player) return 0.0f;
    return PlaceInRange(Player_GetRawOffensiveScore(player), g_Ranges.measures[LEAGUE_MEASURE_OFFENSE][RangePosition(player)]);
}

float Player_GetDefensiveShare(const PLAYERDATA* player) {
    if (!player) return 0.0f;
    return PlaceInRange(Player_GetRawDefensiveScore(player), g_Ranges.measures[LEAGUE_MEASURE_DEFENSE][RangePosition(player)]);
}

float Player_GetNormalisedRating(const PLAYERDATA* player, int attribute) {
    if (!player || attribute < 0 || attribute >= PLAYER_RATING_COUNT) return 0.0f;
    return PlaceInRange(static_cast<float>(Player_GetRating(player, attribute)),
                        g_Ranges.attributes[attribute][RangePosition(player)]);
}

float Player_GetMeasureM1(const PLAYERDATA* player) {
    return player ? PlacedMeasure(player, LEAGUE_MEASURE_M1, RawMeasureM1(player)) : 0.0f;
}
float Player_GetMeasureM4(const PLAYERDATA* player) {
    return player ? PlacedMeasure(player, LEAGUE_MEASURE_M4, RawMeasureM4(player)) : 0.0f;
}
float Player_GetMeasureM5(const PLAYERDATA* player) {
    return player ? PlacedMeasure(player, LEAGUE_MEASURE_M5, RawMeasureM5(player)) : 0.0f;
}
float Player_GetMeasureM6(const PLAYERDATA* player) {
    return player ? PlacedMeasure(player, LEAGUE_MEASURE_M6, RawMeasureM6(player)) : 0.0f;
}
float Player_GetMeasureM7(const PLAYERDATA* player) {
    return player ? PlacedMeasure(player, LEAGUE_MEASURE_M7, RawMeasureM7(player)) : 0.0f;
}

float Player_BlendSizeM1(const PLAYERDATA* player, float mix) {
    return MeasureBlend(mix, 0.2f, 0.8f, 0.6f, Player_GetSizeFactor(player), Player_GetMeasureM1(player));
}
float Player_BlendM4M5(const PLAYERDATA* player, float mix) {
    return MeasureBlend(mix, 0.25f, 0.75f, 0.5f, Player_GetMeasureM4(player), Player_GetMeasureM5(player));
}
float Player_BlendM6M7(const PLAYERDATA* player, float mix) {
    return MeasureBlend(mix, 0.25f, 0.75f, 0.5f, Player_GetMeasureM6(player), Player_GetMeasureM7(player));
}

float Player_GetTwoWayValue(const PLAYERDATA* player, float mix) {
    const float c = std::clamp(0.5f * mix + 0.25f, 0.25f, 0.75f);
    return (1.0f - c) * Player_GetOffensiveShare(player) + c * Player_GetDefensiveShare(player);
}

int Player_GetPositionFitGrade(PLAYERDATA* player, float score) {
    const float fraction = Player_GetCachedOverall(player) / 99.0f;
    if (!(fraction > 0.0f)) return 0;
    const float ratio = score / fraction;
    if (ratio >= 0.95f) return 4;
    if (ratio >= 0.9f) return 3;
    if (ratio >= 0.85f) return 2;
    return ratio >= 0.75f ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Team queries.

int Team_CountPlayersAtPosition(const TEAMDATA* team, int position) {
    if (!team) return 0;
    int count = 0;
    for (int slot = 0; slot < team->RosterCount && slot < TEAM_ROSTER_SLOTS; ++slot) {
        const PLAYERDATA* player = team->Roster[slot];
        if (player && (position == kAnyPosition || Player_GetPosition(player) == position)) ++count;
    }
    return count;
}

PLAYERDATA* Team_GetNthPlayerAtPosition(const TEAMDATA* team, int n, int position) {
    if (!team) return nullptr;
    for (int slot = 0; slot < team->RosterCount && slot < TEAM_ROSTER_SLOTS; ++slot) {
        PLAYERDATA* player = team->Roster[slot];
        if (!player || (position != kAnyPosition && Player_GetPosition(player) != position)) continue;
        if (n-- == 0) return player;
    }
    return nullptr;
}

PLAYERDATA* Team_GetBestPlayer(const TEAMDATA* team, int n) {
    if (!team) return nullptr;
    PLAYERDATA* best = nullptr;
    int best_overall = 0;
    for (int slot = 0; slot < n && slot < team->RosterCount && slot < TEAM_ROSTER_SLOTS; ++slot) {
        PLAYERDATA* player = team->Roster[slot];
        const int overall = player ? Player_GetCachedOverall(player) : 0;
        if (overall > best_overall) {
            best = player;
            best_overall = overall;
        }
    }
    return best;
}

PLAYERDATA* Team_GetBestPlayerOfRoster(const TEAMDATA* team) {
    return team ? Team_GetBestPlayer(team, team->RosterCount) : nullptr;
}

float Team_ComputeUnitRating(const TEAMDATA* team, bool defense, int use_context, int coach_blend,
                             const PLAYERDATA* excluded) {
    const float in_low = defense ? 0.57f : 0.62f, in_high = 0.86f;
    const float out_low = 0.5f, out_high = 0.99f;
    float weighted = 0.0f, minutes_sum = 0.0f;
    if (team) {
        float minutes[TEAM_ROSTER_SLOTS] = {}, values[TEAM_ROSTER_SLOTS] = {};
        int best = -1;
        float best_fraction = -1.0f;
        for (int slot = 0; slot < team->RosterCount && slot < TEAM_ROSTER_SLOTS; ++slot) {
            PLAYERDATA* player = team->Roster[slot];
            if (!player || player == excluded) continue;
            const float fraction = Player_GetCachedOverallFraction(player);
            if (fraction > best_fraction) best_fraction = fraction, best = slot;
            minutes[slot] = static_cast<float>(Player_GetMinutesPerGame(player)) / 48.0f;
            values[slot] = defense ? Player_GetDefensiveScore(player, use_context) : Player_GetOffensiveScore(player, use_context);
        }
        // The best player carries the team beyond his minutes.
        if (best >= 0) minutes[best] *= 3.0f;
        for (int slot = 0; slot < TEAM_ROSTER_SLOTS; ++slot) {
            weighted += minutes[slot] * values[slot];
            minutes_sum += minutes[slot];
        }
    }
    float rating = minutes_sum > 0.0f ? weighted / minutes_sum : NAN;
    const float blend = coach_blend ? CoachBlend(team, defense) : -1.0f;
    if (blend >= 0.0f) rating = 0.9f * rating + 0.1f * blend;
    const float mapped = out_low + (out_high - out_low) * (rating - in_low) / (in_high - in_low);
    if (std::isnan(mapped)) return out_low;
    return std::clamp(mapped, out_low, out_high);
}

float Team_GetOffenseRating(const TEAMDATA* team) { return Team_ComputeUnitRating(team, false, 0, 1, nullptr); }
float Team_GetDefenseRating(const TEAMDATA* team) { return Team_ComputeUnitRating(team, true, 0, 1, nullptr); }

float Team_GetCombinedRating(const TEAMDATA* team, int use_context, int coach_blend, const PLAYERDATA* excluded) {
    return 0.5f * (Team_ComputeUnitRating(team, false, use_context, coach_blend, excluded) +
                   Team_ComputeUnitRating(team, true, use_context, coach_blend, excluded));
}

float Team_GetOverallRating(const TEAMDATA* team) { return Team_GetCombinedRating(team, 0, 1, nullptr); }
float Team_GetContextRating(const TEAMDATA* team) { return Team_GetCombinedRating(team, 1, 1, nullptr); }
float Team_GetRatingWithoutPlayer(const TEAMDATA* team, const PLAYERDATA* player) {
    return Team_GetCombinedRating(team, 0, 1, player);
}

int Team_GetOverallRatingPercent(const TEAMDATA* team, int force_raw) {
    return static_cast<int>(std::lround(Team_GetCombinedRating(team, UsesContext(force_raw) ? 1 : 0, 1, nullptr) * 100.0f));
}
int Team_GetOffenseRatingPercent(const TEAMDATA* team, int force_raw) {
    return static_cast<int>(std::lround(Team_ComputeUnitRating(team, false, UsesContext(force_raw) ? 1 : 0, 1, nullptr) * 100.0f));
}
int Team_GetDefenseRatingPercent(const TEAMDATA* team, int force_raw) {
    return static_cast<int>(std::lround(Team_ComputeUnitRating(team, true, UsesContext(force_raw) ? 1 : 0, 1, nullptr) * 100.0f));
}

namespace {

int LineupRating(const TEAMDATA* team, bool defense) {
    if (!team) return 0;
    const int count = std::min<int>(team->RosterCount, TEAM_ROSTER_SLOTS);
    float sum = 0.0f;
    for (int slot = 0; slot < count; ++slot) {
        const PLAYERDATA* player = team->Roster[slot];
        if (!player) continue;
        const float score = defense ? Player_GetRawDefensiveScore(player) : Player_GetRawOffensiveScore(player);
        sum += score * static_cast<float>(Lineup_GetSlotMinutes(slot, count)) * (1.0f / 240.0f);
    }
    const float blend = CoachBlend(team, defense);
    if (blend >= 0.0f) sum = 0.15f * blend + 0.85f * sum;
    const float result = ((sum - 0.6f) * 0.44f * 3.5714285f + 0.55f) * 100.0f;
    return static_cast<int>(std::clamp(result, 0.0f, 99.0f));
}

}  // namespace

int Lineup_GetOffenseRating(const TEAMDATA* team) { return LineupRating(team, false); }
int Lineup_GetDefenseRating(const TEAMDATA* team) { return LineupRating(team, true); }

// Until the rotation-weighted team formulas exist every selection is the
// mean over the players who can dress for a game.
float TeamData_GetCompositeRating(const TEAMDATA* team, int rating_index, int selection, int flag) {
    (void)selection;
    if (!team || rating_index < 0 || rating_index >= COMPOSITE_FORMULA_COUNT) return 0.0f;
    float sum = 0.0f;
    int count = 0;
    for (int i = 0; i < Team_GetActiveRosterCount(team); ++i)
        if (const PLAYERDATA* player = team->Roster[i]) {
            sum += Rating_EvaluateComposite(player, rating_index, flag);
            ++count;
        }
    return count ? sum / static_cast<float>(count) : 0.0f;
}

namespace {
TEAM_RATING_SOURCE g_team_rating_source = nullptr;

// Until the team rating formulas exist: the mean overall of the players who
// can dress, each weighed by one plus his rating key for the key variants.
int MeanOverallPercent(const TEAMDATA* team, int kind) {
    if (!team) return 0;
    float sum = 0.0f, weights = 0.0f;
    for (int i = 0; i < Team_GetActiveRosterCount(team); ++i) {
        const PLAYERDATA* player = team->Roster[i];
        if (!player) continue;
        float weight = 1.0f;
        if (kind == TEAM_RATING_KEY_A) weight += static_cast<float>(Bits_Get(player->SignatureWord, 5, 4));
        if (kind == TEAM_RATING_KEY_B) weight += static_cast<float>(Bits_Get(player->SignatureWord, 9, 4));
        sum += weight * Player_GetOverallRatingValue(player);
        weights += weight;
    }
    return weights > 0.0f ? static_cast<int>(std::lround(sum / weights * 100.0f)) : 0;
}

int TeamRatingPercent(const TEAMDATA* team, int kind, int flag) {
    return g_team_rating_source ? g_team_rating_source(team, kind, flag) : MeanOverallPercent(team, kind);
}
}  // namespace

void TeamRating_SetSource(TEAM_RATING_SOURCE source) { g_team_rating_source = source; }
int TeamRating_OverallPercent(const TEAMDATA* team, int flag) {
    return TeamRatingPercent(team, TEAM_RATING_OVERALL, flag);
}
int TeamRating_KeyAPercent(const TEAMDATA* team, int flag) { return TeamRatingPercent(team, TEAM_RATING_KEY_A, flag); }
int TeamRating_KeyBPercent(const TEAMDATA* team, int flag) { return TeamRatingPercent(team, TEAM_RATING_KEY_B, flag); }
