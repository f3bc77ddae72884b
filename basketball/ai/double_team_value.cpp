// How much a ball handler is worth doubling, the user who steers his
// defender onto the ball handler, the hand-over of a double team between
// two defenders, the clean-up of stale double teams and the trap zones.
#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/bhv_doubleteam.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/double_team.h"
#include "basketball/ai/double_team_services.h"
#include "basketball/ai/double_team_value.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/guard_adjust.h"
#include "basketball/ai/hur_shooting.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/mvs_motion_record.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/rangemap.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/presentation/gamestats.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/stat/statids.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

constexpr float kValueFarLimit = 914.4f;
constexpr float kValueCloseLimit = 548.64f;
constexpr float kValueWeakShooterReach = 457.2f;
constexpr float kValuePinnedSide = 243.84f;
constexpr float kValuePinnedEndInPaint = 548.64f;
constexpr float kValuePinnedEnd = 243.84f;
constexpr float kValuePinnedTrappedShift = 91.44f;
constexpr float kValuePaintMargin = 152.4f;
constexpr int32_t kValueMinimumAttempts = 8;
constexpr int32_t kValueLiveState = 10;
constexpr int32_t kValuePostUpType = 34;
constexpr float kTrapZoneGrowth = 152.4f;
constexpr float kUserDoublerCooldown = 3.0f;
constexpr float kUserDoublerReach = 1219.2f;
constexpr float kUserDoublerOwnDefenderReach = 365.76f;
constexpr float kUserDoublerPastMidcourt = 152.4f;
constexpr float kUserDoublerManDistance = 304.8f;
constexpr float kUserDoublerHandlerDistance = 243.84f;
constexpr float kUserDoublerStickDeflection = 0.399f;
constexpr float kReleaseDistance = 365.76f;
constexpr float kReleaseMovingSpeed = 60.96f;
constexpr int32_t kReleaseHeadingTolerance = 18204;
constexpr int32_t kReleaseMoveLevel = 4;
constexpr float kHelpTooFarMargin = 121.92f;

constexpr RANGE_MAP2 kValueShootingCurveA{0.3f, -0.2f, 0.7f, 0.0f, 0.82f, 0.15f};
constexpr RANGE_MAP2 kValueShootingCurveB{0.5f, -0.2f, 0.7f, 0.0f, 0.8f, 0.15f};
constexpr RANGE_MAP2 kValueScoringShareCurve{0.0f, -1.0f, 0.35f, 0.0f, 0.7f, 1.0f};
constexpr RANGE_MAP2 kValueDistanceShareCurve{0.0f, 0.0f, 1.5f, 0.3f, 4.0f, 1.0f};

struct TRAP_ZONE {
    float x_from, x_to, z_from, z_to;
};
constexpr TRAP_ZONE kTrapZones[5] = {
    {0.0f, 304.8f, 822.96f, 1432.56f},     {396.24f, 762.0f, 0.0f, 1432.56f},
    {0.0f, 762.0f, 0.0f, 365.76f},         {396.24f, 762.0f, -365.76f, 0.0f},
    {396.24f, 762.0f, -1432.56f, -365.76f},
};

float ValueFloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) { return std::hypot(a.x - b.x, a.z - b.z); }

AI_PLAYER* ValuePlayer(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    return qbl ? qbl->AsPlayer() : nullptr;
}

bool ValueIsOnCourt(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    return qbl != nullptr && qbl->kind == AI_KIND_COURT_PLAYER;
}

float ValueAttackDirection() { return AI_GetOffenseDirection() < 0 ? -1.0f : 1.0f; }

uint32_t ValueHeading(const KZVECTOR4& from, const KZVECTOR4& to) { return AI_HeadingOf(to.x - from.x, to.z - from.z); }

bool ValueIsPinned(AI_ACTOR* handler, bool trapped) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    if (court == nullptr) return false;
    const float shift = trapped ? kValuePinnedTrappedShift : 0.0f;
    if (std::fabs(handler->position.x) > court->HalfWidth - kValuePinnedSide - shift) return true;
    const bool in_paint = Court_IsPointInOffensePaint(handler->position, kValuePaintMargin);
    const float end = in_paint ? kValuePinnedEndInPaint : kValuePinnedEnd;
    return handler->position.z * ValueAttackDirection() > court->HalfLength - end - shift;
}

