#include "basketball/ai/mvs_shot_modifiers.h"

#include <cmath>
#include <limits>

#include "basketball/ai/shot_helpers.h"
#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/injurytypes.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/rangemap.h"
#include "basketball/ai/shot_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_rules.h"
#include "basketball/gameflow/gamestatblock.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/stat/statquery.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/gamemodes/sidesettings.h"
#include "qbl/roster/teamqueries.h"

namespace {

constexpr float kModifiersDefaultRate = 0.34375f;  // 16.5 attempts per 48 minutes
constexpr float kModifiersMinRate = 1.0f / 6.0f;
constexpr float kModifiersMaxRate = 0.5208333f;
constexpr float kModifiersMinMinutes = 100.0f;
constexpr float kModifiersSeasonWeights[3] = {1.0f, 0.3f, 0.1f};
constexpr int32_t kModifiersStatScope = 23;
constexpr int32_t kModifiersStatMinutes = 186;
constexpr int32_t kModifiersStatAttempts = 4;
constexpr float kModifiersWearRestore = 0.15f;
constexpr float kModifiersLoadFreeProbability = 0.35f;
constexpr float kModifiersStrongProbability = 0.8f;
constexpr float kModifiersStreakDistance = 304.8f;
constexpr int32_t kModifiersGoodGrade = 3;
constexpr float kModifiersStreakLoss = 0.2f;
constexpr float kModifiersStreakResidue = 1e-4f;
constexpr float kModifiersMaxDriveTime = 3.0f;
constexpr float kModifiersDriveIdleDelay = 1.0f;
constexpr int32_t kModifiersDriveSpeedClass = 3;
constexpr int32_t kModifiersSetupTraining = 5;
constexpr int32_t kModifiersSetupPractice = 4;
constexpr int32_t kModifiersCareerModeKind = 2;
constexpr int32_t kModifiersRegulationPeriods = 4;
constexpr float kModifiersLastMinute = 60.0f;

bool ModifiersInTraining() {
    const int mode = GameMode_GetSetupMode();
    return mode == kModifiersSetupTraining || mode == kModifiersSetupPractice;
}

float ModifiersClamp(float x, float lo, float hi) { return std::fmin(std::fmax(x, lo), hi); }

// The half of the court the player's team attacks.
bool ModifiersInFrontCourt(AI_PLAYER* player) {
    return player->position.z * static_cast<float>(AI_GetActorAttackDirection(player)) > 0.0f;
}

}  // namespace

float ShotModifiers_AttemptRateFrom(const float minutes[3], const float attempts[3]) {
    float weighted_minutes = 0.0f;
    float total_minutes = 0.0f;
    for (int32_t season = 0; season < 3; ++season) {
        if (minutes[season] <= 0.0f) continue;
        weighted_minutes += minutes[season] * kModifiersSeasonWeights[season];
        total_minutes += minutes[season];
    }
    if (total_minutes < kModifiersMinMinutes || weighted_minutes <= 0.0f) return kModifiersDefaultRate;
    float rate = 0.0f;
    for (int32_t season = 0; season < 3; ++season) {
        if (minutes[season] <= 0.0f) continue;
        const float share = minutes[season] * kModifiersSeasonWeights[season] / weighted_minutes;
        rate += share * attempts[season] / minutes[season];
    }
    return ModifiersClamp(rate, kModifiersMinRate, kModifiersMaxRate);
}

float ShotModifiers_LoadFactor(float taken, float expected, float offset_low, float offset_high) {
    return RangeMap2_Evaluate(RANGE_MAP2{offset_low - 6.0f, 1.0f, 0.0f, 0.8f, 10.0f + offset_high, 0.65f},
                              taken - expected);
}

float ShotModifiers_TeamFactor(float rating, float lo, float hi) {
    const float value = lo + (hi - lo) * (rating / 100.0f - 0.75f) / 0.15f;
    return ModifiersClamp(value, std::fmin(lo, hi), std::fmax(lo, hi));
}

