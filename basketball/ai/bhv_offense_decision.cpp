#include "basketball/ai/bhv_offense_decision.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_ball_handler.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_services.h"
#include "basketball/ai/bhv_shoot.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/bhv_utility.h"
#include "basketball/ai/coach_team_record.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/late_game.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/mvs_shot_queries.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/ai/world_queries.h"
#include "basketball/gametypes/gametype.h"
#include "common/ai/ai_calltrace.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr int32_t kDecisionLivePlay = 10;
// Team-AI play states the decision reads.
constexpr int32_t kDecisionPlayTransition = 1;
constexpr int32_t kDecisionPlayCalled = 3;
constexpr int32_t kDecisionPlaySetUp = 4;
constexpr int32_t kDecisionPlayAfterAction = 6;
// Training situations that do not allow free play keep the players to
// their script.
constexpr uint32_t kDecisionSituationFreePlay = 0x100;
constexpr uint32_t kDecisionSituationNoDecision = 0x100000;
constexpr uint32_t kDecisionSituationKeepPlay = 0x4000;
// The pass bias lives in behaviour memory word 6.
constexpr int32_t kDecisionPassBiasWord = 6;

struct DECISION_TEAM_RECORD {
    float last_action_time = -1.0f;
    float companion = 0.0f;
    float play_state_time = 0.0f;
    int32_t play_interrupted = 0;
};

std::unordered_map<const AI_TEAM*, DECISION_TEAM_RECORD>& DecisionTeamRecords() {
    static std::unordered_map<const AI_TEAM*, DECISION_TEAM_RECORD> records;
    return records;
}

std::unordered_map<const AI_QBL_ACTOR*, float>& DecisionBackDownTimes() {
    static std::unordered_map<const AI_QBL_ACTOR*, float> times;
    return times;
}

bool DecisionHoldsBall(AI_QBL_ACTOR* actor) { return actor && AI_GetActorBall(actor) != nullptr; }

int32_t DecisionPlayState(const AI_QBL_ACTOR* actor) { return actor ? TeamAi_GetPlayState(actor->team) : 0; }

float DecisionRandomUnit() { return KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())); }

// A passer keeps passing to the receiver (no options).
void DecisionKeepPassing(AI_QBL_ACTOR* passer, AI_PLAYER* receiver) { Bhv_PushKeepPassing(passer, receiver); }

// In a motion state the decision leaves alone while the motion is locked.
bool DecisionIsInHoldingMotion(AI_QBL_ACTOR* actor) {
    const int32_t type = Mvs_GetActorStateType(actor);
    const bool body_up = type >= 2 && type <= 4;
    return Mvs_IsInPostUpState(actor) || body_up || Mvs_IsInShotState(actor) || type == 46 || type == 33 ||
           Mvs_IsInPickUpBallState(actor);
}

}  // namespace

// ---- the gate ----

bool Bhv_MayDecideWithBall(AI_QBL_ACTOR* actor, uint32_t flags) {
    if (!actor) return false;
    if (Situation_IsRunning() && Situation_HasRuleFlag(kDecisionSituationNoDecision)) return false;
    if (GameType_GetGameState() != kDecisionLivePlay) return false;
    const int32_t play_state = DecisionPlayState(actor);
    if (SetPlay_IsModuleOn() && !PlayRunner_IsStopped() &&
        (play_state == kDecisionPlayCalled || play_state == kDecisionPlaySetUp))
        return false;
    if (!DecisionHoldsBall(actor) || (flags & OFFENSE_QUERY_DECIDE_WHILE_HELD)) return true;
    const bool move_locked = actor->motion_data && (actor->motion_data->flags & MVS_FLAG_REQUEST_LOCK);
    if (!move_locked || DecisionIsInHoldingMotion(actor)) return true;
    if (Mvs_GetActorStateType(actor) == 48) return true;
    return Mvs_GetActorStateType(actor) == 16 && Mvs_IsCatchReady(actor);
}

// ---- the record ----

