#include "basketball/ai/mvs_free_throw.h"

#include <cmath>

#include "basketball/ai/ai_actor_iterator.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_difficulty.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/free_throw_services.h"
#include "basketball/ai/mvs_requests.h"
#include "basketball/ai/mvs_support.h"
#include "basketball/ai/player_queries.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "basketball/specialevents/freethrow.h"
#include "basketball/specialevents/specialevent_hooks.h"
#include "common/ai/ai_clock.h"
#include "common/ai/ai_calltrace.h"
#include "common/conversation/freethrow_meter.h"
#include "common/director/director_events.h"
#include "common/history/history_hooks.h"
#include "common/lockstep/lockstep.h"
#include "qbl/roster/player.h"

namespace {

FREE_THROW_CONTROL ft_control{};
float ft_last_quality = 0.0f;
int32_t ft_last_grade = 0;

constexpr int32_t FT_GAME_STATE_SHOOT_FOR_BALL = 15;
constexpr int32_t FT_GAME_STATE_NEW_POSSESSION = 8;
// Buttons whose new press skips the routine or hurries the computer's shot.
constexpr uint32_t FT_SKIP_BUTTONS = 0x3C;
constexpr uint32_t FT_HURRY_BUTTON = 0x4;
constexpr uint32_t FT_CONTROLLER_INPUT_HOLD = 0x20;
constexpr uint32_t FT_CONTROLLER_CPU_ASSIST = 0x20000;
constexpr uint32_t FT_CONTROLLER_SHOOTING = 0x8;
constexpr uint32_t FT_INPUT_CANCEL = 0x10;
constexpr int32_t FT_SHOOT_ACTION = 9;
constexpr float FT_COMPUTER_SHOT_DELAY = 0.5f;
constexpr float FT_WARNING_TIME = 4.0f;
// Stick magnitudes: at rest, a full push, and the wait-for-pass's leave.
constexpr float FT_STICK_REST = 0.5f;
constexpr float FT_STICK_FULL = 0.9f;
constexpr float FT_STICK_LEAVE_WAIT = 0.4f;
// Facial states of the routine, the set position and the shot.
constexpr int32_t FT_FACE_ROUTINE = 8;
constexpr int32_t FT_FACE_SET = 9;
constexpr int32_t FT_FACE_SHOOT = 10;

int32_t FtGameState() { return GameType_GetGameState(); }

float FtNow() {
    AI_CLOCK* clock = AI_GetGameClock();
    return clock ? static_cast<float>(clock->time) : 0.0f;
}

float FtFrameStep() { return AI_GetWorldClockLastStep(); }

void FtSetLock(AI_ACTOR* actor) {
    if (actor && actor->motion_data) actor->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;
}

void FtClearLock(AI_ACTOR* actor) {
    if (actor && actor->motion_data) actor->motion_data->flags &= ~MVS_FLAG_REQUEST_LOCK;
}

void FtSetBreakableLock(AI_ACTOR* actor) {
    if (MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor)) data->qbl_flags |= 1ull << 33;
}

AI_QBL_ACTOR* FtQbl(AI_ACTOR* actor) { return actor ? actor->AsQblActor() : nullptr; }

// The facing argument that turns the actor toward the basket his team attacks.
int32_t FtFacingBasket(AI_ACTOR* actor) {
    const int32_t base = AI_GetOffenseDirection() < 1 ? 0x8000 : 0;
    return base - static_cast<int32_t>(Mvs_GetActorDirection(actor));
}

void FtPlay(AI_ACTOR* actor, const void* animation, int32_t turn) {
    if (!animation) return;
    AnimActor_PlayAnimation(actor, static_cast<const ANM_ANIMATION*>(animation), 0.0f, 0.0f, 1.0f, turn, true, 0,
                            nullptr);
}

// A new state made current whatever the lock; a state the heap cannot give
// leaves the actor where he is.
template <typename STATE>
STATE* FtChangeNow(AI_ACTOR* actor) {
    STATE* state = AI_New<STATE>(actor);
    if (!state) return nullptr;
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(state), 0);
    return state;
}

// A new state asked for: refused while the actor's state lock is set.
template <typename STATE>
bool FtRequest(AI_ACTOR* actor) {
    STATE* state = AI_New<STATE>(actor);
    if (!state) return false;
    return Mvs_TryChangeState(AI_REF_PTR<MVS_STATE>(state));
}