float ValueRemainingGameTime() {
    const int period = GameClock_GetPeriod();
    const float left = GameClock_GetPeriodTimeLeft();
    return period < 4 ? left + static_cast<float>(4 - period) * GameClock_GetPeriodLength() : left;
}

bool TrapHolds(AI_ACTOR* trapper) {
    AI_QBL_ACTOR* qbl = trapper ? trapper->AsQblActor() : nullptr;
    return qbl != nullptr && (Bhv_IsUserDriven(qbl) || Bhv_HasDoubleTeam(qbl, 0));
}

void TrapEndSecond() {
    TRAP_STATE* trap = Trap_GetState();
    if (AI_QBL_ACTOR* second = trap->second ? trap->second->AsQblActor() : nullptr) Bhv_StopDoubleTeam(second, 0);
    trap->second = nullptr;
}

// The first zone up to the last one that holds (x, z), -1 when none.
int32_t TrapFindZone(int32_t last_zone, float x, float z) {
    for (int32_t zone = 0; zone <= last_zone; ++zone)
        if (Trap_IsInZone(zone, x, z, 0.0f)) return zone;
    return -1;
}

AI_ACTOR* TrapNearestDefender(AI_TEAM* team, const KZVECTOR4& position, const AI_ACTOR* skip) {
    AI_ACTOR* best = nullptr;
    float best_distance = 0.0f;
    for (AI_PLAYER* player = team ? team->player_lists[0] : nullptr; player; player = player->next_teammate) {
        if (player == skip) continue;
        const float distance = ValueFloorDistance(player->position, position);
        if (best == nullptr || distance < best_distance) {
            best = player;
            best_distance = distance;
        }
    }
    return best;
}

bool UserDoublerQualifies(AI_PLAYER* defender, AI_ACTOR* man, AI_ACTOR* handler) {
    const KZVECTOR4 to_man{man->position.x - defender->position.x, 0, man->position.z - defender->position.z, 0};
    if (defender->velocity.x * to_man.x + defender->velocity.z * to_man.z > 0.0f) return false;
    const float direction = ValueAttackDirection();
    const bool toward_basket = (defender->velocity.z * direction) > 0.0f;
    if (toward_basket && defender->position.z * direction <= kUserDoublerPastMidcourt) return false;
    const float man_distance = ValueFloorDistance(defender->position, man->position);
    if (man_distance < kUserDoublerManDistance) return false;
    const CON_CONTROLLER* controller = defender->controller;
    const uint32_t stick = controller ? controller->input.stickDirection & 0xFFFFu : 0u;
    const float deflection = controller ? controller->input.stickSpeed : 0.0f;
    const int32_t off_man = std::abs(AI_AngleDifference(stick, ValueHeading(defender->position, man->position)));
    const int32_t off_handler = std::abs(AI_AngleDifference(stick, ValueHeading(defender->position, handler->position)));
    // A stick at rest points nowhere; pushed, it must not aim at his man.
    if (deflection > 0.0f && off_man < 8192) return false;
    const float handler_distance = ValueFloorDistance(defender->position, handler->position);
    if (handler_distance > kUserDoublerHandlerDistance) return false;
    if (handler_distance * handler_distance > 0.16f * man_distance * man_distance) return false;
    const MVS_MOTION_RECORD* motion = Mvs_GetMotionRecord(defender);
    const float motion_speed = motion ? motion->currentSpeed : 0.0f;
    if (deflection >= kUserDoublerStickDeflection && motion_speed <= 0.0f && off_handler >= off_man) return false;
    return true;
}

}  // namespace

float DoubleTeam_ComputeValue(const DOUBLE_TEAM_VALUE_INPUTS& in) {
    const bool early = in.teamPoints < 20.0f && in.playerPoints < 8.0f;
    if (early) return -1.0f;
    const float share = in.playerPoints > 0.0f && in.teamPoints > 0.0f ? in.playerPoints / in.teamPoints : 0.0f;
    static constexpr float kRhythmBonus[5] = {-0.15f, -0.1f, 0.0f, 0.1f, 0.15f};
    const float rhythm = kRhythmBonus[std::clamp(in.rhythmLevel, 0, 4)];
    const float late = std::clamp(1.2f - 0.2f * (in.remainingTime - 60.0f) / 120.0f, 1.0f, 1.2f);
    float m = RangeMap2_Evaluate(kValueShootingCurveA, std::max(in.shootingSkill, in.rating12));
    if (!in.ballFar)
        m = std::max(m, RangeMap2_Evaluate(kValueShootingCurveB, std::max(in.shootingSkill, in.rating6)));
    const float matchup = in.helperHasMan ? std::clamp(in.rating136 - in.helperManRating136, -0.1f, 0.0f) : 0.0f;
    float scoring = 0.0f;
    // A team that has made nothing gives no share (never a division by 0).
    if (in.attempts >= kValueMinimumAttempts && in.teamMade > 0.0f)
        scoring = RangeMap2_Evaluate(kValueScoringShareCurve, in.made / in.teamMade);
    const float base = (m + std::max(share, scoring) + rhythm) * late + matchup;
    return RangeMap2_Evaluate(kValueDistanceShareCurve, base) + (in.pinned ? 0.2f : 0.0f);
}