void Bhv_EvaluateOffenseChoices(BHV_OFFENSE_DECISION* decision, const BHV_OFFENSE_QUERY& query,
                                AI_PLAYER* ball_handler, int32_t drive_flag) {
    *decision = BHV_OFFENSE_DECISION{};
    if (!ball_handler) return;
    const AI_TEAM* team = ball_handler->team;
    for (AI_PLAYER* mate = team ? team->player_lists[0] : nullptr; mate; mate = mate->next_teammate) {
        if (decision->teammate_count >= OFFENSE_MAX_TEAMMATES) break;
        if (mate == ball_handler || !Bhv_CanPassTo(ball_handler, mate, 0)) continue;
        BHV_OFFENSE_TEAMMATE& entry = decision->teammates[decision->teammate_count++];
        entry.teammate = mate;
        TeamAi_EvaluatePassTo(&entry.pass, ball_handler, mate, 0);
    }
    decision->defensive_pressure = AI_GetDefensivePressure(ball_handler);

    int32_t call_kind = Offense_GetCallKind(team);
    float v = 99.0f;
    const bool designated_call = (call_kind == 3 || call_kind == 4 || call_kind == 7);
    if (!(designated_call && Offense_IsDesignatedPlayer(ball_handler))) {
        v = std::clamp(std::round(AI_GetPlayerAttribute(ball_handler, 104) * 100.0f), 0.0f, 100.0f);
        if (DecisionPlayState(ball_handler) == kDecisionPlayTransition) v += 25.0f;
    }
    static const MATH_POINT kPressureScale[] = {{0.0f, 0.1f}, {50.0f, 0.5f}, {75.0f, 0.8f}, {99.0f, 1.05f}};
    decision->pressure_scale = Math_LookupPiecewiseLinear(v, kPressureScale, 4);

    decision->can_drive = !(query.flags & OFFENSE_QUERY_SKIP_DRIVE_SEARCH) && Bhv_CanDrive(ball_handler, query);
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(ball_handler);
    if (decision->can_drive || drive_flag) {
        decision->query_flag4 = (query.flags & OFFENSE_QUERY_SKIP_DRIVE_SEARCH) ? 1 : 0;
        AI_QBL_ACTOR* defenders[8] = {};
        int32_t count = 0;
        const AI_TEAM* other = team ? team->opponent : nullptr;
        if (!other && team) other = AI_GetTeam(0) == team ? AI_GetTeam(1) : AI_GetTeam(0);
        const AI_ACTOR* own_defender = AI_GetMatchupOpponent(ball_handler);
        const uint32_t to_basket = Actor_GetHeadingTo(ball_handler, basket);
        for (AI_PLAYER* opponent = other ? other->player_lists[0] : nullptr; opponent && count < 8;
             opponent = opponent->next_teammate) {
            const int32_t type = Mvs_GetActorStateType(opponent);
            const bool busy = type == 13 || type == 39 || type == 40 || type == 52;
            if (busy && !(query.flags & OFFENSE_QUERY_ALL_DEFENDERS)) {
                const uint32_t to_defender = Actor_GetHeadingTo(ball_handler, opponent->position);
                if (opponent == own_defender && std::abs(AI_AngleDifference(to_defender, to_basket)) > 21845)
                    decision->defender_out_of_play = 1;
                continue;
            }
            defenders[count++] = opponent;
        }
        Bhv_EvaluateDrivePath(&decision->drive_path, ball_handler, defenders, count, basket, 152.4f, -0.75f,
                              query.margin);
        const float distance = Actor_GetDistanceTo(ball_handler, basket);
        KZVECTOR4 ahead = basket;
        if (distance > 304.8f) {
            const float along = 304.8f / distance;
            ahead = KZVECTOR4{ball_handler->position.x + (basket.x - ball_handler->position.x) * along, 0.0f,
                              ball_handler->position.z + (basket.z - ball_handler->position.z) * along, 1.0f};
        }
        decision->drive_lane_value = AI_GetPathOpenness(defenders, count, ball_handler->position, ahead);
        decision->drive_searched = 1;
    }
    decision->opponents_in_lane =
        AI_FindOpponentsInLane(ball_handler, nullptr, 0, 91.44f, Actor_GetDistanceTo(ball_handler, basket), 0.1f);
}

// ---- the choosers ----