const PLAYERDATA* FtPlayer(AI_ACTOR* actor) { return AI_GetActorPlayerData(actor); }

const void* FtSetAnimation(AI_ACTOR* actor) {
    const PLAYERDATA* player = FtPlayer(actor);
    return player ? FreeThrowAnims_GetSet(player) : nullptr;
}

// Each axis is rounded to two decimals first, so a reading just below 0.9
// never counts as a full push.
float FtRoundAxis(float value) { return std::round(value * 100.0f) * 0.01f; }

bool FtSlotPressedAny(int32_t slot, uint32_t mask) {
    if (slot < 0) return false;
    if (CoachPanel_IsSlotCaptured(slot)) return false;
    return (Lockstep_GetSlotPressedButtons(slot, 0) & mask) != 0;
}

void FtForEachController(uint32_t set_bits, uint32_t clear_bits) {
    AI_ACTOR_ITERATOR it{};
    for (AI_QBL_ACTOR* actor = it.First(); actor; actor = it.Next()) {
        if (!actor->controller) continue;
        actor->controller->flags = (actor->controller->flags | set_bits) & ~clear_bits;
    }
}

bool FtIsComputerShooter(const CON_CONTROLLER* controller) {
    if (!controller) return true;
    return FreeThrow_IsComputerControlled(controller) || (controller->flags & FT_CONTROLLER_CPU_ASSIST);
}

// The input-hold flag on every controller while nobody may move during the
// free throw: a computer shooter, a situation with its set-up flags, or a
// shooter whose controller asks for it.
void FreeThrow_FreezeInputs(AI_ACTOR* shooter) {
    const CON_CONTROLLER* controller = shooter->controller;
    const bool computer = FtIsComputerShooter(controller);
    const bool situation = Situation_IsRunning() && Situation_GetModeFlag();
    const bool asked = controller && (controller->flags & FT_CONTROLLER_CPU_ASSIST);
    if (computer || situation || asked) FtForEachController(FT_CONTROLLER_INPUT_HOLD, 0);
}

void FtChooseUserSlotIfNeeded(AI_ACTOR* actor) {
    const CON_CONTROLLER* controller = actor->controller;
    if (!FtIsComputerShooter(controller) && ft_control.user_slot < 0) ft_control.reselect_slot = 1;
    if (ft_control.reselect_slot && controller) FreeThrow_SelectUserSlot(controller);
}

// The first slot whose new press of the buttons takes over the computer's
// shot, or -1.
int32_t FtFindHurryingSlot(uint32_t mask) {
    for (int32_t slot = 0; slot < LOCKSTEP_SLOT_COUNT; ++slot)
        if (FtSlotPressedAny(slot, mask)) return slot;
    return -1;
}

// The user's stick and buttons: a full push once armed, or a new press of
// the skip buttons.
bool FtUserSkips(float magnitude) {
    if (!ft_control.skip_enabled) return false;
    if (ft_control.armed && magnitude >= FT_STICK_FULL) return true;
    return FtSlotPressedAny(ft_control.user_slot, FT_SKIP_BUTTONS);
}

void FtResetControllerInput(CON_CONTROLLER* controller) {
    if (!controller) return;
    controller->input.inputFlags = 0;
    controller->input.stickSpeed = 0.0f;
}

bool FtAnyLineupChangePending() { return Team_IsLineupChangePending(0) || Team_IsLineupChangePending(1); }

MVS_FREE_THROW_SCORING_STATE* FtCurrentScoringState(AI_ACTOR* actor) {
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    if (!state || !state->IsKindOf(MVS_FREE_THROW_SCORING_STATE::ClassId)) return nullptr;
    return static_cast<MVS_FREE_THROW_SCORING_STATE*>(state);
}

bool FtAnyPlayerInWorld() {
    AI_ACTOR_ITERATOR it{};
    for (AI_QBL_ACTOR* actor = it.First(); actor; actor = it.Next())
        if (actor->AsPlayer()) return true;
    return false;
}

bool FtIsKind(AI_REF_PTR<MVS_STATE> state, KZCLASSID id) { return state && state->IsKindOf(id) != nullptr; }

}  // namespace

