#include "basketball/ai/teamai_setplay.h"

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/coach_team_record.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/con_slots.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/courtspots.h"
#include "basketball/ai/double_team.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/inbound_flow_services.h"
#include "basketball/ai/late_game.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/mvs_dive_for_ball.h"
#include "basketball/ai/pass_services.h"
#include "basketball/ai/play_roles.h"
#include "basketball/ai/playdata.h"
#include "basketball/ai/teamai_phases.h"
#include "basketball/ai/teamai_setplay_services.h"
#include "basketball/ai/teamai_states.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

constexpr int32_t kSetPlayInboundState = 8;
constexpr int32_t kSetPlayLiveState = 10;
constexpr int32_t kSetPlayClearBallRule = 5;
constexpr uint32_t kSetPlayInlineMotionKind = 5;
constexpr uint32_t kSetPlayNoAnnouncement = 69;
constexpr uint32_t kSetPlayClearedBeyondArc = 0x800000;
constexpr float kSetPlayUserWait = 14.0f;
constexpr float kSetPlayInboundWait = 10.0f;
constexpr float kSetPlayReadyPossession = 15.0f;
constexpr float kSetPlayRecallPossession = 17.5f;
constexpr float kSetPlayStallPhaseTime = 4.0f;
constexpr float kSetPlayStallDistance = 914.4f;
constexpr float kSetPlayInlineFrontcourt = 213.36f;
constexpr float kSetPlayTrapRating = 0.7f;
constexpr int32_t kSetPlayTrapAttribute = 11;

float SetPlayNow() { return Bhv_GetGameTime(); }

void SetPlayBreakOff(TEAMAI_CONTROL_RECORD* record);

AI_TEAM* SetPlayOffense() { return AI_GetOffenseTeam(); }

// Whether the game ball is in hands (the handler, or null when nobody
// holds it).
AI_PLAYER* SetPlayHandler() { return AI_GetGameBallHoldingPlayer(); }

// Enters phase `phase` for a called or re-called play, leaving the
// transition through the phase step so its exit runs.
void SetPlayEnterPhase(TEAMAI_CONTROL_RECORD* record, int32_t phase) {
    TeamAi_ChangePhase(record, record->phase, phase);
}

void SetPlayClearCurrent(TEAMAI_CONTROL_RECORD* record) {
    PLAY_STATE* state = Play_GetState();
    state->step = 0;
    state->reference = 0;
    state->call_time = SETPLAY_NO_CALL_TIME;
    if (record) record->play_object = 0;
}

bool SetPlayIsInboundStep() {
    const PLAY_STATE* state = Play_GetState();
    return state->step != 0 && PlayData_IsInboundPlay(PlayData_GetPlay(state->reference));
}

// The half-court games' rule: a team that wins the ball takes it beyond the
// arc first. Answers whether the rule held the driver this frame.
bool SetPlayApplyClearBallRule(AI_TEAM* team, AI_PLAYER* handler) {
    if (!GameType_GetRuleFlag(kSetPlayClearBallRule)) return false;
    if (!handler) return true;
    if (Bhv_IsClearingBall(handler) || Court_IsActorBeyondArc(handler)) return true;
    if (Mvs_IsDivingForBall(handler)) return true;
    Bhv_PushClearBall(handler);
    if (Court_IsActorBeyondArc(handler) && handler->controller) handler->controller->flags |= kSetPlayClearedBeyondArc;
    const KZVECTOR4 basket = AI_GetBasketPosition(AiTeam_GetAttackDirection(team));
    AI_PLAYER* farthest = nullptr;
    float farthest_distance = -1.0f;
    for (AI_PLAYER* p = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate) {
        if (p == handler) continue;
        const float dx = p->position.x - basket.x;
        const float dz = p->position.z - basket.z;
        const float distance = dx * dx + dz * dz;
        if (distance > farthest_distance) farthest_distance = distance, farthest = p;
    }
    if (farthest) Bhv_PushClearOut(farthest);
    return true;
}

// The inline motion of the current reference: 0 when the reference is not
// an inline motion or its motion is unused.
int32_t SetPlayInlineMotion(uint32_t reference, bool* inline_motion) {
    *inline_motion = (reference & 0xFu) == kSetPlayInlineMotionKind;
    return *inline_motion ? PlayMotion_GetValue((reference >> 4) & 0xFFFFu) : 0;
}

