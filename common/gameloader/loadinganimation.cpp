#include "common/gameloader/loadinganimation.h"

#include <initializer_list>

#include "common/gameloader/loadinganimationmanager.h"
#include "common/menus/menustack.h"
#include "common/kzui/kzuielementresource.h"

void LOADING_ANIMATION_STATE::Unlink() {
    previous->next = next;
    next->previous = previous;
    next = previous = this;
}

LOADING_ANIMATION::LOADING_ANIMATION(const LOADING_ANIMATION_SETUP& setup) : setup_(setup) {
    if (setup_.next_kind == 0) setup_.next_kind = 3;
}

LOADING_ANIMATION::~LOADING_ANIMATION() { ClearStates(); }

void LOADING_ANIMATION::Enter(MENUKIT_MENU_STACK*) {
    state_time_ = 0.0f;
    if (IsStateQueueEmpty()) BuildStateQueue();
}

void LOADING_ANIMATION::Advance(MENUKIT_MENU_STACK* stack) {
    if (!CanAdvance()) return;
    advanced_ = 1;
    for (LOADING_ANIMATION_STATE* state = queue_.next; state != &queue_; state = state->next) state->Abort(stack);
    LoadingAnimationManager_SetOkToStart(1);
}

void LOADING_ANIMATION::OnBack(MENUKIT_MENU_STACK* stack) {
    if (stack) stack->MarkInputHandled();
}

void LOADING_ANIMATION::Update(MENUKIT_MENU_STACK* stack) {
    StepStates(stack);
    if (!layout_root_ && setup_.layout_name != 0) layout_root_ = KZUI_FindLayout(setup_.layout_name);
    if (LoadingAnimationManager_AreCharactersLoaded() && !LoadingAnimationManager_IsWaitTextCleared())
        LoadingAnimationManager_SetWaitText(LOADINGANIMATION_WAIT_TEXT_CHARACTERS_READY);
    UpdateScreen();
}

int32_t LOADING_ANIMATION::CanAdvance() {
    // Only a local player can move a screen on, once, before the game may start.
    return local_players_ > 0 && !LoadingAnimationManager_IsLoadFinished() && !LoadingAnimationManager_IsOkToStart()
               ? 1
               : 0;
}

void LOADING_ANIMATION::BuildStateQueue() {
    for (int32_t index : {0, 1, 3, 4, 5, 6, 7, 8, 9}) AppendState(LoadingAnimationManager_GetState(index));
    InsertStateAfter(LoadingAnimationManager_GetExtraState(0), LoadingAnimationManager_GetState(6));
}

int32_t LOADING_ANIMATION::StepStates(MENUKIT_MENU_STACK* stack) {
    LOADING_ANIMATION_STATE* state = GetFirstState();
    if (!state) return 1;
    if (state_time_ == 0.0f) {
        LoadingAnimationManager_NoteStateEntered(state);
        state->Enter(stack);
    }
    state_time_ += stack ? stack->frame_time : 0.0f;
    if (state->IsDone(stack) != 1) return 0;
    if (GetFirstState() == state) {
        state->Exit(stack);
        state_time_ = 0.0f;
    }
    state->Unlink();
    return 0;
}

void LOADING_ANIMATION::InsertStateBefore(LOADING_ANIMATION_STATE* state, LOADING_ANIMATION_STATE* before) {
    if (!state || !before) return;
    state->Unlink();
    state->next = before;
    state->previous = before->previous;
    before->previous->next = state;
    before->previous = state;
}

void LOADING_ANIMATION::InsertStateAfter(LOADING_ANIMATION_STATE* state, LOADING_ANIMATION_STATE* after) {
    if (after) InsertStateBefore(state, after->next);
}

void LOADING_ANIMATION::RemoveState(LOADING_ANIMATION_STATE* state) {
    if (state) state->Unlink();
}

void LOADING_ANIMATION::ClearStates() {
    while (!IsStateQueueEmpty()) queue_.next->Unlink();
}