FREE_THROW_CONTROL* FreeThrow_GetControl() { return &ft_control; }

int32_t GameMode_IsPracticeSubMode4() { return GameRules_GetValue(18) == 4 ? 1 : 0; }

void FreeThrow_InitModule() {
    ft_control = FREE_THROW_CONTROL{};
    ft_control.user_slot = -1;
    ft_control.reselect_slot = 1;
    ft_control.countdown = 0.0f;
    ft_last_quality = 0.0f;
    ft_last_grade = 0;
    FreeThrow_ClearLanePairs();
    FreeThrowMeter_Reset();
}

void FreeThrow_RequestSlotReselect() { ft_control.reselect_slot = 1; }

// --- who shoots --------------------------------------------------------------

int32_t FreeThrow_IsComputerControlled(const CON_CONTROLLER* controller) {
    if (!controller || controller->slot == -1) return 1;
    if (Situation_IsRunning() && (Situation_GetModeFlag() || Situation_GetStep() == 0)) return 1;
    return (controller->flags & FT_CONTROLLER_CPU_ASSIST) ? 1 : 0;
}

int32_t FreeThrow_SelectUserSlot(const CON_CONTROLLER* controller) {
    const bool no_slot = !controller || controller->slot == -1;
    const int32_t computer =
        no_slot || (Situation_IsRunning() && (Situation_GetModeFlag() || Situation_GetStep() == 0)) ? 1 : 0;
    const bool assist = controller && (controller->flags & FT_CONTROLLER_CPU_ASSIST);
    ft_control.user_slot = computer || assist ? -1 : controller->slot;
    FreeThrowMeter_SetUserSlot(ft_control.user_slot);
    ft_control.reselect_slot = 0;
    return computer;
}

float FreeThrow_GetStickMagnitude(int32_t slot) {
    if (slot < 0) return 0.0f;
    const float x = FtRoundAxis(Lockstep_GetSlotAxis(slot, 2));
    const float y = FtRoundAxis(Lockstep_GetSlotAxis(slot, 3));
    return std::sqrt(x * x + y * y);
}

// --- the chance of a release ---------------------------------------------------

float FreeThrow_GetMakeChance(float timing_error) {
    const float error = std::fabs(timing_error);
    if (error > 0.25f) return 0.0f;
    static const MATH_POINT error_curve[] = {{0.025f, 0.10f}, {0.05f, 0.13f}, {0.075f, 0.16f}, {0.1125f, 0.19f},
                                             {0.15f, 0.22f},  {0.2f, 0.25f},  {0.25f, 0.99f}};
    static const MATH_POINT skill_curve[] = {{0.5f, 4.5f}, {0.6f, 3.7f}, {0.7f, 2.8f}, {0.8f, 1.9f}, {0.9f, 1.4f}};
    const float a = Math_LookupPiecewiseLinear(error, error_curve, 7);
    const float b = Math_LookupPiecewiseLinear(ft_control.skill_window, skill_curve, 5);
    const float chance = 1.0f - a * b;
    return chance < 0.0f ? 0.0f : (chance > 1.0f ? 1.0f : chance);
}

int32_t FreeThrow_IsIdle() {
    if (ft_control.shoot_requested && !ft_control.released) return 0;
    AI_ACTOR_ITERATOR it{};
    for (AI_QBL_ACTOR* actor = it.First(); actor; actor = it.Next()) {
        MVS_STATE* state = Mvs_GetCurrentState(actor);
        if (state && state->IsKindOf(MVS_FREE_THROW_SET_STATE::ClassId)) return 0;
    }
    return 1;
}

int32_t FreeThrow_ShooterContactCallback(AI_ACTOR* actor) {
    FtClearLock(actor);
    FtRequest<MVS_QBL_NULL_STATE>(actor);
    return 1;
}

// --- class tests -------------------------------------------------------------

