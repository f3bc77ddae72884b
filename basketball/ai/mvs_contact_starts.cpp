#include "basketball/ai/mvs_contact_starts.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/anm_resources.h"
#include "basketball/ai/anm_skeleton.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/contact_history.h"
#include "basketball/ai/contact_start_services.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/mvs_catch_states.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/specialevents/courtgeometry.h"
#include "basketball/ai/evt_game_fouls.h"
#include "basketball/ai/free_throw_services.h"
#include "basketball/ai/multi_anim_util.h"
#include "basketball/ai/mvs_collision_state.h"
#include "basketball/ai/mvs_contact_services.h"
#include "basketball/ai/mvs_motion_data.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_scoring_counter.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/ai/physics_math.h"
#include "basketball/ai/rebound_services.h"
#include "basketball/ai/referee_services.h"
#include "basketball/ai/sequence_services.h"
#include "basketball/ai/world_start.h"
#include "common/ai/ai_clock.h"
#include "common/ai/anm_animation.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

// --- slow-down ---------------------------------------------------------------

// Movement gear 1 stands; from 4 on the player runs.
constexpr int32_t kContactStartStandingGear = 1;
constexpr float kContactStartSlowSpeed = 30.48f;
// A moving player stops only when he travels within 55 degrees of his facing.
constexpr int32_t kContactStartStopHeadingLimit = 10012;
constexpr float kContactStartSampleStep = 0.05f;
constexpr float kContactStartSampleWindow = 0.2f;
constexpr int32_t kContactStartEffortKind = 11;
constexpr int32_t kContactStartEffortExtra = 5;

// --- off-ball charge ----------------------------------------------------------

constexpr uint32_t kOffballChargeNames[10] = {0xff43409du, 0xc6a424cdu, 0x29b83faau, 0x96193eafu, 0x5c1758bcu,
                                              0x59570a2cu, 0x56ec5ec0u, 0x33be9318u, 0x27ce4564u, 0x73b0523bu};
constexpr float kOffballChargeLaneMargin = 60.96f;
constexpr int32_t kOffballChargeFacingLimit = 5460;
constexpr int32_t kOffballChargeToDefenderLimit = 10923;

float ContactStartUnitDraw() { return KZRandom_ToUnitFloat(KZRandom_Next(AI_GetRandom())); }

int32_t ContactStartGear(AI_ACTOR* actor) { return actor && actor->motion_data ? actor->motion_data->speed_class : 0; }

bool ContactStartIsBusy(AI_ACTOR* actor) {
    return !actor->motion_data || (actor->motion_data->flags & MVS_FLAG_REQUEST_LOCK) != 0;
}

void ContactStartSetBusy(AI_ACTOR* actor) {
    if (actor->motion_data) actor->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;
}

// Average root speed of the clip over the 0.2 s after a start time, scaled
// by the actor's skeleton.
float ContactStartRootSpeed(const ANM_ANIMATION* animation, float start, float scale) {
    ANM_ROOT_MOTION motion{};
    Anm_GetRootMotionDeltaLooped(&motion, animation, start, start + kContactStartSampleWindow);
    const float dx = motion.displacement.x, dz = motion.displacement.z;
    return std::sqrt(dx * dx + dz * dz) * scale / kContactStartSampleWindow;
}

// The player's ground velocity along his body heading.
float ContactStartSpeedAlongBody(AI_ACTOR* actor) {
    const uint32_t facing = Mvs_GetActorDirection(actor);
    const float angle = static_cast<float>(facing & 0xffffu) * (6.28318531f / 65536.0f);
    return actor->velocity.x * std::sin(angle) + actor->velocity.z * std::cos(angle);
}

bool ContactStartRoll(float chance) { return ContactStartUnitDraw() < chance; }

bool ContactRulingFoulRoll(int32_t kind, float chance, void*) { return (void)kind, ContactStartRoll(chance); }
float ContactRulingDraw(void*) { return ContactStartUnitDraw(); }

bool ContactStartIsInOffenseLane(const AI_ACTOR* actor, float margin) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float depth = static_cast<float>(AI_GetOffenseDirection()) * actor->position.z;
    return std::fabs(actor->position.x) < court->LaneHalfWidth + margin && depth > court->FreeThrowLineZ - margin &&
           depth <= court->HalfLength + margin;
}

