#include "basketball/ai/ai_attributes.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_attribute_terms.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/player_queries.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "common/settings/gamesettings.h"
#include "qbl/roster/bodymeasures.h"
#include "qbl/roster/injuries.h"
#include "qbl/roster/ratings.h"
#include "qbl/roster/team.h"

namespace {

constexpr int32_t kFirstPlainAttribute = 58;
constexpr int32_t kLastPlainAttribute = 132;
// Attributes 134-136 never change during a player's life in the world.
constexpr int32_t kLastVolatileAttribute = 133;
// Actor injury bits under which an injury weakens the ratings.
constexpr uint32_t kInjuryLevelBits = 0x780;

// Clutch factors over the possession time left (seconds).
constexpr MATH_POINT kClutchCurveA[] = {{10.0f, 1.0f}, {14.0f, 0.5f}, {18.0f, 0.5f}};
constexpr MATH_POINT kClutchCurveB[] = {{14.0f, 1.0f}, {18.0f, 0.75f}, {22.0f, 0.5f}};
constexpr MATH_POINT kClutchCurveC[] = {{10.0f, 1.0f}, {14.0f, 0.6f}, {18.0f, 0.6f}};
constexpr int32_t kClutchMode = 4;
constexpr int32_t kAttribute74Mode = 1;

const AI_TEAM_GAME_RECORD* TeamRecord(const AI_PLAYER* player) {
    return player && player->team ? player->team->game_record : nullptr;
}

float PossessionTimeLeft() {
    const GAME_FLOW_STATE* flow = GameFlow_GetState();
    const float shot_clock = flow ? static_cast<float>(flow->shot_clock.time) : GameClock_GetPeriodTimeLeft();
    return std::min(shot_clock, GameClock_GetPeriodTimeLeft());
}

bool IsValidAttribute(int32_t attribute) { return attribute >= 0 && attribute < AI_ATTRIBUTE_COUNT; }

float RosterRating(const PLAYERDATA* record, int32_t attribute) {
    if (!record) return 0.0f;
    int32_t rating = Player_MapAttributeToRating(attribute);
    if (attribute <= kLastPlainAttribute) return static_cast<float>(Player_GetAttributeByIndex(record, rating));
    return static_cast<float>(Player_GetRating(record, rating));
}

// Rounds half to even, then holds the result inside the attribute's bounds.
float BoundedFraction(float value, int32_t attribute) {
    float rounded = std::nearbyint(value);
    rounded = std::clamp(rounded, static_cast<float>(AI_GetAttributeMinimum(attribute)),
                         static_cast<float>(AI_GetAttributeMaximum(attribute)));
    return std::clamp(rounded * 0.01f, 0.0f, 1.0f);
}

bool IsComputerTeam(const AI_PLAYER* player) {
    const PLAYERDATA* record = player->roster_record;
    return !record || !record->Team || !Team_IsUserControlled(record->Team);
}

struct ATTRIBUTE_VALUES {
    float adjusted;
    float base;
};

ATTRIBUTE_VALUES ComputeAttribute(AI_PLAYER* player, int32_t attribute) {
    const float rating = RosterRating(player->roster_record, attribute);
    const AI_TEAM* team = player->team;
    const bool computer = IsComputerTeam(player);
    float value = rating;
    AI_AdjustAttributeForDifficulty(&value, attribute, computer ? 1 : 0, GameSettings_GetDifficulty());
    const float fatigue = AI_GetFatiguePenalty(player, attribute, player->energy, value);
    value += fatigue;
    float effects = AI_GetTeamEffectTerm(team, player, attribute, false);
    if (team && team->opponent_record) effects += AI_GetTeamEffectTerm(team, player, attribute, true);
    value += effects;
    const float rhythm = AI_GetRhythmTerm(player, attribute, value);
    value += rhythm;
    const float adjustment = AI_GetHalfCourtModeValue(team, attribute, value);
    value += adjustment;
    value += AI_GetBadgeTerm(player, attribute, value);
    const float injury = AI_GetInjuryFactor(player, attribute, computer);
    value *= injury;
    const float upgrades = AI_GetTeamUpgradeBonus(team, attribute);
    return {BoundedFraction(value + upgrades, attribute),
            BoundedFraction((rating + fatigue + rhythm + adjustment) * injury + upgrades, attribute)};
}

}  // namespace

int32_t Player_MapAttributeToRating(int32_t attribute) {
    if (attribute == 133) return 135;
    if (attribute >= 134) return 133;
    return attribute;
}

int32_t AI_GetAttributeMinimum(int32_t attribute) {
    return attribute >= kFirstPlainAttribute && attribute <= kLastPlainAttribute ? 0 : 25;
}
int32_t AI_GetAttributeMaximum(int32_t attribute) {
    return attribute >= kFirstPlainAttribute && attribute <= kLastPlainAttribute ? 100 : 99;
}

float AI_GetPlayerAttribute(AI_PLAYER* player, int32_t attribute) {
    if (!player || !IsValidAttribute(attribute)) return 0.0f;
    // Outside a game (menus, loading) the roster value is the answer, and
    // nothing is cached: the caches belong to the running game.
    if (!AI_GetGameWorld()) return std::clamp(RosterRating(player->roster_record, attribute) * 0.01f, 0.0f, 1.0f);
    const float cached = player->attribute_cache[attribute];
    if (cached > -1.0f) return cached;
    const ATTRIBUTE_VALUES values = ComputeAttribute(player, attribute);
    // Only the frame update fills the caches. A read between frames (a menu,
    // a stat screen) answers from a side copy: filling the cache there would
    // pin a value the update would have computed later from other state, and
    // the same match would then play differently when someone looked.
    if (AI_IsWorldUpdating()) {
        player->attribute_cache[attribute] = values.adjusted;
        player->base_attribute_cache[attribute] = values.base;
    }
    return values.adjusted;
}