bool DoubleTeam_GatherValueInputs(AI_TEAM* team, AI_ACTOR* ball_handler, AI_ACTOR* helper,
                                  DOUBLE_TEAM_VALUE_INPUTS* out) {
    AI_PLAYER* handler = ValuePlayer(ball_handler);
    if (team == nullptr || handler == nullptr || out == nullptr) return false;
    if (AI_IsAnyActorUserDriven(team)) return false;
    const float distance = AI_GetDistanceToOffenseBasket(handler->position);
    if (distance > kValueFarLimit || (DoubleTeam_IsCloseRangeOff(team) && distance < kValueCloseLimit)) return false;
    DOUBLE_TEAM_VALUE_INPUTS& in = *out;
    in = DOUBLE_TEAM_VALUE_INPUTS{};
    in.shootingSkill = Hur_GetShootingSkillForDistance(distance, handler, true, 0.0f);
    if (in.shootingSkill < 0.5f && distance > kValueWeakShooterReach) {
        const bool locked_user = Bhv_IsUserDriven(handler) && handler->controller &&
                                 GameMode_GetUserSlotPosition(handler->controller->slot) != 0;
        if (!locked_user) return false;
    }
    const TEAMDATA* offense = handler->team ? handler->team->roster_team : nullptr;
    in.teamPoints = GameStats_GetTeamSpanStat(offense, STAT_POINTS, STAT_SPAN_GAME);
    in.playerPoints = GameStats_GetPlayerSpanStat(handler, STAT_POINTS, STAT_SPAN_GAME);
    in.rhythmLevel = handler->rhythm_levels[0];
    in.remainingTime = ValueRemainingGameTime();
    in.rating12 = AI_GetPlayerAttribute(handler, 12);
    in.rating6 = AI_GetPlayerAttribute(handler, 6);
    in.ballFar = DoubleTeam_GetRecord()->ballFar != 0;
    in.rating136 = AI_GetPlayerAttribute(handler, 136);
    AI_PLAYER* helper_man = ValuePlayer(helper ? AI_GetMatchupOpponent(helper) : nullptr);
    in.helperHasMan = helper_man != nullptr;
    in.helperManRating136 = helper_man ? AI_GetPlayerAttribute(helper_man, 136) : 0.0f;
    in.attempts = static_cast<int32_t>(GameStats_GetPlayerSpanStat(handler, STAT_FIELD_GOALS_ATTEMPTED, STAT_SPAN_GAME) +
                                       GameStats_GetPlayerSpanStat(handler, STAT_FREE_THROWS_ATTEMPTED, STAT_SPAN_GAME));
    in.made = GameStats_GetPlayerSpanStat(handler, STAT_FIELD_GOALS_MADE, STAT_SPAN_GAME);
    in.teamMade = GameStats_GetTeamSpanStat(offense, STAT_FIELD_GOALS_MADE, STAT_SPAN_GAME);
    in.pinned = ValueIsPinned(handler, DoubleTeam_GetRecord()->trapped == handler);
    return true;
}

float DoubleTeam_GetValue(AI_TEAM* team, AI_ACTOR* ball_handler, AI_ACTOR* helper) {
    DOUBLE_TEAM_VALUE_INPUTS in{};
    if (!DoubleTeam_GatherValueInputs(team, ball_handler, helper, &in)) return -1.0f;
    return DoubleTeam_ComputeValue(in);
}