void Bhv_ScoreOffenseChoices(BHV_OFFENSE_DECISION* decision, const BHV_OFFENSE_QUERY& query, AI_QBL_ACTOR* actor) {
    decision->chosen = OFFENSE_CHOICE_NONE;
    decision->chosen_target = nullptr;
    std::memset(decision->scores, 0, sizeof(decision->scores));
    AI_PLAYER* player = actor ? actor->AsPlayer() : nullptr;
    if (!player || !DecisionHoldsBall(actor) || !Bhv_MayDecideWithBall(actor, query.flags & 0xFFu)) return;
    const OFFENSE_SCORER* scorers = Offense_GetScorers();
    float best = OFFENSE_SCORE_THRESHOLD;
    for (int32_t choice = 1; choice <= OFFENSE_CHOICE_COUNT; ++choice) {
        if (query.option_mask & (1u << choice)) continue;
        AI_PLAYER* target = nullptr;
        const float score = scorers[choice](&target, *decision, query, player);
        decision->scores[choice] = score;
        if (score > best) {
            best = score;
            decision->chosen = choice;
            decision->chosen_target = target;
        }
    }
}

int32_t Bhv_ScoreOffBallChoices(AI_QBL_ACTOR* actor, uint32_t option_mask) {
    AI_PLAYER* player = actor ? actor->AsPlayer() : nullptr;
    if (!player || DecisionHoldsBall(actor) || !Bhv_MayDecideWithBall(actor, 0)) return 0;
    const OFFENSE_OFF_BALL_SCORER* scorers = Offense_GetOffBallScorers();
    float best = OFFENSE_SCORE_THRESHOLD;
    int32_t chosen = 0;
    for (int32_t choice = 1; choice <= OFFENSE_OFF_BALL_CHOICE_COUNT; ++choice) {
        if (option_mask & (1u << choice)) continue;
        const float score = scorers[choice](player);
        if (score > best) {
            best = score;
            chosen = choice;
        }
    }
    return chosen;
}

// ---- the entries ----

int32_t Bhv_RunOffenseDecision(AI_QBL_ACTOR* actor, uint32_t mask_with_ball, uint32_t mask_without_ball) {
    if (!actor) return 0;
    if (Situation_IsRunning() && !Situation_HasRuleFlag(kDecisionSituationFreePlay)) return 0;
    return DecisionHoldsBall(actor) ? Bhv_DecideWithBall(actor, mask_with_ball)
                                    : Bhv_DecideWithoutBall(actor, mask_without_ball);
}

int32_t Bhv_DecideWithBall(AI_QBL_ACTOR* actor, uint32_t option_mask) {
    AI_PLAYER* player = actor ? actor->AsPlayer() : nullptr;
    if (!player || !DecisionHoldsBall(actor) || !Bhv_MayDecideWithBall(actor, 0)) return 0;
    BHV_OFFENSE_QUERY query;
    query.option_mask = option_mask;
    BHV_OFFENSE_DECISION decision;
    Bhv_EvaluateOffenseChoices(&decision, query, player, 0);
    Bhv_ScoreOffenseChoices(&decision, query, player);
    if (decision.chosen == OFFENSE_CHOICE_NONE) return Bhv_TryPassToOpenTeammate(player, 0) ? 2 : 1;
    Bhv_PopTopBehaviour(actor);
    Bhv_CarryOutOffenseChoice(decision.chosen, player, decision.chosen_target);
    return 2;
}

int32_t Bhv_DecideWithoutBall(AI_QBL_ACTOR* actor, uint32_t option_mask) {
    if (!Bhv_MayDecideWithBall(actor, 0) || !AI_GetGameBallHoldingPlayer()) return 0;
    const int32_t choice = Bhv_ScoreOffBallChoices(actor, option_mask);
    if (choice == 0) return 1;
    Bhv_CarryOutOffBallChoice(choice, actor);
    return 2;
}

// ---- carrying out ----

float Offense_GetSelfPostChance(int32_t post_tendency) {
    static const MATH_POINT kChance[] = {{5.0f, 0.0f}, {25.0f, 0.15f}, {99.0f, 0.75f}};
    return Math_LookupPiecewiseLinear(static_cast<float>(post_tendency), kChance, 3);
}

