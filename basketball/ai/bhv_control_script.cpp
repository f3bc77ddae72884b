// A scripted control sequence for the ball handler: step by step it writes
// a heading, a speed and an action into his command, as a user's pad would,
// while the offensive decision keeps the chance to take over; at its last
// step the script ends by its end action.
#include <algorithm>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_offense_decision.h"
#include "basketball/ai/bhv_setplay.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/coach_team_record.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/late_game.h"
#include "basketball/ai/setplay_step_services.h"

namespace {

constexpr int32_t kScriptHandlerMotion = 46;
constexpr uint32_t kScriptDurationMask = 0x7f;
constexpr uint32_t kScriptLastStep = 0x7f;
constexpr float kScriptTimeUnit = 0.05f;
constexpr int32_t kScriptHeadingUnit = 1092;
constexpr int32_t kScriptHighestAction = 202;
constexpr int32_t kScriptEndAction = 204;
constexpr int32_t kScriptStepAction = 70;
constexpr uint32_t kScriptClearedFlags = 0x2 | 0x4;
constexpr uint32_t kScriptRequestFlags = 8898;
constexpr uint32_t kScriptRequestFlagsTight = 8902;
constexpr uint32_t kScriptBlockableFlags = 0x38;
constexpr uint32_t kScriptCrowdedFlags = 0x28;

uint32_t ScriptStepWord(const CONTROL_SCRIPT* script, int32_t index) {
    if (!script || !script->steps || index < 0 || index >= script->step_count) return kScriptLastStep;
    return script->steps[index];
}

int32_t ScriptActionOf(uint32_t word) { return static_cast<int32_t>((word >> 20) & 0x3ffu); }

int32_t ScriptHeadingOffset(uint32_t word) {
    const int32_t raw = static_cast<int32_t>((word >> 14) & 0x3fu);
    return raw >= 32 ? raw - 64 : raw;
}

bool ScriptInHandlerMotion(AI_QBL_ACTOR* actor) { return Mvs_GetActorStateType(actor) == kScriptHandlerMotion; }

// The decision's chance: a chosen action takes over the script.
bool ScriptDecisionTookOver(AI_QBL_ACTOR* actor, const CONTROL_SCRIPT* script) {
    AI_PLAYER* player = actor->AsPlayer();
    if (!player) return false;
    BHV_OFFENSE_QUERY query;
    query.flags = kScriptRequestFlags;
    const bool blockable = false;  // the blockable-state test belongs to the motion layer
    switch (script->kind) {
        case 3: query.flags = kScriptRequestFlagsTight | (blockable ? kScriptBlockableFlags : 0u); break;
        case 4: query.flags = kScriptRequestFlagsTight; break;
        case 5: query.option_mask = ~(1u << 2); query.margin = -0.3f; break;
        default: query.option_mask = ~(1u << 4); break;
    }
    if (blockable)
        query.flags |= kScriptCrowdedFlags;
    else if (AI_IsCrowdedByOpponents(actor))
        query.margin = 0.2f;
    BHV_OFFENSE_DECISION decision;
    Bhv_EvaluateOffenseChoices(&decision, query, player, 0);
    Bhv_ScoreOffenseChoices(&decision, query, player);
    if (decision.chosen == OFFENSE_CHOICE_NONE) return false;
    Bhv_PopTopBehaviourIfUnlocked(actor);
    Bhv_CarryOutOffenseChoice(decision.chosen, player, decision.chosen_target);
    return true;
}

int32_t ScriptFinish(AI_QBL_ACTOR* actor) {
    const int32_t kind = LateGame_GetOffenseKind(actor->team);
    if (kind == 5 || kind == 6) {
        if (kind == 5) AI_EndTeamPlayForAction(actor);
        if (COACH_TEAM_RECORD* record = Coach_GetTeamRecord(actor->team)) record->script_done = 1;
    }
    return 3;
}

}  // namespace

int32_t BHV_EXECUTECONTROLSCRIPT::Update(AI_QBL_ACTOR* actor) {
    // The script runs only with the ball and while the handler's motion is
    // what the script expects of it.
    if (!AI_GetActorBall(actor) || ScriptInHandlerMotion(actor) != (in_state_46 != 0)) return ScriptFinish(actor);
    if (!script) return ScriptInHandlerMotion(actor) ? 2 : BHV_RESULT_FINISHED;
    // The decision may pop this behaviour: nothing of it is read after.
    if (ScriptDecisionTookOver(actor, script)) return 2;
    const uint32_t word = ScriptStepWord(script, step_index);
    const uint32_t duration = word & kScriptDurationMask;
    const float now = Bhv_GetGameTime();
    bool advance;
    if (duration != 0)
        advance = now - step_time >= static_cast<float>(duration) * kScriptTimeUnit;
    else
        advance = step_index == 0 || Mvs_IsControlActionDone(actor, ScriptActionOf(word));
    return advance ? NextStep(actor) : 0;
}

int32_t BHV_EXECUTECONTROLSCRIPT::NextStep(AI_QBL_ACTOR* actor) {
    const uint32_t word = ScriptStepWord(script, step_index);
    if (CON_COMMAND* command = actor->controller ? &actor->controller->input : nullptr) {
        int32_t offset = ScriptHeadingOffset(word) * kScriptHeadingUnit;
        if (mirror) offset = -offset;
        command->stickDirection = (Mvs_GetActorDirection(actor) + static_cast<uint32_t>(offset)) & 0xFFFFu;
        command->stickSpeed = static_cast<float>((word >> 7) & 0x1fu) / 31.0f;
        int32_t action = ScriptActionOf(word);
        if (action <= kScriptHighestAction) {
            if (mirror) action = Mvs_MirrorAction(action);
            command->request = action;
            if (action >= 79 && action <= 82) last_action = action;
        }
        command->inputFlags &= ~kScriptClearedFlags;
        if (((word >> 18) & 0x3u) == 1u) command->request = kScriptStepAction;
    }
    ++step_index;
    step_time = Bhv_GetGameTime();
    const uint32_t next = ScriptStepWord(script, step_index);
    if (ScriptActionOf(next) == kScriptEndAction) end_marker = 1;
    if ((next & kScriptDurationMask) != kScriptLastStep) return 0;
    switch (script->end_action) {
        case 0:
            Bhv_RunEndOfScriptStep(actor);
            return 3;
        case 1:
        case 3:
            Bhv_ReleaseScriptBallHand(actor);
            Bhv_StartScriptEndMove(actor, script->end_action);
            return 2;
        case 2:
            Bhv_ReleaseScriptBallHand(actor);
            Bhv_PushShoot(actor, 0, 0);
            return 2;
        default:
            return 3;
    }
}