bool Mvs_IsFreeThrowSetState(AI_REF_PTR<MVS_STATE> state) { return FtIsKind(state, MVS_FREE_THROW_SET_STATE::ClassId); }
bool Mvs_IsFreeThrowShootState(AI_REF_PTR<MVS_STATE> state) {
    return FtIsKind(state, MVS_FREE_THROW_SHOOT_STATE::ClassId);
}
bool Mvs_IsFreeThrowSettingUpState(AI_REF_PTR<MVS_STATE> state) {
    return FtIsKind(state, MVS_FREE_THROW_SETTING_UP_STATE::ClassId);
}
bool Mvs_IsFreeThrowWaitState(AI_REF_PTR<MVS_STATE> state) { return FtIsKind(state, MVS_FREE_THROW_WAIT_STATE::ClassId); }
bool Mvs_IsFreeThrowRoutineState(AI_REF_PTR<MVS_STATE> state) {
    return FtIsKind(state, MVS_FREE_THROW_ROUTINE_STATE::ClassId);
}

int32_t FreeThrow_IsActorInSetState(AI_ACTOR* actor) {
    return Mvs_IsFreeThrowSetState(AI_REF_PTR<MVS_STATE>(Mvs_GetCurrentState(actor))) ? 1 : 0;
}

// --- the shooter's sequence ---------------------------------------------------

int32_t FreeThrow_StartRoutine(AI_QBL_ACTOR* actor) {
    if (!actor) return 0;
    if (Mvs_IsFreeThrowRoutineState(AI_REF_PTR<MVS_STATE>(Mvs_GetCurrentState(actor)))) return 0;
    FtClearLock(actor);
    int32_t changed = 0;
    if (GameMode_IsPracticeSubMode4()) {
        changed = FreeThrow_StartWaitForPass(actor) != nullptr;
    } else {
        changed = FtRequest<MVS_FREE_THROW_ROUTINE_STATE>(actor) ? 1 : 0;
    }
    FreeThrow_MarkRoutineStarted();
    return changed;
}

MVS_STATE* FreeThrow_StartWaitForPass(AI_QBL_ACTOR* actor) {
    MVS_STATE* state = FtChangeNow<MVS_FREE_THROW_WAIT_FOR_PASS_STATE>(actor);
    FtSetLock(actor);
    return state;
}

void FreeThrow_UpdateShooter(AI_QBL_ACTOR* actor) {
    if (!actor) return;
    if (Situation_IsRunning() && Situation_GetStep() != 0 && Situation_GetStep() != 6) return;
    AI_REF_PTR<MVS_STATE> current(Mvs_GetCurrentState(actor));
    if (Mvs_IsFreeThrowSettingUpState(current) || Mvs_IsFreeThrowSetState(current) ||
        Mvs_IsFreeThrowShootState(current) || Mvs_IsFreeThrowWaitState(current))
        return;
    if (FreeThrow_TryBeginSetUp(actor)) return;
    FtClearLock(actor);
    FtRequest<MVS_FREE_THROW_WAIT_STATE>(actor);
}

int32_t FreeThrow_TryBeginSetUp(AI_QBL_ACTOR* actor) {
    if (FreeThrow_IsHeld() || FtAnyLineupChangePending() || Presentation_IsBusy()) return 0;
    FtClearLock(actor);
    // A refused request still answers 1: the shooter is not parked in the
    // wait state, and the next frame's step tries again.
    if (!UserSettings_IsFreeThrowSetUpOn() || FtGameState() == FT_GAME_STATE_SHOOT_FOR_BALL)
        FtRequest<MVS_FREE_THROW_SET_STATE>(actor);
    else
        FtRequest<MVS_FREE_THROW_SETTING_UP_STATE>(actor);
    return 1;
}

void MVS_FREE_THROW_ROUTINE_STATE::Start() {
    const PLAYERDATA* player = FtPlayer(owner);
    const void* routine = player ? FreeThrowAnims_GetRoutine(player) : nullptr;
    ft_control.skip_enabled = 1;
    if (routine) {
        FtPlay(owner, routine, FtFacingBasket(owner));
        FtSetLock(owner);
    }
    FtSetBreakableLock(owner);
    if (AI_QBL_ACTOR* actor = FtQbl(owner)) Facial_RequestState(actor, FT_FACE_ROUTINE);
}

void MVS_FREE_THROW_ROUTINE_STATE::Update() {
    if (FtGameState() == FT_GAME_STATE_NEW_POSSESSION) {
        FtClearLock(owner);
        return;
    }
    const float magnitude = FreeThrow_GetStickMagnitude(ft_control.user_slot);
    if (!FtUserSkips(magnitude)) return;
    FtChangeNow<MVS_FREE_THROW_WAIT_FOR_PASS_STATE>(owner);
    FtSetLock(owner);
}

