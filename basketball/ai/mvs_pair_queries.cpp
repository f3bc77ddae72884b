#include "basketball/ai/mvs_pair_queries.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/mvs_anim_graph_state.h"
#include "basketball/ai/mvs_pair_states.h"
#include "basketball/ai/mvs_support.h"

namespace {

constexpr int32_t kPairDenyType = 6;
constexpr int32_t kPairPassType = 30;
constexpr float kPairOffsetWeight = 0.000119599f;
constexpr float kPairQuarterTurn = 16384.0f;
constexpr float kPairTravelWeight = 0.00018311664f;
constexpr float kPairFacingWeight = 0.00009154994f;


int32_t PairStateType(AI_ACTOR* actor) {
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    return state ? state->GetStateType() : -1;
}

// Exchanges the plain and mirrored meaning of a post-up entry's flag word:
// the side bit and the hand bits 2/3 and 4/5.
uint32_t PairMirrorFlags(uint32_t flags) {
    const uint32_t swapped = ((flags & 0x4u) << 1) | ((flags & 0x8u) >> 1) | ((flags & 0x10u) << 1) | ((flags & 0x20u) >> 1);
    return (flags & ~0x3cu) | swapped;
}

const MVS_POST_MOVE kPostMoves[] = {
    {81, 0x10, 1, 1, 5, 0, 3, 3},        {79, 0x20, 1, 0, 3, 1, 8, 8},       {80, 0x40, 1, 0, 3, 3, 5, 5},
    {82, 0x80, 1, 0, 6, 0, 6, 6},        {58, 0x200, 0, 0, 3, 1, 14, 16},    {59, 0x400, 0, 0, 4, 3, 15, 18},
    {60, 0x100, 0, 0, 5, 0, 12, 12},     {61, 0x800, 0, 0, 6, 0, 13, 13},    {62, 0x1000, 0, 0, 6, 0, 13, 13},
    {57, 0x4000, 1, 0, 4, 3, 4, 4},      {56, 0x2000, 1, 0, 3, 1, 11, 11},   {72, 0x8000, 1, 0, 7, 1, 20, 20},
    {73, 0x10000, 1, 0, 7, 3, 20, 20},   {76, 0x40000, 1, 0, 3, 1, 11, 9},   {77, 0x80000, 1, 0, 3, 3, 10, 10},
    {74, 0x100000, 1, 0, 3, 1, 9, 9},    {75, 0x200000, 1, 0, 3, 3, 10, 10}, {78, 0x400000, 0, 0, 6, 0, 6, 2},
    {-1, 0x20000, 0, 0, 6, 0, 0, 1},     {-1, 0x4, 1, 0, 8, 0, 0, 0},        {-1, 0x8, 1, 0, 8, 0, 0, 0},
};

}  // namespace

bool Mvs_IsInDenyState(AI_ACTOR* actor) { return PairStateType(actor) == kPairDenyType; }

bool Mvs_IsInPassState(AI_ACTOR* actor) { return PairStateType(actor) == kPairPassType; }

AI_ACTOR* Mvs_GetGraphPartner(AI_ACTOR* actor) {
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    auto* graph = state && state->IsKindOf(MVS_ANIM_GRAPH_BASE_STATE::ClassId) ? static_cast<MVS_ANIM_GRAPH_BASE_STATE*>(state)
                                                                               : nullptr;
    return graph ? graph->partner : nullptr;
}

bool Mvs_IsDenyOffense(MVS_STATE* state) { return state && state->IsKindOf(MVS_DENY_OFFENSE_STATE::ClassId); }

bool Mvs_IsPostupOffense(MVS_STATE* state) { return state && state->IsKindOf(MVS_POSTUP2_OFFENSE_STATE::ClassId); }

bool Mvs_IsPostupDefense(MVS_STATE* state) { return state && state->IsKindOf(MVS_POSTUP2_DEFENSE_STATE::ClassId); }

int32_t Mvs_IsPostupOffenseMirrored(AI_ACTOR* actor) {
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    if (Mvs_IsPostupOffense(state)) return static_cast<MVS_POSTUP2_OFFENSE_STATE*>(state)->side;
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    return qbl && actor->position.x * static_cast<float>(AI_GetActorAttackDirection(qbl)) > 0.0f ? 1 : 0;
}