void SetPlayFinish(AI_TEAM* team, TEAMAI_CONTROL_RECORD* record, int32_t motion) {
    PlayMotion_Run(team, motion);
    SetPlayClearCurrent(record);
}

void SetPlayStartRunning(AI_TEAM* team, TEAMAI_CONTROL_RECORD* record) {
    if (!GameFlow_IsPossessionEnding()) SetPlayEnterPhase(record, SETPLAY_PHASE_RUNNING);
    record->recall_flag = 0;
    record->phase_time = SetPlayNow();
    record->step_start_time = SetPlayNow();
    Play_StartSteps(team, record->step_start_time);
}

void SetPlayLayOut(AI_TEAM* team, TEAMAI_CONTROL_RECORD* record, bool* stop) {
    PLAY_STATE* state = Play_GetState();
    for (int32_t role = 0; role < PLAY_ROLE_COUNT; ++role) state->role_players[role] = nullptr;
    Play_FillRoles(state->role_players, team);
    const uint32_t reference = Play_StartCall(team, state, record->called_play);
    if (reference == 0 || !Play_Prepare(team, reference)) {
        *stop = true;
        return;
    }
    record->called_play = reference;
    record->play_object = 1;
    record->play_sub_phase = SETPLAY_SUB_SEND;
}

void SetPlaySend(AI_TEAM* team, TEAMAI_CONTROL_RECORD* record, int32_t situation) {
    record->spot_walk = situation == 0 || situation == 1 || situation == 2 || situation == 4 ? 1 : 0;
    const bool inbound = GameType_GetGameState() == kSetPlayInboundState;
    Play_SendPlayersToSpots(team, inbound);
    record->play_sub_phase = SETPLAY_SUB_WAIT;
    if (record->called_play != kSetPlayNoAnnouncement) Play_AnnounceCall(team, record->called_play);
}

void SetPlayWait(AI_TEAM* team, TEAMAI_CONTROL_RECORD* record, AI_PLAYER* handler, int32_t situation) {
    PLAY_STATE* state = Play_GetState();
    if (situation == 2 || (situation == 3 && GameClock_GetPossessionTimeLeft() > kSetPlayReadyPossession)) {
        record->ready_flag = 1;
        return;
    }
    const bool ball_role_valid = state->spots_valid && state->ball_role >= 0 && state->ball_role < PLAY_ROLE_COUNT;
    if (record->phase != SETPLAY_PHASE_CALLED || !ball_role_valid) {
        if (GameFlow_IsPossessionEnding()) return;
        SetPlayEnterPhase(record, SETPLAY_PHASE_CALLED);
        record->play_sub_phase = SETPLAY_SUB_LAY_OUT;
        record->recall_flag = 0;
        record->phase_time = SetPlayNow();
        return;
    }
    bool inline_motion = false;
    const int32_t motion = SetPlayInlineMotion(state->reference, &inline_motion);
    const bool motion_unused = motion == 0;
    if (!handler || !(motion_unused || handler == state->role_players[state->ball_role])) return;
    const bool finish = situation == 5 || situation == 6 || situation == 7;
    if (inline_motion) {
        const float depth = static_cast<float>(AiTeam_GetAttackDirection(team)) * handler->position.z;
        if (depth > kSetPlayInlineFrontcourt && (finish || record->play_option != 0 || motion_unused)) {
            SetPlayFinish(team, record, motion);
            return;
        }
    }
    const bool inbound = GameType_GetGameState() == kSetPlayInboundState;
    const float in_phase = SetPlayNow() - record->phase_time;
    const bool user = (record->control_bits & 1u) != 0;
    if (record->ready_flag || inbound || !user || in_phase <= kSetPlayUserWait) {
        bool user_moved = false;
        const bool set = Play_ArePlayersSet(team, &user_moved) && (!inbound || GameFlow_IsRestartPhase3());
        if (set) {
            if (inline_motion) SetPlayFinish(team, record, motion);
            else SetPlayStartRunning(team, record);
        } else if (inbound && in_phase > kSetPlayInboundWait) {
            SetPlayBreakOff(record);
        }
        return;
    }
    TeamAi_BreakOffPlay(handler);
}