void MVS_FREE_THROW_ROUTINE_STATE::End() { MVS_QBL_STATE::End(); }

int32_t MVS_FREE_THROW_ROUTINE_STATE::AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) {
    (void)event, (void)request;
    AI_ACTOR* actor = owner;
    FtChangeNow<MVS_FREE_THROW_WAIT_FOR_PASS_STATE>(actor);
    FtSetLock(actor);
    return 1;
}

void MVS_FREE_THROW_WAIT_FOR_PASS_STATE::Start() {
    const PLAYERDATA* player = FtPlayer(owner);
    FtPlay(owner, player ? FreeThrowAnims_GetWaitForPass(player) : nullptr, FtFacingBasket(owner));
    if (AI_QBL_ACTOR* actor = FtQbl(owner)) Facial_RequestState(actor, FT_FACE_ROUTINE);
}

void MVS_FREE_THROW_WAIT_FOR_PASS_STATE::Update() {
    const bool at_the_line = FtGameState() == GAME_STATE_FREE_THROWS || FreeThrow_IsEntryPending();
    const float stick = owner->controller ? owner->controller->input.stickSpeed : 0.0f;
    if (at_the_line && stick < FT_STICK_LEAVE_WAIT) return;
    MVS_QBL_STATE::AnimOver(nullptr, -1);
}

void MVS_FREE_THROW_WAIT_FOR_PASS_STATE::End() { MVS_QBL_STATE::End(); }

void MVS_FREE_THROW_WAIT_STATE::Start() {
    const void* animation = nullptr;
    if (FtGameState() == FT_GAME_STATE_SHOOT_FOR_BALL)
        animation = nullptr;  // the shoot-for-ball waits are resolved by id when the content carries them
    else
        animation = FtSetAnimation(owner);
    FtPlay(owner, animation, 0);
    FtSetLock(owner);
    shot.stand_position = KZVECTOR4{0, 0, 0, 0};
    FtSetBreakableLock(owner);
    if (AI_QBL_ACTOR* actor = FtQbl(owner)) Facial_RequestState(actor, FT_FACE_SET);
}

void MVS_FREE_THROW_WAIT_STATE::Update() {
    if (AI_QBL_ACTOR* actor = FtQbl(owner)) FreeThrow_TryBeginSetUp(actor);
}

void MVS_FREE_THROW_SETTING_UP_STATE::Start() {
    const PLAYERDATA* player = FtPlayer(owner);
    const void* routine = player ? FreeThrowAnims_GetSettingUp(player) : nullptr;
    if (!routine) {
        FtChangeNow<MVS_FREE_THROW_SET_STATE>(owner);
        return;
    }
    FtPlay(owner, routine, FtFacingBasket(owner));
    FtSetLock(owner);
    FtSetBreakableLock(owner);
    ft_control.armed = 0;
    ft_control.released = 0;
    ft_control.shoot_requested = 0;
    ft_control.shot_by_button = 0;
    ft_control.skip_enabled = 1;
    ft_control.countdown = FREE_THROW_COUNTDOWN;
    FtResetControllerInput(owner->controller);
    FreeThrowMeter_SetUp();
    FreeThrow_FreezeInputs(owner);
    if (AI_QBL_ACTOR* actor = FtQbl(owner)) Facial_RequestState(actor, FT_FACE_SET);
}

void MVS_FREE_THROW_SETTING_UP_STATE::Update() {
    CON_CONTROLLER* controller = owner->controller;
    FtChooseUserSlotIfNeeded(owner);
    if (FtIsComputerShooter(controller)) {
        if (FtFindHurryingSlot(FT_SKIP_BUTTONS) >= 0) {
            FtClearLock(owner);
            AI_ACTOR* actor = owner;
            FtRequest<MVS_FREE_THROW_SET_STATE>(actor);
            BhvFtShooter_SetHurryFlag(1);
            FtForEachController(0, FT_CONTROLLER_INPUT_HOLD);
            return;
        }
    } else {
        const float magnitude = FreeThrow_GetStickMagnitude(ft_control.user_slot);
        if (magnitude <= FT_STICK_REST) ft_control.armed = 1;
        if (FtUserSkips(magnitude)) {
            FtClearLock(owner);
            BhvFtShooter_SetHurryFlag(1);
            FtRequest<MVS_FREE_THROW_SET_STATE>(owner);
            return;
        }
    }
    if (controller && (controller->input.inputFlags & FT_INPUT_CANCEL))
        FtClearLock(owner);
    else if (AI_QBL_ACTOR* actor = FtQbl(owner))
        FreeThrow_UpdateDistraction(actor);
}