MVS_2P_OFFBALL_CHARGE_STATE* ContactStartOffballState(AI_ACTOR* actor) {
    MVS_STATE* state = actor ? Mvs_GetCurrentState(actor) : nullptr;
    return state && state->IsKindOf(MVS_2P_OFFBALL_CHARGE_STATE::ClassId) ? static_cast<MVS_2P_OFFBALL_CHARGE_STATE*>(state)
                                                                         : nullptr;
}

}  // namespace

// --- slow-down -----------------------------------------------------------------

int32_t SlowDown_Start(AI_QBL_ACTOR* actor, int32_t turn, const KZVECTOR4& point) {
    if (!actor || ContactStartIsBusy(actor)) return 0;
    const int32_t gear = ContactStartGear(actor);
    const uint32_t facing = Mvs_GetActorDirection(actor);
    if (gear != kContactStartStandingGear && actor->speed > kContactStartSlowSpeed) {
        const uint32_t travel = AI_HeadingOf(actor->velocity.x, actor->velocity.z);
        if (std::abs(AI_AngleDifference(travel, facing)) > kContactStartStopHeadingLimit) return 0;
    }
    const uint32_t to_point = AI_HeadingOf(point.x - actor->position.x, point.z - actor->position.z);
    const int32_t side = AI_AngleDifference(facing, to_point) <= 0 ? 1 : 0;
    const bool has_ball = AI_ActorHasBall(actor) != 0;
    const bool dribble_flag2 = (actor->motion_data->state_flags & 0x2u) != 0;
    SLOWDOWN_CANDIDATE candidates[SLOWDOWN_MAX_CANDIDATES];
    const int32_t count = SlowDown_FindCandidates(gear, turn, side, has_ball, dribble_flag2, candidates);
    // Each resolvable candidate replaces the choice with chance 1 / count so far.
    const ANM_ANIMATION* chosen = nullptr;
    int32_t seen = 0;
    for (int32_t i = 0; i < count; ++i) {
        const ANM_ANIMATION* animation = Anm_ResolveAnimationRef(candidates[i].animation);
        if (!animation) continue;
        ++seen;
        if (ContactStartUnitDraw() * static_cast<float>(seen) < 1.0f) chosen = animation;
    }
    if (!chosen) return 0;

    auto* state = AI_New<MVS_SLOW_DOWN_STATE>(actor);
    if (!state) return 0;
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(state), 0);
    ContactStartSetBusy(actor);
    const bool running = gear >= 4;
    const float r = ContactStartUnitDraw();
    float start = 0.0f;
    float rate = 1.0f;
    if (running) {
        const float scale = actor->animator ? Anm_GetSkeletonScaleFactor(actor->animator, chosen) : 1.0f;
        const float speed = ContactStartSpeedAlongBody(actor);
        float root_speeds[7];
        for (int32_t i = 0; i < 7; ++i)
            root_speeds[i] = ContactStartRootSpeed(chosen, kContactStartSampleStep * static_cast<float>(i), scale);
        const int32_t index = SlowDown_ChooseStartIndex(speed, root_speeds);
        start = kContactStartSampleStep * static_cast<float>(index);
        rate = SlowDown_GetRunningRate(speed, root_speeds[index]);
        state->length_limit = std::min(chosen->duration, 1.0f);
    } else {
        rate = 0.9f + 0.2f * r;
        start = has_ball ? 0.0f : 0.15f * r;
        state->length_limit = 0.0f;
    }
    state->animation = chosen;
    state->rate = rate;
    state->running = running ? 1 : 0;
    state->has_ball = has_ball ? 1 : 0;
    // The rate eases back to 1 over the length limit.
    state->start_rate = rate;
    state->duration = state->length_limit;
    AnimActor_BlendToAnimation(actor, chosen, start, rate, 0);
    if (turn != 0) Actor_RequestEffort(actor, kContactStartEffortKind, kContactStartEffortExtra);
    return 1;
}

// --- charge or block ---------------------------------------------------------------

const CHARGE_RULING_TUNING& Contact_GetChargeTuning() {
    static const CHARGE_RULING_TUNING tuning{};
    return tuning;
}