AI_ACTOR* DoubleTeam_FindUserDoubler(AI_ACTOR* ball_handler, AI_TEAM* team) {
    DOUBLE_TEAM_RECORD* record = DoubleTeam_GetRecord();
    const float now = Bhv_GetGameTime();
    if (AiTeam_GetTeamAiState(team) == 20) {
        record->userDoublerCooldown = now + kUserDoublerCooldown;
        return nullptr;
    }
    if (ball_handler == nullptr || team == nullptr || now < record->userDoublerCooldown) return nullptr;
    if (AI_GetDistanceToOffenseBasket(ball_handler->position) > kUserDoublerReach) return nullptr;
    AI_ACTOR* own = AI_GetPlayerMatchedAgainst(ball_handler);
    if (own == nullptr || ValueFloorDistance(own->position, ball_handler->position) > kUserDoublerOwnDefenderReach)
        return nullptr;
    record->userDoublerCooldown = 0.0f;
    for (AI_PLAYER* defender = team->player_lists[0]; defender; defender = defender->next_teammate) {
        if (!Bhv_IsUserDriven(defender)) continue;
        AI_ACTOR* man = AI_GetMatchupOpponent(defender);
        if (man == nullptr || man == ball_handler) continue;
        if (UserDoublerQualifies(defender, man, ball_handler)) return defender;
    }
    return nullptr;
}

void DoubleTeam_HandOver(AI_ACTOR* first_defender, AI_ACTOR* first_attacker, AI_ACTOR* second_defender,
                         AI_ACTOR* second_attacker) {
    if (!first_defender || !first_attacker || !second_defender || !second_attacker) return;
    DOUBLE_TEAM_RECORD* record = DoubleTeam_GetRecord();
    auto is_trapping = [record](AI_ACTOR* defender) {
        AI_QBL_ACTOR* qbl = defender->AsQblActor();
        return (defender == record->trapperA || defender == record->trapperB) && qbl &&
               Bhv_GetTopAs<BHV_DOUBLETEAM>(qbl) != nullptr;
    };
    const bool first_traps = is_trapping(first_defender);
    const bool second_traps = is_trapping(second_defender);
    const bool on_court = ValueIsOnCourt(first_attacker) || ValueIsOnCourt(second_attacker);
    AI_ACTOR* other_attacker = first_traps ? second_attacker : first_attacker;
    if (first_traps != second_traps && on_court && ValueIsOnCourt(other_attacker)) {
        AI_ACTOR* current = first_traps ? first_defender : second_defender;
        AI_ACTOR* incoming = first_traps ? second_defender : first_defender;
        AI_ACTOR** field = record->trapperA == current ? &record->trapperA : &record->trapperB;
        AI_ACTOR* partner = field == &record->trapperA ? record->trapperB : record->trapperA;
        AI_QBL_ACTOR* partner_actor = partner ? partner->AsQblActor() : nullptr;
        if (partner_actor && Bhv_GetTopAs<BHV_DOUBLETEAM>(partner_actor) != nullptr) {
            Bhv_StopDoubleTeam(current->AsQblActor(), 0);
            AI_QBL_ACTOR* target = other_attacker->AsQblActor();
            if (incoming->AsQblActor() && target) Bhv_PushDoubleTeam(incoming->AsQblActor(), target, 0);
            *field = incoming;
        }
    }
    Matchup_HandOver(first_defender, second_defender);
}

void DoubleTeam_ReleaseStale(AI_TEAM* team, AI_ACTOR* ball_handler) {
    const DOUBLE_TEAM_RECORD* record = DoubleTeam_GetRecord();
    for (AI_PLAYER* player = team ? team->player_lists[0] : nullptr; player; player = player->next_teammate) {
        const bool trapper = player == record->trapperA || player == record->trapperB;
        if (!trapper) {
            if (Bhv_HasDoubleTeam(player, 0)) Bhv_StopDoubleTeam(player, 0);
            continue;
        }
        if (ball_handler == nullptr || Bhv_GetTopAs<BHV_DOUBLETEAM>(player) == nullptr || !Bhv_IsUserDriven(player))
            continue;
        if (ValueFloorDistance(player->position, ball_handler->position) <= kReleaseDistance) continue;
        const MVS_MOTION_RECORD* motion = Mvs_GetMotionRecord(player);
        const float speed = std::hypot(player->velocity.x, player->velocity.z);
        const uint32_t moving = ValueHeading(KZVECTOR4{0, 0, 0, 1}, player->velocity);
        const int32_t off = std::abs(AI_AngleDifference(moving, ValueHeading(player->position, ball_handler->position)));
        const bool chasing = motion && Mvs_GetMoveLevel(player) >= kReleaseMoveLevel &&
                             speed >= kReleaseMovingSpeed && off <= kReleaseHeadingTolerance;
        if (!chasing) Bhv_StopDoubleTeam(player, 0);
    }
}