int32_t MVS_FREE_THROW_SETTING_UP_STATE::AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) {
    (void)event, (void)request;
    FtClearLock(owner);
    FtRequest<MVS_FREE_THROW_SET_STATE>(owner);
    return 1;
}

void MVS_FREE_THROW_SET_STATE::Start() {
    ft_control.armed = 0;
    ft_control.released = 0;
    ft_control.shoot_requested = 0;
    ft_control.shot_by_button = 0;
    FtResetControllerInput(owner->controller);
    if (FtGameState() == FT_GAME_STATE_SHOOT_FOR_BALL)
        animation = nullptr;  // the two fixed set animations come with the shoot-for-ball content
    else
        animation = FtSetAnimation(owner);
    FtPlay(owner, animation, FtFacingBasket(owner));
    FtSetLock(owner);
    FtSetBreakableLock(owner);
    // The meter's target: the player's free-throw value widened by the
    // difficulty, 0.7 for anyone else.
    AI_QBL_ACTOR* qbl = FtQbl(owner);
    if (qbl && qbl->AsPlayer()) {
        const float value = AI_GetFreeThrowValue(owner);
        const float high = value + 0.2f;
        const float low = value - 0.2f;
        const float target = high + (low - high) * AI_GetDifficultyFraction();
        ft_control.skill_window = target < low ? low : (target > high ? high : target);
    } else {
        ft_control.skill_window = 0.7f;
    }
    FreeThrowMeter_Arm(1);
    AI_QBL_ACTOR* actor = FtQbl(owner);
    FreeThrowMeter_SetScoringSide(actor && actor->team == AI_GetTeam(0) ? 1 : 0);
    if (owner->controller) owner->controller->flags &= ~FT_CONTROLLER_SHOOTING;
    shot.stand_position = KZVECTOR4{0, 0, 0, 0};
    ft_control.countdown = FREE_THROW_COUNTDOWN;
    OnlineRules_OnGameEvent(8);
    FreeThrow_FreezeInputs(owner);
    if (actor) Facial_RequestState(actor, FT_FACE_SET);
}

void MVS_FREE_THROW_SET_STATE::Update() {
    const int32_t game_state = FtGameState();
    if (game_state != GAME_STATE_FREE_THROWS && game_state != FT_GAME_STATE_SHOOT_FOR_BALL) return;
    CON_CONTROLLER* controller = owner->controller;
    if (controller) controller->flags &= ~FT_CONTROLLER_SHOOTING;
    if (controller && (controller->input.inputFlags & FT_INPUT_CANCEL)) {
        FtClearLock(owner);
        return;
    }
    FtChooseUserSlotIfNeeded(owner);
    if (ft_control.user_slot >= 0) {
        const bool counts = !CoachPanel_IsSlotCaptured(ft_control.user_slot) || GameType_IsOnline();
        if (counts) {
            const float magnitude = FreeThrow_GetStickMagnitude(ft_control.user_slot);
            if (magnitude <= FT_STICK_REST) ft_control.armed = 1;
            if (ft_control.armed && magnitude >= FT_STICK_FULL) ft_control.shoot_requested = 1;
            if (Input_IsSlotActionActive(ft_control.user_slot, FT_SHOOT_ACTION)) {
                ft_control.shoot_requested = 1;
                ft_control.shot_by_button = 1;
            }
            if (!GameMode_IsPracticeSubMode4()) {
                ft_control.countdown -= FtFrameStep();
                if (!(ft_control.countdown > 0.0f)) {
                    ft_control.shoot_requested = 1;
                    FreeThrowMeter_SetTimedOut(1);
                }
            }
        }
        if (ft_control.countdown < FT_WARNING_TIME) FreeThrowMeter_Warn(1);
    }
    const bool lineup_pending = FtAnyLineupChangePending();
    const bool computer = FtIsComputerShooter(controller);
    if (!lineup_pending && computer && owner->motion_data &&
        owner->motion_data->time_in_state > FT_COMPUTER_SHOT_DELAY && controller &&
        controller->command == FREE_THROW_SHOOT_COMMAND)
        ft_control.shoot_requested = 1;
    if (AI_QBL_ACTOR* actor = FtQbl(owner)) FreeThrow_UpdateDistraction(actor);
    if (lineup_pending || !ft_control.shoot_requested) {
        if (computer && !BhvFtShooter_GetHurryFlag() && FtFindHurryingSlot(FT_HURRY_BUTTON) >= 0) {
            FtClearLock(owner);
            BhvFtShooter_SetHurryFlag(1);
            AI_ACTOR* actor = owner;
            FtRequest<MVS_FREE_THROW_SET_STATE>(actor);
            FtForEachController(0, FT_CONTROLLER_INPUT_HOLD);
        }
        return;
    }
    FreeThrowMeter_SetDone();
    FreeThrowMeter_Hide(ft_control.shot_by_button);
    FtClearLock(owner);
    AI_ACTOR* actor = owner;
    FtRequest<MVS_FREE_THROW_SHOOT_STATE>(actor);
    TeamAI_OnFreeThrowShot(actor);
}