void Mvs_BreakDenyPair(AI_ACTOR* defender) {
    MVS_STATE* state = Mvs_GetCurrentState(defender);
    if (!state || state->GetStateType() != kPairDenyType ||
        !state->IsKindOf(MVS_ANIM_GRAPH_MULTI_DEFENSE_BASE_STATE::ClassId))
        return;
    AI_ACTOR* offense = Mvs_GetGraphPartner(defender);
    MVS_STATE* offense_state = offense ? Mvs_GetCurrentState(offense) : nullptr;
    if (offense_state && offense_state->GetStateType() == kPairDenyType &&
        offense_state->IsKindOf(MVS_ANIM_GRAPH_BASE_STATE::ClassId) &&
        !offense_state->IsKindOf(MVS_ANIM_GRAPH_MULTI_DEFENSE_BASE_STATE::ClassId))
        Mvs_ResetToNullState(offense);
    Mvs_ResetToNullState(defender);
}

uint32_t Mvs_PostupModeFlags(int32_t slot_kind) {
    static constexpr uint32_t kFlags[8] = {0, 0x4, 0x8, 0xa, 0x2, 0x3, 0x2, 0};
    return slot_kind < 0 ? 0u : kFlags[slot_kind > 7 ? 7 : slot_kind];
}

uint32_t Mvs_PostupAcceptedRequests(int32_t slot_kind, bool partner_free) {
    static constexpr uint32_t kAccepted[8] = {0, 0x7fff00, 0x7fff00, 0x7fff00, 0x7fff00, 0, 0x7fff00, 0x7fff00};
    const uint32_t accepted = slot_kind < 0 ? 0u : kAccepted[slot_kind > 7 ? 7 : slot_kind];
    return partner_free ? accepted & ~0x1f00u : accepted;
}

const MVS_POST_MOVE* Mvs_FindPostMove(int32_t move) {
    if (move < 0) return nullptr;
    for (const MVS_POST_MOVE& row : kPostMoves)
        if (row.move == move) return &row;
    return nullptr;
}

MVS_POSTUP_HAND_CLASS Mvs_PostupHandClass(uint64_t motion_flags) {
    if ((motion_flags & 0x40u) && (motion_flags & 0x2u)) return {4, 68};
    if (motion_flags & 0x40u) return {8, 72};
    if (motion_flags & 0x400000u) return {16, 92};
    if (motion_flags & 0x800000u) return {32, 108};
    return {0, 76};
}

bool Mvs_PostupEntryMatches(uint32_t entry_flags, MVS_POSTUP_HAND_CLASS hand, int32_t side, bool mirrored) {
    const uint32_t side_bit = side ? 1u : 0u;
    if (!mirrored) return (entry_flags & (hand.mask | 1u)) == (hand.value | side_bit);
    const uint32_t mask = PairMirrorFlags(hand.mask) | 1u;
    const uint32_t value = PairMirrorFlags(hand.value) | (side_bit ^ 1u);
    return (entry_flags & mask) == value;
}

float Mvs_PostupPairError(float entry_x, float entry_y, int32_t entry_angle, float x, float y, int32_t facing) {
    const int32_t angle_error = std::abs(AI_AngleDifference(static_cast<uint32_t>(facing), static_cast<uint32_t>(entry_angle)));
    if (angle_error >= 16385) return 1000.0f;
    const float dx = entry_x - x, dy = entry_y - y;
    const float turns = static_cast<float>(angle_error) / kPairQuarterTurn;
    return (dy * dy + dx * dx) * kPairOffsetWeight + turns * turns;
}

float Mvs_PostupHeadingError(int32_t travel, int32_t entry_turn, int32_t facing, int32_t entry_heading,
                             bool weigh_travel) {
    const float travel_error = weigh_travel ? static_cast<float>(AI_AngleDifference(static_cast<uint32_t>(travel), static_cast<uint32_t>(entry_turn))) * kPairTravelWeight : 0.0f;
    const float facing_error = static_cast<float>(AI_AngleDifference(static_cast<uint32_t>(facing), static_cast<uint32_t>(entry_heading))) * kPairFacingWeight;
    return travel_error * travel_error + facing_error * facing_error;
}

float Mvs_DenyEntryScore(float dx, float dy, int32_t facing_error) {
    const float turns = static_cast<float>(facing_error) / kPairQuarterTurn;
    return (dy * dy + dx * dx) * kPairOffsetWeight + turns * turns;
}