CHARGE_RULING_FACTS Contact_GatherChargeFacts(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* attacker, float strength,
                                              int32_t forced) {
    const CHARGE_RULING_TUNING& tuning = Contact_GetChargeTuning();
    CHARGE_RULING_FACTS facts;
    facts.forced = forced != 0;
    facts.strength = strength;
    facts.sector_contact = Col_PartsOverlap(defender, attacker, tuning.candidate_mask, tuning.sector_mask) != 0;
    facts.frames_in_contact = Contact_CountFramesWith(defender, attacker);
    facts.ruled_recently = Mvs_HasRecentContactMark(attacker, 0.1f);

    const float to_defender_x = defender->position.x - attacker->position.x;
    const float to_defender_z = defender->position.z - attacker->position.z;
    const uint32_t attacker_to_defender = AI_HeadingOf(to_defender_x, to_defender_z);
    const uint32_t attacker_travel = AI_HeadingOf(attacker->velocity.x, attacker->velocity.z);
    facts.approach_off_line = std::abs(AI_AngleDifference(attacker_travel, attacker_to_defender)) > tuning.approach_limit;

    // Set time: how long the defender has stood, less the reaction allowance.
    const int32_t defender_gear = ContactStartGear(defender);
    const float still = defender_gear <= kContactStartStandingGear && defender->motion_data
                            ? defender->motion_data->still_time
                            : 0.0f;
    facts.set_time = still - 0.03f;

    facts.attacker_has_ball = AI_ActorHasBall(attacker) != 0;
    facts.no_charge_on_holder_rule = GameRule_NoChargeOnHolder();
    facts.defender_collision_flag = defender->collision && (defender->collision->flags & 0x400u) != 0;
    facts.attacker_timed_contact = Mvs_HasRecentContactMark(attacker, 1.0f);
    const float defender_speed =
        std::sqrt(defender->velocity.x * defender->velocity.x + defender->velocity.z * defender->velocity.z);
    facts.defender_moving = defender_speed > 0.0f && defender_gear <= 4;
    if (facts.defender_moving) {
        const uint32_t slide = AI_HeadingOf(defender->velocity.x, defender->velocity.z);
        facts.defender_sliding_with_attacker =
            std::abs(AI_AngleDifference(slide, attacker_to_defender)) <= tuning.slide_limit;
    }
    facts.slide_minimum = tuning.slide_minimum;
    const MVS_STATE* attacker_state = Mvs_GetCurrentState(attacker);
    facts.attacker_just_caught = attacker_state && attacker_state->GetStateType() == MVS_STATE_TYPE_CATCH;
    facts.attacker_charge_flag = attacker->controller && (attacker->controller->input.inputFlags & CONTACT_CHARGE_COMMAND_FLAG) != 0;

    // The angle off the basket line: square in front of the attacker's path
    // counts fully, from the side not at all.
    const float degrees = static_cast<float>(AI_GetAngleOffBasketLine(defender->position, attacker->position)) *
                          (360.0f / 65536.0f);
    facts.angle_value = std::clamp(1.0f - degrees / 90.0f, 0.0f, 1.0f);
    facts.defender_in_set_stance = true;

    // 5. The no-foul result from the attacker's motion.
    const int32_t attacker_gear = ContactStartGear(attacker);
    const MVS_QBL_ACTOR_DATA* attacker_data = Mvs_GetQblData(attacker);
    const bool shooting = attacker_data && attacker_data->current_shot_kind != 0;
    if (attacker_gear < 3) {
        facts.no_foul_result = CONTACT_NO_FOUL;
        facts.no_foul_clears_charge = true;
    } else if (attacker_gear > 3 && !shooting) {
        facts.no_foul_result = CONTACT_NO_FOUL_HARD;
    } else if (!facts.attacker_has_ball && !shooting) {
        facts.no_foul_result = CONTACT_NO_FOUL;
        facts.no_foul_clears_charge = true;
    } else if (attacker->controller && attacker->controller->input.stickSpeed < 0.625f) {
        facts.no_foul_result = CONTACT_NO_FOUL;
        facts.no_foul_clears_charge = true;
    } else {
        facts.no_foul_result = CONTACT_NO_FOUL_HARD;
    }

    // 6.-7. The rating curves.
    const float draw = AI_GetActorAttribute(attacker, CONTACT_CHARGE_DRAW_ATTRIBUTE);
    facts.offensive_curve = tuning.offensive_base + tuning.offensive_per_rating * draw;
    int32_t touched = 0;
    AI_TEAM* team = defender->team;
    for (AI_PLAYER* player = team ? team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; player;
         player = player->next_teammate)
        if (Contact_CountFramesWith(attacker, player) >= tuning.contact_frames) ++touched;
    touched = std::min(touched, 5);
    const float blocking = AI_GetActorAttribute(defender, CONTACT_BLOCKING_ATTRIBUTE);
    facts.blocking_curve = (tuning.blocking_base + tuning.blocking_per_rating * blocking) * tuning.teammate_factor[touched];

    // 9. Closing speed along the line from the defender to the attacker.
    const float distance = std::sqrt(to_defender_x * to_defender_x + to_defender_z * to_defender_z);
    const float closing = distance > 0.0f ? -(attacker->velocity.x * -to_defender_x + attacker->velocity.z * -to_defender_z) / distance
                                          : 0.0f;
    facts.closing_curve =
        std::clamp((closing - tuning.closing_low) / (tuning.closing_high - tuning.closing_low), 0.0f, 1.0f);
    return facts;
}