int32_t MVS_FREE_THROW_SET_STATE::AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) {
    (void)event, (void)request;
    const KZVECTOR4& stand = shot.stand_position;
    if (stand.x != 0.0f || stand.y != 0.0f || stand.z != 0.0f) {
        auto clamp = [](float v) { return v < -200.0f ? -200.0f : (v > 200.0f ? 200.0f : v); };
        AI_NudgeActor(owner, clamp(stand.x - owner->position.x), clamp(stand.z - owner->position.z));
    } else {
        shot.stand_position = owner->position;
    }
    FtPlay(owner, animation, FtFacingBasket(owner));
    return 1;
}

void MVS_FREE_THROW_SHOOT_STATE::Start() {
    shot.shot_type = FREE_THROW_SHOT_TYPE;
    const PLAYERDATA* player = FtPlayer(owner);
    const void* animation = player ? FreeThrowAnims_GetShoot(player) : nullptr;
    shot.timing_kind = player ? FreeThrowAnims_GetShotTimingKind(player) : 0;
    FreeThrowMeter_SetUpFromAnimation(static_cast<const ANM_ANIMATION*>(animation));
    static const MATH_POINT speed_curve[] = {{0.5f, 0.006f}, {0.6f, 0.007f}, {0.7f, 0.008f}, {0.8f, 0.009f},
                                             {0.9f, 0.010f}};
    static const float difficulty_curve[5] = {2.4f, 2.0f, 1.6f, 1.4f, 1.2f};
    FreeThrowMeter_SetSpeed(Math_LookupPiecewiseLinear(ft_control.skill_window, speed_curve, 5) *
                            AI_EvaluateDifficultyCurve(difficulty_curve));
    FtPlay(owner, animation, FtFacingBasket(owner));
    FtSetLock(owner);
    FtSetBreakableLock(owner);
    if (CON_CONTROLLER* controller = owner->controller) {
        controller->flags |= FT_CONTROLLER_SHOOTING;
        FtResetControllerInput(controller);
    }
    shot.release_start_time = FtNow();
    FtForEachController(0, FT_CONTROLLER_INPUT_HOLD);
    if (AI_QBL_ACTOR* actor = FtQbl(owner)) Facial_RequestState(actor, FT_FACE_SHOOT);
}