void Bhv_CarryOutOffenseChoice(int32_t choice, AI_QBL_ACTOR* actor, AI_PLAYER* target) {
    if (!actor) return;
    const bool in_transition = DecisionPlayState(actor) == kDecisionPlayTransition;
    switch (choice) {
        case OFFENSE_CHOICE_SHOOT:
            if (!in_transition) AI_EndTeamPlayForAction(actor);
            Bhv_PushShoot(actor, 0, 0);
            break;
        case OFFENSE_CHOICE_DRIVE:
            AI_EndTeamPlayForAction(actor);
            Bhv_PushDriveLane(actor, nullptr);
            break;
        case OFFENSE_CHOICE_PASS_FOR_SHOT:
        case OFFENSE_CHOICE_CATCH_AND_SHOOT_PASS:
            if (!target) break;
            if (choice == OFFENSE_CHOICE_CATCH_AND_SHOOT_PASS || !in_transition) AI_EndTeamPlayForAction(target);
            DecisionKeepPassing(actor, target);
            Bhv_PopTopBehaviour(target);
            Bhv_PushCatchAndShoot(target, choice == OFFENSE_CHOICE_CATCH_AND_SHOOT_PASS ? 1 : 0);
            break;
        case OFFENSE_CHOICE_SWING_PASS:
        case OFFENSE_CHOICE_DOUBLE_TEAM_PASS:
            if (!target) break;
            AI_EndTeamPlayForAction(target);
            DecisionKeepPassing(actor, target);
            break;
        case OFFENSE_CHOICE_POST_ENTRY:
            if (!target) break;
            AI_EndTeamPlayForAction(target);
            Bhv_PopTopBehaviour(target);
            Bhv_PushPostUpWithBall(target, 1);
            Bhv_PushPostUpEngage(target);
            Bhv_PushWaitForBall(target, 0);
            DecisionKeepPassing(actor, target);
            break;
        case OFFENSE_CHOICE_POST_UP:
            AI_EndTeamPlayForAction(actor);
            Bhv_PushPostUpWithBall(actor, 0);
            Bhv_PushPostUpEngage(actor);
            break;
        case OFFENSE_CHOICE_LEAVE_LANE:
            // With the dribble used he cannot dribble out: he shoots.
            if (Mvs_GetDribbleFlags(actor) & MVS_DRIBBLE_USED) {
                AI_EndTeamPlayForAction(actor);
                Bhv_PushShoot(actor, 0, 0);
            } else {
                Bhv_PushGetOutOfKey(actor);
            }
            break;
        case OFFENSE_CHOICE_BACKCOURT_PASS:
            if (target) DecisionKeepPassing(actor, target);
            break;
        case OFFENSE_CHOICE_SIT:
            AI_EndTeamPlayForAction(actor);
            Bhv_PushSitting(actor);
            break;
        case OFFENSE_CHOICE_ALLEY_OOP:
            if (!target) break;
            AI_EndTeamPlayForAction(target);
            Bhv_StartAlleyOop(actor, target);
            break;
        case OFFENSE_CHOICE_SELF_POST_UP:
            DecisionBackDownTimes()[actor] = Bhv_GetGameTime();
            if (DecisionRandomUnit() < Offense_GetSelfPostChance(Player_GetPostTendency(actor))) {
                AI_EndTeamPlayForAction(actor);
                Bhv_PushPostUpWithBall(actor, 0);
                Bhv_PushSelfPostUp(actor);
            }
            break;
        default:
            break;
    }
}

void Bhv_CarryOutOffBallChoice(int32_t choice, AI_QBL_ACTOR* player) {
    if (!player) return;
    switch (choice) {
        case OFFENSE_OFF_BALL_CUT:
            Bhv_PushCutToBasket(player, nullptr, 1);
            break;
        case OFFENSE_OFF_BALL_BACKDOOR_CUT:
            AI_EndTeamPlayForAction(player);
            Bhv_PushCutToBasket(player, nullptr, 0);
            break;
        case OFFENSE_OFF_BALL_LEAVE_LANE:
            Bhv_PushGetOutOfKey(player);
            break;
        case OFFENSE_OFF_BALL_SUPPORT:
            Bhv_PushBallSupport(player);
            break;
        case OFFENSE_OFF_BALL_SITTING_SUPPORT: {
            const int32_t state = DecisionPlayState(player);
            if (state != kDecisionPlayCalled && state != kDecisionPlayAfterAction) AI_EndTeamPlayForAction(player);
            Bhv_PushSittingSupport(player);
            break;
        }
        default:
            break;
    }
}