int32_t Contact_RuleChargeOrBlock(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* attacker, float strength, int32_t forced) {
    if (!defender || !attacker) return CONTACT_NONE;
    const CHARGE_RULING_FACTS facts = Contact_GatherChargeFacts(defender, attacker, strength, forced);
    const int32_t result =
        Contact_RuleChargeOrBlockFacts(facts, CHARGE_RULING_ROLLS{ContactRulingFoulRoll, ContactRulingDraw, nullptr});
    // The defender counts as ruled against the attacker for a short while.
    if (result != CONTACT_NONE) Mvs_RecordContact(attacker, defender);
    return result;
}

// --- calls --------------------------------------------------------------------------

void Foul_CallOffensiveStopping(AI_QBL_ACTOR* fouled, AI_QBL_ACTOR* fouler) { EVT_ChargingFoul(fouled, fouler); }

void Foul_CallOffensiveOther(AI_QBL_ACTOR* fouler, AI_QBL_ACTOR* fouled) { EVT_DefensiveOffballFoul(fouler, fouled); }

void Contact_CallCharge(AI_QBL_ACTOR* fouled, AI_QBL_ACTOR* fouler) {
    const AI_BALL* ball = AI_GetGameBall();
    const int32_t ball_state = ball ? ball->state : AIBALL_STATE_AT_REST;
    const bool designated_shooter = ball && ball->shooter == fouler;
    if (Charge_IsStoppingForm(ball_state, designated_shooter)) {
        Foul_CallOffensiveStopping(fouled, fouler);
        Ability_NoteChargeDrawn(fouled);
    } else {
        Foul_CallOffensiveOther(fouler, fouled);
    }
}

// --- flop ------------------------------------------------------------------------------

int32_t Flop_TryStart(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* attacker, int32_t forced, int32_t call) {
    if (!defender || !attacker) return 0;
    const MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(defender);
    const float total = data && (data->qbl_flags & MVS_QBL_CONTACT_TOTAL_KEPT) ? data->contact_total : 0.0f;
    const MVS_QBL_ACTOR_DATA* attacker_data = Mvs_GetQblData(attacker);
    const bool attacker_shooting = attacker_data && attacker_data->current_shot_kind != 0;
    const bool hard = Flop_IsHardContact(total, !Bhv_IsUserDriven(defender), ContactStartGear(attacker), attacker_shooting);
    const bool opponent = defender->team != attacker->team;
    const int32_t kind = Flop_ChooseKind(forced != 0, hard, opponent);
    if (!Mvs_StartFlopOrStumble(defender, kind)) return 0;

    if (call && AI_ActorHasBall(attacker) && AI_IsActorOnDefense(defender)) {
        MVS_STATE* state = Mvs_GetCurrentState(defender);
        const bool in_collision = state && state->IsKindOf(MVS_COLLISION_STATE::ClassId);
        if (in_collision && Contact_RuleChargeOrBlock(defender, attacker, -1.0f, 0) == CONTACT_OFFENSIVE_FOUL)
            Contact_CallCharge(defender, attacker);
    }
    return 1;
}

// --- off-ball charge ----------------------------------------------------------------

uint32_t OffballCharge_GetAnimationName(int32_t entry) { return entry >= 0 && entry < 10 ? kOffballChargeNames[entry] : 0u; }

