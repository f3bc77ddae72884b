#include "basketball/ai/playcall_players.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_math.h"
#include "basketball/ai/playdata.h"
#include "basketball/gametypes/gametype.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr float kPlayCallValueScale = 0.010101f;  // 1 / 99
constexpr float kPlayCallCareerMinimumChance = 0.15f;
constexpr int32_t kPlayCallChoosableRanks = 3;
constexpr int32_t kPlayCallInboundState = 8;

float PlayCallRandom(KZRANDOM* random) { return KZRandom_ToUnitFloat(KZRandom_Next(random)); }

uint32_t PlayCallSlotBit(int32_t position) { return 1u << std::clamp(position - 1, 0, 4); }

float PlayCallFocusValue(const PLAY_FOCUS_CANDIDATE& candidate, bool targeting) {
    static const MATH_POINT kFocusCurve[] = {{0.0f, 0.001f}, {0.25f, 0.015f}, {0.5f, 0.125f}, {0.8f, 0.512f},
                                             {0.9f, 0.729f}, {0.95f, 0.857f},  {1.0f, 1.0f},    {1.25f, 1.25f}};
    const float value = candidate.value * kPlayCallValueScale;
    return targeting ? value : Math_LookupPiecewiseLinear(value, kFocusCurve, 8);
}

}  // namespace

uint32_t PlayCall_MakeFocusCall(uint32_t index, int32_t position) {
    return ((static_cast<uint32_t>(position) & 7u) << 20) | ((index & 0xFu) << 4) | PLAY_CALL_KIND_FOCUS;
}

float PlayCall_GetRhythmMultiplier(int32_t rhythm_level) {
    static const float kByLevel[] = {0.75f, 0.9f, 1.0f, 1.1f, 1.25f};
    return rhythm_level >= 0 && rhythm_level <= 4 ? kByLevel[rhythm_level] : 1.0f;
}

int32_t PlayCall_ChooseFocusCandidate(const PLAY_FOCUS_CANDIDATE* candidates, int32_t count, bool rank_flag,
                                      uint32_t slot_mask, bool targeting, KZRANDOM* random) {
    static const float kRankWeights[kPlayCallChoosableRanks] = {1.0f, 0.333f, 0.0f};
    if (!candidates || count <= 0) return -1;
    if (!random) random = KZRandom_GetGlobal();
    int32_t order[16];
    float values[16];
    count = std::min(count, 16);
    for (int32_t i = 0; i < count; ++i) {
        order[i] = i;
        values[i] = PlayCallFocusValue(candidates[i], targeting);
    }
    // Highest value first; equal values keep the court-list order.
    std::stable_sort(order, order + count, [&](int32_t a, int32_t b) { return values[a] > values[b]; });
    int32_t chosen = -1, career = -1;
    float sum = 0.0f;
    for (int32_t rank = 0; rank < count; ++rank) {
        const int32_t index = order[rank];
        if (candidates[index].career_player) {
            career = index;
            continue;
        }
        if (rank >= kPlayCallChoosableRanks || (slot_mask & PlayCallSlotBit(candidates[index].position)) == 0)
            continue;
        const float weight = values[index] * (rank_flag ? kRankWeights[rank] : 1.0f);
        sum += weight;
        if (sum <= 0.0f || PlayCallRandom(random) < weight / sum) chosen = index;
    }
    if (career >= 0 && (slot_mask & PlayCallSlotBit(candidates[career].position)) != 0) {
        const float own = values[career];
        const float share = own + sum > 0.0f ? own / (own + sum) : 1.0f;
        if (PlayCallRandom(random) < std::max(share, kPlayCallCareerMinimumChance)) return career;
    }
    return chosen;
}

void Player_GetPickAndRollSplit(float attribute75, float attribute76, float attribute108, float* roll, float* pop,
                                float* third) {
    const float r = std::clamp(attribute108 / 99.0f, 0.0f, 1.0f);
    const float t = attribute76 > 19.0f ? attribute76 : 0.0f;
    const float m = std::max(t + attribute75, 0.001f);
    *roll = r;
    *pop = (1.0f - r) * attribute75 / m;
    *third = (1.0f - r) * t / m;
}

bool PlayCall_IsUsable(uint32_t reference) {
    if (reference == 0) return false;
    const bool inbound_state = GameType_GetGameState() == kPlayCallInboundState;
    if ((reference & 0xFu) == PLAY_CALL_KIND_FOCUS) return !inbound_state;
    const PLAY_RECORD* play = PlayData_GetPlay(reference);
    if (!play) return false;
    return PlayData_IsInboundPlay(play) == inbound_state;
}

PLAY_SITUATION_CALL Team_GetSituationCall(int32_t situation, float possession_time_left) {
    switch (situation) {
        case 3:
        case 4:
            return possession_time_left > 15.0f ? PLAY_SITUATION_STAR_PLAY : PLAY_SITUATION_SHORT_CLOCK_CALL;
        case 5:
            return possession_time_left > 10.0f ? PLAY_SITUATION_LAST_SHOT_PLAY : PLAY_SITUATION_LATE_FOCUS_CALL;
        case 6:
        case 7:
            return PLAY_SITUATION_LATE_FOCUS_CALL;
        default:
            return PLAY_SITUATION_NONE;
    }
}

int32_t PlayCall_ChooseWeighted(const float* weights, int32_t count, KZRANDOM* random) {
    if (!weights || count <= 0) return -1;
    if (!random) random = KZRandom_GetGlobal();
    int32_t chosen = -1;
    float sum = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        sum = std::max(sum + weights[i], 0.001f);
        if (PlayCallRandom(random) < weights[i] / sum) chosen = i;
    }
    return chosen;
}

int32_t PlayCall_GetAttribute134Rating(float attribute134) {
    return std::clamp(static_cast<int32_t>(std::lround(attribute134 * 100.0f)), 25, 99);
}

float PlayCall_GetWeightedPlayerWeight(const PLAY_WEIGHTED_PLAYER& player, int32_t kind) {
    constexpr uint32_t kScreenerFocusKind = 3;
    switch (kind) {
        case 0:
            return player.attribute86;
        case 1:
            for (int32_t slot = 1; slot <= 4; ++slot)
                if (((player.focus_word >> (4 * (slot - 1))) & 0xFu) == kScreenerFocusKind)
                    return static_cast<float>(15 - slot);
            return static_cast<float>(player.position);
        case 2:
            return static_cast<float>(PlayCall_GetAttribute134Rating(player.attribute134));
        default:
            return 0.0f;
    }
}

uint32_t PlayCall_MakeShortHandedPickAndRoll(int32_t handler_position, int32_t screener_position) {
    const uint32_t positions = ((static_cast<uint32_t>(screener_position) * 8u) & 0x38u) |
                               (static_cast<uint32_t>(handler_position) & 7u);
    return (positions << 20) | PLAY_CALL_KIND_FOCUS;
}
