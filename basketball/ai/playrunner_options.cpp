#include "basketball/ai/playrunner_options.h"

namespace {

constexpr float kPlayOptionGiveUpSeconds = 10.0f;

bool PlayOptionIsReceiver(int32_t status) {
    return status == PLAY_SLOT_RECEIVER || status == PLAY_SLOT_RECEIVER_BALL_UNDER_WAY;
}

bool PlayOptionIsScreener(int32_t status) {
    return status == PLAY_SLOT_SCREENER_GROUP1 || status == PLAY_SLOT_SCREENER_GROUP2;
}

void PlayOptionReleaseReceiver(PLAY_SLOT_STATE* slot) {
    slot->Status = PLAY_SLOT_MOVING;
    slot->ReceiverFlag = 0;
    slot->LeadPass = 0;
    slot->Target = KZVECTOR4{};
}

// Once an option is taken no other branch of it may fire: every slot forgets
// its branches and keeps at most the path it is on.
void PlayOptionClearPending(PLAY_RUNNER_STATE* state) {
    state->PendingOption = PLAY_OPTION_NONE;
    for (PLAY_SLOT_STATE& slot : state->Slots) {
        slot.Branch = 0;
        slot.Paths[0].Branch = 0;
        slot.Paths[1].Branch = 0;
        if (slot.PathCount > 1) slot.PathCount = 1;
    }
}

bool PlayOptionSlotValid(int32_t slot) { return slot >= 0 && slot < 5; }

void PlayOptionResolveScreen(PLAY_RUNNER_STATE* state, int32_t slot, int32_t entry, PLAY_OPTION_EFFECTS* effects) {
    if (slot == state->OptionSlot) {
        const int32_t kept = entry == 0 ? PLAY_SLOT_SCREENER_GROUP1 : PLAY_SLOT_SCREENER_GROUP2;
        for (int32_t i = 0; i < 5; ++i) {
            PLAY_SLOT_STATE& other = state->Slots[i];
            if (!PlayOptionIsScreener(other.Status)) continue;
            if (other.Status == kept) {
                other.Position = other.Paths[0].End;
            } else {
                other.Status = PLAY_SLOT_IDLE;
                effects->EndedScreens |= 1u << i;
            }
        }
        return;
    }
    if (PlayOptionSlotValid(state->OptionSlot)) {
        PLAY_SLOT_STATE& runner = state->Slots[state->OptionSlot];
        if (runner.Status == PLAY_SLOT_MOVING) {
            runner.Status = PLAY_SLOT_IDLE;
            effects->DropOptionRunOffScreen = true;
        }
    }
    for (int32_t i = 0; i < 5; ++i) {
        if (!PlayOptionIsScreener(state->Slots[i].Status)) continue;
        state->Slots[i].Status = PLAY_SLOT_IDLE;
        effects->EndedScreens |= 1u << i;
    }
}

}  // namespace

int32_t PlayRunner_GetSlotOfActor(const void* const slot_actors[5], const void* actor) {
    if (!slot_actors || !actor) return -1;
    for (int32_t i = 0; i < 5; ++i)
        if (slot_actors[i] == actor) return i;
    return -1;
}

int PlayStep_GetReadiness(int32_t actor_slot, bool holds_ball, const PLAY_RUNNER_STATE* state, float elapsed,
                          float delay) {
    if (!holds_ball) return 1;
    // An actor outside the play reads no slot of his own: the play waits on
    // its ball holder's slot instead.
    const int32_t slot = PlayOptionSlotValid(actor_slot) ? actor_slot : state->BallHolder;
    if (PlayOptionSlotValid(slot) && state->Slots[slot].Status == PLAY_SLOT_IDLE) return 0;
    return elapsed - delay >= kPlayOptionGiveUpSeconds ? 2 : 1;
}

PLAY_OPTION_EFFECTS PlayRunner_ChooseOption(PLAY_RUNNER_STATE* state, int32_t slot) {
    PLAY_OPTION_EFFECTS effects;
    if (!PlayOptionSlotValid(slot)) return effects;
    for (int32_t i = 0; i < 5; ++i)
        if (i != slot && PlayOptionIsReceiver(state->Slots[i].Status)) PlayOptionReleaseReceiver(&state->Slots[i]);
    state->BallHolder = slot;
    if (state->Slots[slot].Branch > 0) effects.ContinueAt = state->Slots[slot].Branch;
    PlayOptionClearPending(state);
    return effects;
}

PLAY_OPTION_EFFECTS PlayRunner_TakePendingPass(PLAY_RUNNER_STATE* state) {
    PLAY_OPTION_EFFECTS effects;
    if (state->PendingOption != PLAY_OPTION_PASS || !PlayOptionSlotValid(state->OptionSlot)) return effects;
    const int32_t branch = state->Slots[state->OptionSlot].Branch;
    if (branch == 0) return effects;
    for (PLAY_SLOT_STATE& other : state->Slots)
        if (other.Status == PLAY_SLOT_PASSER || PlayOptionIsReceiver(other.Status)) PlayOptionReleaseReceiver(&other);
    effects.ContinueAt = branch;
    effects.DropOptionPass = true;
    PlayOptionClearPending(state);
    return effects;
}

PLAY_OPTION_EFFECTS PlayRunner_ResolveOption(PLAY_RUNNER_STATE* state, int32_t slot, int32_t entry) {
    PLAY_OPTION_EFFECTS effects;
    if (!PlayOptionSlotValid(slot) || entry < 0 || entry > 1) return effects;
    PLAY_SLOT_STATE& taker = state->Slots[slot];
    if (entry >= taker.PathCount || state->PendingOption == PLAY_OPTION_NONE || taker.Paths[entry].Branch == 0)
        return effects;
    const int32_t branch = taker.Paths[entry].Branch;
    taker.Position = taker.Paths[entry].End;
    taker.Paths[0] = taker.Paths[entry];
    taker.PathCount = 1;
    const int32_t settled = taker.Handoff ? PLAY_SLOT_IDLE : PLAY_SLOT_MOVING;
    taker.Status = settled;
    if (state->PendingOption == PLAY_OPTION_PASS) {
        for (PLAY_SLOT_STATE& other : state->Slots) {
            if (other.Status == PLAY_SLOT_PASSER)
                other.Status = settled;
            else if (PlayOptionIsReceiver(other.Status))
                PlayOptionReleaseReceiver(&other);
        }
        effects.DropOptionPass = true;
    } else if (state->PendingOption == PLAY_OPTION_SCREEN) {
        PlayOptionResolveScreen(state, slot, entry, &effects);
    }
    if (branch > 0) effects.ContinueAt = branch;
    PlayOptionClearPending(state);
    return effects;
}