void MVS_FREE_THROW_SHOOT_STATE::Update() {
    CON_CONTROLLER* controller = owner->controller;
    if (controller && (controller->input.inputFlags & FT_INPUT_CANCEL) && !GameType_GetRuleFlag(10)) {
        FtClearLock(owner);
        FtChangeNow<MVS_QBL_NULL_STATE>(owner);
        return;
    }
    AI_QBL_ACTOR* actor = FtQbl(owner);
    if (!ft_control.released) {
        if (actor && FtGameState() != GAME_STATE_LIVE && !FtIsComputerShooter(controller))
            FreeThrowMeter_PadFeedback(actor);
        // A user's release read from the meter launches the ball as the
        // animation's token would.
        if (FreeThrowMeter_IsReleased() && actor && AI_GetActorBall(actor)) FreeThrow_ReleaseBall(actor);
    }
    if (AI_GetActorBall(owner)) return;
    AI_BALL* ball = AI_GetGameBall();
    const float stick = controller ? controller->input.stickSpeed : 0.0f;
    const int32_t game_state = FtGameState();
    if (ball && ball->state != AIBALL_STATE_SHOT && stick > 0.5f &&
        (game_state == GAME_STATE_LIVE || game_state == GAME_STATE_NEW_POSSESSION)) {
        FtClearLock(owner);
        FtChangeNow<MVS_QBL_NULL_STATE>(owner);
    }
}

void MVS_FREE_THROW_SHOOT_STATE::End() {
    MVS_QBL_STATE::End();
    OnlineRules_OnGameEvent(9);
}

void MVS_FREE_THROW_SHOOT_STATE::HandleBallToken(const ANIMATION_EVENT* event) {
    (void)event;
    if (AI_QBL_ACTOR* actor = FtQbl(owner)) FreeThrow_ReleaseBall(actor);
}

int32_t MVS_FREE_THROW_SHOOT_STATE::AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) {
    AI_ACTOR* actor = owner;
    const int32_t awarded = FreeThrowTrip_Get()->awarded;
    FtClearLock(actor);
    const int32_t remaining = FreeThrowTrip_GetRemaining();
    if (FtGameState() == GAME_STATE_FREE_THROWS && remaining > 0 && FtAnyPlayerInWorld()) {
        FreeThrow_StartWaitForPass(FtQbl(actor));
    } else {
        MVS_QBL_STATE::AnimOver(event, request);
    }
    if (awarded - remaining == 1) Director_QueueEvent(FREE_THROW_FIRST_SHOT_EVENT);
    return 1;
}

// --- the release ----------------------------------------------------------------

void FreeThrow_ReleaseBall(AI_QBL_ACTOR* actor) {
    AI_BALL* ball = AI_GetGameBall();
    if (!actor || !ball || (ball->holder != actor && AI_GetActorBall(actor) != ball)) return;
    MVS_FREE_THROW_SCORING_STATE* scoring = FtCurrentScoringState(actor);
    float quality = 0.0f;
    int32_t grade = 3;
    if (FreeThrowMeter_IsAutomatic() || FtIsComputerShooter(actor->controller)) {
        quality = FreeThrow_AdjustForClutch(actor, AI_GetFreeThrowValue(actor));
        const bool late = GameClock_GetPeriod() > 3 && GameClock_GetPeriodTimeLeft() <= 5.0f;
        if (late && FreeThrow_GetMissIntent(actor) == -2) quality = 0.0f;
        ft_control.released = 1;
    } else {
        const float value = FreeThrowMeter_GetValue();
        grade = FreeThrowMeter_IsPerfect() ? 3 : FreeThrowMeter_Grade(value);
        quality = FreeThrowMeter_IsPerfect() ? 1.0f : FreeThrow_GetQuality(value);
        ft_control.released = FreeThrowMeter_IsReleased();
    }
    if (scoring) scoring->shot.release_style = scoring->GetStateType() == 26 ? scoring->shot.release_style : 0;
    ft_last_quality = quality;
    ft_last_grade = grade;
    if (ball->owner == actor) ball->DetachPropFromActor();
    ball->holder = nullptr;
    ball->previous_holder = actor;
    ball->ChangeStateType(AIBALL_STATE_SHOT);
    AiTrace_Record("FreeThrow_ReleaseBall", quality, static_cast<float>(grade));
    FREE_THROW_TRIP* trip = FreeThrowTrip_Get();
    ++trip->taken;
    if (trip->taken >= trip->awarded) FreeThrow_EndSequence();
}

float FreeThrow_GetLastReleaseQuality() { return ft_last_quality; }
int32_t FreeThrow_GetLastReleaseGrade() { return ft_last_grade; }

void FreeThrow_EndSequence() { FreeThrow_StartLaneBoxouts(); }