// Phase 6 for the team. The phase step only enters it in live play; an
// inbound play that never gets set must still give way, so there the phase
// is entered here with the same clean-up.
void SetPlayBreakOff(TEAMAI_CONTROL_RECORD* record) {
    if (!record || record->phase == SETPLAY_PHASE_BROKEN_OFF) return;
    const int32_t old_phase = record->phase;
    if (!GameFlow_IsPossessionEnding()) {
        if (GameType_GetGameState() == kSetPlayLiveState) {
            SetPlayEnterPhase(record, SETPLAY_PHASE_BROKEN_OFF);
        } else {
            record->phase = SETPLAY_PHASE_BROKEN_OFF;
            record->phase_counter = 0;
        }
        record->play_object = 0;
        record->recall_flag = 0;
    }
    record->phase_time = SetPlayNow();
    if (old_phase == SETPLAY_PHASE_CALLED || old_phase == SETPLAY_PHASE_RUNNING) record->broken_off = 1;
}

int32_t SetPlayOffenseSituation(const AI_TEAM* team) { return LateGame_GetOffenseKind(team); }

bool SetPlayAllUsersOnValidPositions(AI_TEAM* team) {
    for (AI_PLAYER* p = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate)
        if (Bhv_IsUserDriven(p) && !Con_IsUserPositionLocked(p->controller)) return false;
    return true;
}

void SetPlayOrderFoul(AI_TEAM* defense) {
    AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(defense);
    if (record && !record->backcourt_flag) TeamAi_CheckBackcourt(defense, nullptr);
    Coach_LogFoulCall(defense);
}

}  // namespace

bool TeamAi_IsPlayValidForState(uint32_t reference) {
    if (reference == 0) return true;
    const bool inbound_state = GameType_GetGameState() == kSetPlayInboundState;
    if ((reference & 0xFu) == kSetPlayInlineMotionKind) return !inbound_state;
    const bool inbound_play = PlayData_IsInboundPlay(PlayData_GetPlay(reference));
    return inbound_play == inbound_state;
}

void TeamAi_CallPlay(uint32_t reference, int32_t option) {
    if (!TeamAi_IsPlayValidForState(reference)) return;
    TEAMAI_CONTROL_RECORD* record = TeamAi_GetControlRecord(SetPlayOffense());
    if (!record) return;
    record->play_option = option;
    record->called_play = reference;
    record->play_time = 0.0f;
    record->ready_flag = 0;
    if (!GameFlow_IsPossessionEnding()) {
        SetPlayEnterPhase(record, SETPLAY_PHASE_CALLED);
        record->play_sub_phase = SETPLAY_SUB_LAY_OUT;
        record->recall_flag = 0;
    }
    record->phase_time = SetPlayNow();
    PLAY_STATE* state = Play_GetState();
    state->step = 0;
    state->reference = 0;
    state->call_time = SetPlayNow();
}

void TeamAi_BreakOffTeamPlay(AI_TEAM* team) {
    if (GameType_GetGameState() != kSetPlayLiveState) return;
    SetPlayBreakOff(TeamAi_GetControlRecord(team));
}

void TeamAi_BreakOffPlay(const AI_PLAYER* player) {
    if (player) TeamAi_BreakOffTeamPlay(player->team);
}

void TeamAi_UpdateSetPlay(AI_TEAM* team) {
    TEAMAI_CONTROL_RECORD* record = TeamAi_GetControlRecord(team);
    if (!record) return;
    AI_PLAYER* handler = SetPlayHandler();
    if (handler && handler->team != team) return;
    if (GameType_GetGameState() != kSetPlayInboundState) {
        if (SetPlayIsInboundStep()) {
            TeamAi_CallPlay(0, 0);
            return;
        }
        if (SetPlayApplyClearBallRule(team, handler)) return;
    }
    const int32_t situation = SetPlayOffenseSituation(team);
    if (record->play_sub_phase == SETPLAY_SUB_LAY_OUT) {
        bool stop = false;
        SetPlayLayOut(team, record, &stop);
        if (stop) return;
    }
    if (record->play_sub_phase == SETPLAY_SUB_SEND) {
        SetPlaySend(team, record, situation);
        return;
    }
    SetPlayWait(team, record, handler, situation);
}