int32_t OffballCharge_ChooseAnimation(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* attacker, int32_t* out_entry) {
    if (!defender || !attacker) return 0;
    float distances[10];
    int32_t facings[10];
    int32_t index_of[10];
    int32_t count = 0;
    const uint32_t attacker_heading = Mvs_GetActorDirection(attacker);
    const uint32_t defender_heading = Mvs_GetActorDirection(defender);
    for (int32_t i = 0; i < 10; ++i) {
        ANM_MULTI_ANIMATION* multi = MultiAnimUtil_FindAnimationByName(kOffballChargeNames[i]);
        if (!multi || multi->participant_count < 2) continue;
        const ANM_MULTI_PARTICIPANT& second = multi->Participants()[1];
        // Both skeletons at their mean scale; without animators the clip's own.
        const float scale = 0.5f * (defender->stride_scale + attacker->stride_scale);
        const KZVECTOR4 offset = Anm_TurnXZ(Vec(second.x * scale, 0.0f, second.z * scale), static_cast<int32_t>(attacker_heading));
        const float dx = attacker->position.x + offset.x - defender->position.x;
        const float dz = attacker->position.z + offset.z - defender->position.z;
        const uint32_t spot_facing = (attacker_heading + second.direction) & 0xffffu;
        distances[count] = std::sqrt(dx * dx + dz * dz);
        facings[count] = std::abs(AI_AngleDifference(spot_facing, defender_heading));
        index_of[count] = i;
        ++count;
    }
    const int32_t chosen = OffballCharge_ChooseEntry(distances, facings, count);
    if (chosen < 0) return 0;
    if (out_entry) *out_entry = index_of[chosen];
    return 1;
}

int32_t OffballCharge_Start(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* attacker, int32_t kind) {
    if (!defender || !attacker || kind == 1 || AI_ActorHasBall(attacker)) return 0;
    if (!attacker->controller || (attacker->controller->input.inputFlags & CON_COMMAND_SPRINT) == 0) return 0;
    const MVS_QBL_ACTOR_DATA* attacker_data = Mvs_GetQblData(attacker);
    if (attacker_data && attacker_data->current_shot_kind != 0) return 0;
    if (!ContactStartIsInOffenseLane(attacker, kOffballChargeLaneMargin) ||
        !ContactStartIsInOffenseLane(defender, kOffballChargeLaneMargin))
        return 0;
    const uint32_t attacker_facing = Mvs_GetActorDirection(attacker);
    const uint32_t attacker_body = static_cast<uint32_t>(attacker->heading) & 0xffffu;
    if (std::abs(AI_AngleDifference(attacker_facing, attacker_body)) > kOffballChargeFacingLimit) return 0;
    if (ContactStartIsBusy(attacker) || ContactStartIsBusy(defender)) return 0;

    int32_t entry = -1;
    if (!OffballCharge_ChooseAnimation(defender, attacker, &entry)) return 0;
    const uint32_t to_defender = AI_HeadingOf(defender->position.x - attacker->position.x,
                                              defender->position.z - attacker->position.z);
    if (std::abs(AI_AngleDifference(attacker_facing, to_defender)) >= kOffballChargeToDefenderLimit) return 0;

    auto* leader_state = AI_New<MVS_2P_OFFBALL_CHARGE_STATE>(attacker);
    auto* partner_state = AI_New<MVS_2P_OFFBALL_CHARGE_STATE>(defender);
    if (!leader_state || !partner_state) {
        if (leader_state) AI_REF_PTR<MVS_STATE> release(leader_state);
        if (partner_state) AI_REF_PTR<MVS_STATE> release(partner_state);
        return 0;
    }
    leader_state->partner = defender;
    leader_state->leader = 1;
    leader_state->result_kind = kind;
    leader_state->call_delay = OffballCharge_GetCallDelay(entry);
    leader_state->entry = entry;
    partner_state->partner = attacker;
    partner_state->entry = entry;
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(leader_state), 0);
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(partner_state), 0);
    ContactStartSetBusy(attacker);
    ContactStartSetBusy(defender);
    // The attacker leads and keeps his facing; the defender is placed by the
    // animation.
    MultiAnim_StartPairAnimation(attacker, defender, kOffballChargeNames[entry],
                                 static_cast<int32_t>(attacker_facing));
    return 1;
}

void MVS_2P_OFFBALL_CHARGE_STATE::Update() {
    if (!leader || called) return;
    const AI_CLOCK* clock = AI_GetGameClock();
    call_delay -= clock ? clock->last_step : 0.0f;
    if (call_delay > 0.0f) return;
    called = 1;
    Mvs_PlayContactReaction(owner, partner, result_kind, 0);
}

void MVS_2P_OFFBALL_CHARGE_STATE::End() {
    if (owner->motion_data) owner->motion_data->flags &= ~MVS_FLAG_REQUEST_LOCK;
    MVS_QBL_STATE::End();
}