// ---- around the decision ----

void AI_EndTeamPlayForAction(AI_QBL_ACTOR* actor) {
    if (!actor) return;
    if (Situation_IsRunning() && Situation_HasRuleFlag(kDecisionSituationKeepPlay)) return;
    const AI_TEAM* team = actor->team;
    DECISION_TEAM_RECORD& record = DecisionTeamRecords()[team];
    const float now = Bhv_GetGameTime();
    record.last_action_time = now;
    record.companion = 0.0f;
    if (GameType_GetGameState() != kDecisionLivePlay || !team) return;
    const int32_t state = TeamAi_GetPlayState(team);
    if (state == kDecisionPlayAfterAction) return;
    if (!TeamAi_IsLocked(team)) {
        if (state == kDecisionPlayTransition) TeamAi_EndTransition(team);
        TeamAi_SetPlayState(team, kDecisionPlayAfterAction);
        if (COACH_TEAM_RECORD* coaching = Coach_GetTeamRecord(team)) coaching->possession_word = 6;
    }
    record.play_state_time = now;
    if (state == kDecisionPlayCalled || state == kDecisionPlaySetUp) record.play_interrupted = 1;
    AiTrace_Record("AI_EndTeamPlayForAction", static_cast<float>(state));
}

float AI_GetLastBallHandlerActionTime(const AI_TEAM* team) {
    auto& records = DecisionTeamRecords();
    auto found = records.find(team);
    return found == records.end() ? -1.0f : found->second.last_action_time;
}

int32_t Bhv_PushShoot(AI_QBL_ACTOR* actor, int32_t shot_flags, int32_t shot_type) {
    if (!DecisionHoldsBall(actor)) return 0;
    if (Bhv_HasShoot(actor)) return 1;
    return Bhv_PushActorBehaviour(actor, AI_New<BHV_SHOOT>(actor, shot_flags, shot_type));
}

void Bhv_PushSitting(AI_QBL_ACTOR* actor) {
    if (!actor || GameType_GetGameState() != kDecisionLivePlay) return;
    const int32_t state = DecisionPlayState(actor);
    if (state != kDecisionPlayCalled && state != kDecisionPlayAfterAction) AI_EndTeamPlayForAction(actor);
    if (Bhv_IsTopSitting(actor)) return;
    Bhv_PushActorBehaviour(actor, AI_New<BHV_SITTING>(Bhv_GetGameTime()));
}

int32_t Bhv_StartAlleyOop(AI_QBL_ACTOR* passer, AI_PLAYER* receiver) {
    if (!Bhv_PushKeepPassing(passer, receiver, 0, 0, 1)) return 0;
    Bhv_PushCutToBasket(receiver, nullptr, 0);
    return 1;
}

void Bhv_SetPassKind(AI_QBL_ACTOR* passer, AI_QBL_ACTOR* receiver, int32_t options) {
    CON_CONTROLLER* controller = passer ? passer->controller : nullptr;
    if (!controller) return;
    const AI_PLAYER* receiving = receiver ? receiver->AsPlayer() : nullptr;
    int32_t request = 1;
    if (options & 0x1) {
        request = 4;
    } else if (options & 0x2) {
        request = 7;
    } else if (options & 0x4) {
        request = 2;
    }
    // A post entry (request 18) needs the post records of the off-ball
    // post-up, which answer no side yet: every other pass is request 1.
    controller->input.request = request;
    controller->input.requestArgument = receiving ? receiving->position_slot : 0;
}