MVS_SHOT_MODIFIERS::MVS_SHOT_MODIFIERS(AI_PLAYER* owner)
    : player(owner), attempt_rate(std::numeric_limits<float>::max()) {
    ComputeAttemptRate();
    load_offset_low = Shot_RandomUnit() * 3.0f;
    load_offset_high = Shot_RandomUnit() * 12.0f;
    AI_WORLD_FULL* world = AI_GetGameWorld();
    if (player && world) {
        world->GetGameFlowEventManager()->AddSubscriber(static_cast<AI_GAME_FLOW_EVENT_SUBSCRIBER*>(this));
        world->GetShotEventManager()->AddSubscriber(static_cast<AI_SHOT_EVENT_SUBSCRIBER*>(this));
        subscribed_ = true;
    }
}

MVS_SHOT_MODIFIERS::~MVS_SHOT_MODIFIERS() {
    AI_WORLD_FULL* world = AI_GetGameWorld();
    if (subscribed_ && world) {
        world->GetGameFlowEventManager()->RemoveSubscriber(static_cast<AI_GAME_FLOW_EVENT_SUBSCRIBER*>(this));
        world->GetShotEventManager()->RemoveSubscriber(static_cast<AI_SHOT_EVENT_SUBSCRIBER*>(this));
    }
}

void MVS_SHOT_MODIFIERS::QuarterStarted(int32_t quarter) {
    contest_wear = ModifiersClamp(contest_wear + kModifiersWearRestore, 0.0f, 1.0f);
    if (quarter == 1 || quarter == 3) consistency = RollConsistency();
    if (quarter == 1) {
        Mvs_ApplyTeamRatingFactors();
        streak = 0.0f;
    }
}

void MVS_SHOT_MODIFIERS::ShotReleased(const void* shot) {
    const auto* info = static_cast<const MVS_SHOT_RELEASE_INFO*>(shot);
    if (!info || !player || info->shooter != player) return;
    if (info->distance <= kModifiersStreakDistance || !info->user_timed) return;
    if (info->grade == kModifiersGoodGrade) streak += 1.0f;
    else if (info->grade != 0) {
        // Five other grades undo one good one exactly, whatever the float
        // steps leave behind.
        streak -= kModifiersStreakLoss;
        if (streak < kModifiersStreakResidue) streak = 0.0f;
    }
}

float MVS_SHOT_MODIFIERS::RollConsistency() {
    if (!player) return 1.0f;
    const float rating = AI_GetPlayerAttribute(player, 40);
    return 1.0f - 0.05f * Shot_RandomUnit() + 0.1f * (rating - 0.4f);
}

void MVS_SHOT_MODIFIERS::ComputeAttemptRate() {
    attempt_rate = kModifiersDefaultRate;
    if (!player || !player->roster_record) return;
    float minutes[3];
    float attempts[3];
    for (int32_t season = 0; season < 3; ++season) {
        minutes[season] = Stat_GetPlayerStat(player->roster_record, kModifiersStatMinutes, kModifiersStatScope, season);
        attempts[season] = Stat_GetPlayerStat(player->roster_record, kModifiersStatAttempts, kModifiersStatScope, season);
    }
    attempt_rate = ShotModifiers_AttemptRateFrom(minutes, attempts);
}

float MVS_SHOT_MODIFIERS::ApplyShotLoad(float probability) {
    if (probability >= kModifiersLoadFreeProbability) return 1.0f;
    const int quarter = GameClock_GetPeriod();
    if (quarter == kModifiersRegulationPeriods && GameClock_GetPeriodTimeLeft() < kModifiersLastMinute) return 1.0f;
    const float expected = static_cast<float>(quarter > 4 ? quarter : 4) * attempt_rate * 12.0f;
    float taken = 0.0f;
    if (const GAME_PLAYER_STAT_BLOCK* stats = GameStats_GetPeriodStats(player)) {
        taken = static_cast<float>(stats->scoring[0].twos_attempted + stats->scoring[0].threes_attempted);
    }
    return ShotModifiers_LoadFactor(taken, expected, load_offset_low, load_offset_high);
}

float MVS_SHOT_MODIFIERS::GetStreakWindowScale(float distance) {
    if (ModifiersInTraining() || distance <= kModifiersStreakDistance || streak == 0.0f) return 1.0f;
    return RangeMap2_Evaluate(RANGE_MAP2{0.0f, 1.0f, 1.0f, 0.25f, 1.5f, 0.0f}, streak);
}