void TeamAi_CheckStalledPlay(TEAMAI_CONTROL_RECORD* record) {
    if (!record) return;
    AI_PLAYER* handler = SetPlayHandler();
    const float possession_left = GameClock_GetPossessionTimeLeft();
    if (record->recall_flag) {
        if (possession_left < kSetPlayRecallPossession) {
            record->recall_flag = 0;
        } else if (handler && !Bhv_IsUserDriven(handler)) {
            TeamAi_CallPlay(0, 0);
            return;
        }
    }
    if (!handler || (record->control_bits & 3u) == 0) return;
    if (SetPlayNow() - record->phase_time <= kSetPlayStallPhaseTime) return;
    if (GameSetup_GetTeamSetupWord(handler->team) == 2) return;
    if (possession_left <= kSetPlayReadyPossession) return;
    const KZVECTOR4 basket = AI_GetBasketPosition(AiTeam_GetAttackDirection(handler->team));
    const float dx = handler->position.x - basket.x;
    const float dz = handler->position.z - basket.z;
    if (dx * dx + dz * dz > kSetPlayStallDistance * kSetPlayStallDistance) TeamAi_CallPlay(0, 0);
}

void TeamAi_ResetTransitionPhase() {
    AI_TEAM* offense = SetPlayOffense();
    for (int32_t side = 0; side < 2; ++side) {
        AI_TEAM* team = AI_GetTeam(side);
        TEAMAI_CONTROL_RECORD* record = TeamAi_GetControlRecord(team);
        if (!record) continue;
        record->control_bits &= ~4u;
        if (record->phase != SETPLAY_PHASE_TRANSITION || GameFlow_IsPossessionEnding()) continue;
        SetPlayEnterPhase(record, 0);
        if (team == offense) SetPlayClearCurrent(record);
        record->recall_flag = 0;
        record->phase_time = SetPlayNow();
    }
}

void TeamAi_UpdateLateGame() {
    const int32_t mode = GameMode_GetSetupMode();
    if (mode == 5 || mode == 6 || mode == 12) return;
    AI_TEAM* offense = SetPlayOffense();
    AI_TEAM* defense = offense ? offense->opponent : nullptr;
    COACH_TEAM_RECORD* offense_coach = Coach_GetTeamRecord(offense);
    if (offense_coach) {
        const LATEGAME_OFFENSE_STRATEGY* situation = LateGame_ChooseOffenseStrategy(offense, 0);
        const int32_t kind_word = TeamAi_GetKindWord(offense);
        if (situation != offense_coach->late_game_offense && situation && (situation->kind == 5 || situation->kind == 6) &&
            SetPlayAllUsersOnValidPositions(offense) && (kind_word == 3 || kind_word == 4))
            TeamAi_BreakOffTeamPlay(offense);
        offense_coach->late_game_offense = situation;
    }
    COACH_TEAM_RECORD* defense_coach = Coach_GetTeamRecord(defense);
    if (!defense_coach) return;
    const LATEGAME_DEFENSE_STRATEGY* defence_situation = LateGame_ChooseDefenseStrategy(defense);
    if (defence_situation && defence_situation->kind == 4) defense_coach->late_game_defense = defence_situation;
    const uint32_t control_bits = TeamAi_GetControlBits(defense);
    if (GameSetup_GetTeamSetupWord(defense) != 0 && (control_bits & 3u) != 0) return;
    const int32_t kind = LateGame_GetDefenseKind(defense);
    if (kind == 4) {
        SetPlayOrderFoul(defense);
    } else if (kind == 3) {
        AI_PLAYER* handler = SetPlayHandler();
        if (handler && !Defense_IsFoulVetoed(defense)) {
            if (AI_GetPlayerAttribute(handler, kSetPlayTrapAttribute) > kSetPlayTrapRating)
                DoubleTeam_StartCall(DOUBLE_TEAM_TEAM_CALL, handler, nullptr);
            else SetPlayOrderFoul(defense);
        }
    }
    if ((control_bits & 3u) == 0)
        if (TEAMAI_CONTROL_RECORD* record = TeamAi_GetControlRecord(defense)) record->decision_value = 0;
}