bool DoubleTeam_IsHelpTooFar(AI_ACTOR* first_defender, AI_ACTOR* second_defender, AI_ACTOR* attacker) {
    if (!first_defender || !second_defender || !attacker) return false;
    const float first = Def_GetRaceMargin(first_defender, attacker, 0.2f, 0.5f);
    const float second = Def_GetRaceMargin(second_defender, attacker, 0.2f, 0.5f);
    return std::min(first, second) > kHelpTooFarMargin;
}

// ---- traps

bool Trap_IsInZone(int32_t zone, float x, float z, float margin) {
    if (zone < 0 || zone > 4) return false;
    const TRAP_ZONE& box = kTrapZones[zone];
    return x > box.x_from - margin && x < box.x_to + margin && z > box.z_from - margin && z < box.z_to + margin;
}

int32_t Trap_GetLastZone(int32_t setting) {
    static constexpr int32_t kLastZone[5] = {1, 2, 3, 4, 4};
    return kLastZone[std::clamp(setting, 0, 4)];
}

void Trap_Update(AI_TEAM* team) {
    // Traps live only in live play.
    if (GameType_GetGameState() != kValueLiveState) {
        Trap_End();
        return;
    }
    AI_PLAYER* handler = AI_GetGameBallHoldingPlayer();
    if (handler == nullptr) return;
    TRAP_STATE* trap = Trap_GetState();
    trap->setting = Coach_GetTrapSetting(team);
    const int32_t last_zone = Trap_GetLastZone(trap->setting);
    const float x = handler->position.x;
    const float z = handler->position.z * ValueAttackDirection();
    if (!trap->active) {
        // The plain side is tested before the mirrored one, zone by zone.
        for (int32_t n = 0; n <= last_zone; ++n) {
            if (Trap_IsInZone(n, x, z, 0.0f)) {
                Trap_Start(team, handler, handler->position, n, 0);
                return;
            }
            if (Trap_IsInZone(n, -x, z, 0.0f)) {
                Trap_Start(team, handler, handler->position, n, 1);
                return;
            }
        }
        return;
    }
    const float stored_x = trap->mirrored ? -x : x;
    if (Trap_IsInZone(trap->zone, stored_x, z, kTrapZoneGrowth)) {
        if (!TrapHolds(trap->first) || !TrapHolds(trap->second)) Trap_End();
        return;
    }
    const int32_t zone = TrapFindZone(last_zone, stored_x, z);
    if (zone >= 0) {
        trap->zone = zone;
        return;
    }
    TrapEndSecond();
    trap->active = 0;
}

void Trap_Start(AI_TEAM* team, AI_ACTOR* ball_handler, const KZVECTOR4& position, int32_t zone, int32_t mirrored) {
    TRAP_STATE* trap = Trap_GetState();
    if (GameType_GetGameState() != kValueLiveState || trap->active || ball_handler == nullptr) return;
    if (zone == 0 && Guard_GetStateType(ball_handler) != kValuePostUpType) return;
    AI_ACTOR* first = AI_GetPlayerMatchedAgainst(ball_handler);
    if (first == nullptr) first = TrapNearestDefender(team, position, nullptr);
    AI_ACTOR* second = AI_ChooseSecondDefender(ball_handler, first);
    if (second == nullptr) second = TrapNearestDefender(team, position, first);
    AI_QBL_ACTOR* target = ball_handler->AsQblActor();
    if (first == nullptr || second == nullptr || target == nullptr) return;
    Bhv_PushDoubleTeam(second->AsQblActor(), target, 0);
    Bhv_PushDoubleTeam(first->AsQblActor(), target, 0);
    trap->zone = zone;
    trap->mirrored = mirrored;
    trap->first = first;
    trap->second = second;
    trap->active = 1;
}

void Trap_End() {
    TRAP_STATE* trap = Trap_GetState();
    if (!trap->active) return;
    TrapEndSecond();
    trap->active = 0;
}

void DoubleTeam_EndTrapState() { Trap_End(); }