float MVS_SHOT_MODIFIERS::ApplyDriveFatigue() {
    if (!player) return 1.0f;
    // Wholly behind the arc: the player's position beyond the arc's
    // distance from his basket.
    if (AI_GetDistanceToTeamBasket(player) <= CourtGeometry_Get()->ThreePointDistance) return 1.0f;
    const float range_rating = ShotSupport_GetRangeRating(player, AI_GetDistanceToTeamBasket(player));
    const float x = RangeMap_Evaluate(RANGE_MAP{0.4f, 0.2f, 0.99f, 0.5f}, range_rating);
    const float a = RangeMap2_Evaluate(RANGE_MAP2{2.0f, 0.0f, 2.5f, 0.5f, 3.0f, 1.0f}, drive_time);
    return a * x + (1.0f - a);
}

void MVS_SHOT_MODIFIERS::UpdateDriveClock(float dt) {
    const MVS_ACTOR_DATA* data = player ? player->motion_data : nullptr;
    const bool driving = data && data->speed_class > kModifiersDriveSpeedClass && AI_ActorHasBall(player) &&
                         ModifiersInFrontCourt(player);
    if (driving) {
        drive_time = std::fmin(drive_time + dt, kModifiersMaxDriveTime);
        idle_drive_time = 0.0f;
        return;
    }
    idle_drive_time += dt;
    if (idle_drive_time > kModifiersDriveIdleDelay) drive_time = std::fmax(drive_time - dt, 0.0f);
}

void MVS_SHOT_MODIFIERS::NoteContestedShot() {
    const float rating = player ? AI_GetPlayerAttribute(player, 34) : 0.0f;
    contest_wear *= RangeMap_Evaluate(RANGE_MAP{0.3f, 0.92f, 0.9f, 0.95f}, rating);
}

float MVS_SHOT_MODIFIERS::ApplyModifiers(float p, int32_t shot_type, int32_t no_drive) {
    if (!player) return p;
    if (!ModifiersInTraining() && p < kModifiersStrongProbability) {
        const float wear = shot_type == 2 ? contest_wear : 1.0f;
        p = ApplyShotLoad(p) * p * wear * consistency * opposing_defense_factor * team_offense_factor;
    }
    if (shot_type == 3 && no_drive == 0) p *= ApplyDriveFatigue();
    return p;
}

void Mvs_ApplyTeamRatingFactors() {
    for (int32_t side = 0; side < 2; ++side) {
        AI_TEAM* team = AI_GetTeam(side);
        AI_TEAM* other = AI_GetTeam(1 - side);
        if (!team) continue;
        const float own_a =
            team->roster_team ? static_cast<float>(Team_GetKeyARatingPercent(team->roster_team, 0)) : 75.0f;
        const float other_b = other && other->roster_team
                                  ? static_cast<float>(Team_GetKeyBRatingPercent(other->roster_team, 0))
                                  : 75.0f;
        for (int32_t group = 0; group < 4; ++group) {
            for (AI_PLAYER* player = team->player_lists[group]; player; player = player->next_teammate) {
                MVS_SHOT_MODIFIERS* modifiers = Mvs_GetShotModifiers(player);
                if (!modifiers) continue;
                modifiers->team_offense_factor = ShotModifiers_TeamFactor(own_a, 0.95f, 1.05f);
                modifiers->opposing_defense_factor = ShotModifiers_TeamFactor(other_b, 1.05f, 0.95f);
                if (GameMode_GetModeKind() == kModifiersCareerModeKind && GameMode_IsCareerPlayer(player->roster_record))
                    modifiers->team_offense_factor = 1.05f;
            }
        }
    }
}

MVS_SHOT_MODIFIERS* Mvs_GetShotModifiers(AI_ACTOR* actor) {
    MVS_QBL_ACTOR_DATA* data = actor ? Mvs_GetQblData(actor) : nullptr;
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    AI_PLAYER* player = qbl ? qbl->AsPlayer() : nullptr;
    if (!data || !player) return nullptr;
    if (!data->shot_modifiers) data->shot_modifiers = new (std::nothrow) MVS_SHOT_MODIFIERS(player);
    return data->shot_modifiers;
}