float AI_GetPlayerBaseAttribute(const AI_PLAYER* player, int32_t attribute) {
    if (!player || !IsValidAttribute(attribute)) return -1.0f;
    return player->base_attribute_cache[attribute];
}

void AI_InvalidatePlayerAttributes(AI_PLAYER* player) {
    if (!player) return;
    for (int32_t attribute = 0; attribute <= kLastVolatileAttribute; ++attribute) {
        player->attribute_cache[attribute] = -1.0f;
        player->base_attribute_cache[attribute] = -1.0f;
    }
}

#define KZ_AI_ATTRIBUTE(N) \
    float AI_GetPlayerAttribute##N(AI_PLAYER* player) { return AI_GetPlayerAttribute(player, N); }
#include "basketball/ai/ai_attributes_family.inc"
#undef KZ_AI_ATTRIBUTE

const AI_ATTRIBUTE_GETTER* AI_GetAttributeGetterTable() {
    static const AI_ATTRIBUTE_GETTER kGetters[AI_ATTRIBUTE_COUNT] = {
#define KZ_AI_ATTRIBUTE(N) &AI_GetPlayerAttribute##N,
#include "basketball/ai/ai_attributes_family.inc"
#undef KZ_AI_ATTRIBUTE
    };
    return kGetters;
}

void AI_RecomputePlayerAttributes(AI_PLAYER* player) {
    if (!player) return;
    const AI_ATTRIBUTE_GETTER* getters = AI_GetAttributeGetterTable();
    for (int32_t attribute = 0; attribute < AI_ATTRIBUTE_COUNT; ++attribute) getters[attribute](player);
}

int32_t AI_GetPlayerRating25To99(AI_PLAYER* player, int32_t attribute) {
    const float scaled = std::nearbyint(AI_GetPlayerAttribute(player, attribute) * 100.0f);
    if (attribute == 105) return static_cast<int32_t>(std::clamp(scaled, 0.0f, 100.0f));
    return static_cast<int32_t>(std::clamp(scaled, 25.0f, 99.0f));
}

int32_t AI_GetPlayerAttributeRating(AI_PLAYER* player, int32_t attribute) {
    const float scaled = std::nearbyint(AI_GetPlayerAttribute(player, attribute) * 100.0f);
    return static_cast<int32_t>(std::clamp(scaled, static_cast<float>(AI_GetAttributeMinimum(attribute)),
                                           static_cast<float>(AI_GetAttributeMaximum(attribute))));
}

float AI_GetActorAttribute(const AI_ACTOR* actor, int32_t attribute) {
    // Actors a test describes by registered facts answer from those.
    const float registered = AiPlayerFacts_GetRating(actor, attribute);
    if (registered >= 0.0f) return registered * 0.01f;
    // Asking changes no actor, but filling the cache needs the mutable player.
    auto* qbl_actor = actor ? const_cast<AI_ACTOR*>(actor)->AsQblActor() : nullptr;
    AI_PLAYER* player = qbl_actor ? qbl_actor->AsPlayer() : nullptr;
    return player ? AI_GetPlayerAttribute(player, attribute) : 0.0f;
}

float AI_GetRatingWithHeightOverride(AI_PLAYER* player) {
    constexpr float kTallPlayerCm = 205.73f;
    const float value = std::clamp(std::nearbyint(AI_GetPlayerAttribute(player, 62) * 100.0f), 0.0f, 100.0f);
    const float height = Player_GetHeight(player ? player->roster_record : nullptr);
    if (height > kTallPlayerCm && value > 0.0f) return 99.0f;
    const float u = std::clamp(std::nearbyint(AI_GetPlayerAttribute(player, 30) * 100.0f), 25.0f, 99.0f);
    return std::min(std::max(u * value * 0.0626959f, value), 99.0f);
}

float AI_GetClutchAttribute86(AI_PLAYER* player, bool apply_clutch) {
    const float value = AI_GetPlayerAttribute(player, 86);
    if (!apply_clutch) return value;
    const AI_TEAM_GAME_RECORD* record = TeamRecord(player);
    const int32_t mode = record ? record->mode_word : 0;
    const float left = PossessionTimeLeft();
    if (record && record->designated_player == player) {
        return mode == kClutchMode ? value * Math_LookupPiecewiseLinear(left, kClutchCurveA, 3)
                                   : value * Math_LookupPiecewiseLinear(left, kClutchCurveB, 3);
    }
    return mode == kClutchMode ? value * Math_LookupPiecewiseLinear(left, kClutchCurveC, 3) : value;
}

float AI_GetAttribute74WithTeamMode(AI_PLAYER* player) {
    const AI_TEAM_GAME_RECORD* record = TeamRecord(player);
    const float bonus = record && record->mode_word == kAttribute74Mode ? 0.25f : 0.0f;
    return AI_GetPlayerAttribute(player, 74) + bonus;
}

float AI_GetInjuryFactor(const AI_PLAYER* player, int32_t attribute, bool computer) {
    (void)computer;  // the roster's factor picks the side's injury setting itself
    if (!player || !(player->injury_word & kInjuryLevelBits) || !player->roster_record) return 1.0f;
    int32_t rating = Player_MapAttributeToRating(attribute);
    if (rating >= 58) return 1.0f;  // injuries weaken the encoded ratings only
    return Player_GetInjuryFactor(player->roster_record, rating);
}