int32_t Bhv_TryPassToCutter(AI_QBL_ACTOR* ball_handler, AI_PLAYER* cutter, float minimum) {
    if (!ball_handler || !cutter) return 0;
    TEAMAI_PASS_EVALUATION evaluation;
    const float quality = TeamAi_EvaluatePassTo(&evaluation, ball_handler, cutter, 0);
    if (evaluation.kind != 1 || !(quality > minimum)) return 0;
    bool cutting_hard = false;
    if (!evaluation.lead_flag && Bhv_IsUserDriven(cutter) && cutter->motion_data &&
        cutter->motion_data->speed_class > 3) {
        const uint32_t moving = cutter->motion_data->desired_direction & 0xFFFFu;
        const uint32_t to_basket = Actor_GetHeadingTo(cutter, AI_GetTeamBasketPosition(cutter));
        cutting_hard = std::abs(AI_AngleDifference(moving, to_basket)) <= 8192;
    }
    if (!evaluation.lead_flag && !cutting_hard) return 0;
    Bhv_PopTopBehaviour(ball_handler);
    Bhv_PushKeepPassing(ball_handler, cutter);
    return 1;
}

int32_t Bhv_TryPassToOpenTeammate(AI_QBL_ACTOR* ball_handler, int32_t no_spacing) {
    if (!DecisionHoldsBall(ball_handler) || !Bhv_MayDecideWithBall(ball_handler, 0)) return 0;
    const AI_TEAM* team = ball_handler->team;
    const int32_t call_kind = Offense_GetCallKind(team);
    for (AI_PLAYER* mate = team ? team->player_lists[0] : nullptr; mate; mate = mate->next_teammate) {
        if (mate == ball_handler) continue;
        if (call_kind != 5 && call_kind != 6 && Bhv_IsActorTopBehaviour(mate, Bhv_IsClassId<KZStringCrcConst("BHV_CUTTOBASKET")>)) {
            if (Bhv_TryPassToCutter(ball_handler, mate, 0.6f)) return 1;
            continue;
        }
        if (no_spacing || TeamAi_GetPlayState(team) != kDecisionPlayAfterAction) continue;
        KZVECTOR4 spot{};
        if (!Freelance_GetFreeSpot(mate, &spot)) continue;
        TEAMAI_PASS_EVALUATION evaluation;
        if (!(TeamAi_EvaluatePassTo(&evaluation, ball_handler, mate, 0) > 0.65f)) continue;
        const KZVECTOR4 lead = evaluation.lead_spots[evaluation.chosen];
        const KZVECTOR4 velocity = mate->velocity;
        const bool moving = velocity.x != 0.0f || velocity.z != 0.0f;
        if (moving) {
            const float along = (lead.x - spot.x) * velocity.x + (lead.z - spot.z) * velocity.z;
            const float speed = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
            if (along / speed < -50.0f) continue;
        }
        const float dx = lead.x - spot.x, dz = lead.z - spot.z;
        if (dx * dx + dz * dz > 100.0f * 100.0f) continue;
        Bhv_PopTopBehaviour(ball_handler);
        Bhv_PushKeepPassing(ball_handler, mate);
        return 1;
    }
    return 0;
}

int32_t Offense_GetCallKind(const AI_TEAM* team) {
    return team ? LateGame_GetOffenseKind(team) : 0;
}

bool Offense_IsDesignatedPlayer(AI_QBL_ACTOR* actor) {
    if (!actor) return false;
    const int32_t kind = Offense_GetCallKind(actor->team);
    if (kind != 3 && kind != 4 && kind != 7) return false;
    const COACH_TEAM_RECORD* record = Coach_GetTeamRecord(actor->team);
    return record && record->key_player == actor;
}

float Offense_GetPassBias(const AI_QBL_ACTOR* passer) {
    const BHV_ACTOR_DATA* stack = passer ? passer->behaviour_data : nullptr;
    if (!stack) return 0.0f;
    float bias = 0.0f;
    std::memcpy(&bias, &stack->memory[kDecisionPassBiasWord], sizeof(bias));
    return bias;
}

void Offense_SetPassBias(AI_QBL_ACTOR* passer, float bias) {
    BHV_ACTOR_DATA* stack = passer ? passer->behaviour_data : nullptr;
    if (stack) std::memcpy(&stack->memory[kDecisionPassBiasWord], &bias, sizeof(bias));
}
