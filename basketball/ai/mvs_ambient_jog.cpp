#include "basketball/ai/mvs_ambient_jog.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ambient_context.h"
#include "basketball/ai/mvs_ambient_stand.h"
#include "basketball/ai/world_start.h"
#include "basketball/gameflow/gameclock.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

// Context bit of a spot far along the court, and the bits compared instead
// when it is near.
constexpr uint64_t JOG_FAR_SPOT_BIT = 0x1000000000ull;
constexpr uint64_t JOG_NEAR_SPOT_BITS = 0x3FF00000000ull;
constexpr float JOG_FAR_SPOT_DISTANCE = 914.4f;
constexpr uint64_t JOG_OFF_BASKET_BIT = 0x4000ull;
constexpr int32_t JOG_OFF_BASKET_ANGLE = 6371;
constexpr int32_t JOG_START_TURN_TOLERANCE = 8192;
constexpr int32_t JOG_TRAVEL_TURN_TOLERANCE = 6736;
constexpr int32_t JOG_FACING_TOLERANCE = 5461;
constexpr uint8_t JOG_CLASS_TURN_KINDS = AMBIENT_CLASS_TURN_MOVING | AMBIENT_CLASS_TURN_STANDING;
// Full turn speed, 16-bit units a second, and its ramp over the steering time.
constexpr float JOG_TURN_SPEED = 11833.0f;
constexpr float JOG_RAMP_START = 0.4f;
constexpr float JOG_RAMP_LENGTH = 0.6f;
constexpr float JOG_RAMP_FLOOR = 0.2f;

float JogUniform() { return KZRandom_ToUnitFloat(KZRandom_Next(AI_GetRandom())); }

int32_t JogSigned(int32_t angle) { return static_cast<int16_t>(static_cast<uint16_t>(angle & 0xffff)); }

int32_t JogAbs(int32_t value) { return value < 0 ? -value : value; }

// Every context bit the entry needs is shown by the actor.
bool JogWordsMatch(const uint64_t entry[2], const uint64_t actor[2]) {
    return (entry[0] & ~actor[0]) == 0 && (entry[1] & ~actor[1]) == 0;
}

uint32_t JogMoodClass(uint32_t mood_bits) {
    for (uint32_t bit = 1; bit <= 8; bit <<= 1)
        if (mood_bits & bit) return bit;
    return 1;
}

}  // namespace

bool Mvs_AmbientWeightQualifies(float weight) { return weight >= 1.0f || JogUniform() < weight; }

bool Mvs_AmbientOfferWeighted(float* running_sum, float weight) {
    *running_sum += weight;
    return *running_sum > 0.0f && weight / *running_sum > JogUniform();
}

uint8_t Mvs_GetAmbientGaitClass(int32_t gait_level, int32_t motion_mode_type) {
    if (gait_level <= 2 || motion_mode_type != 0) return 1;
    return gait_level < 4 ? 2 : 4;
}

int32_t Mvs_PickAmbientJogEntry(AI_ACTOR* actor, const KZVECTOR4& destination, const AMBIENT_ANIM_ENTRY* entries,
                                int32_t count, const AMBIENT_JOG_REQUEST& request, AMBIENT_JOG_CHOICE* out) {
    if (!actor || !entries) return 0;
    const float dx = destination.x - actor->position.x, dz = destination.z - actor->position.z;
    const float distance = std::sqrt(dx * dx + dz * dz);
    if (distance <= AMBIENT_JOG_MIN_DISTANCE) return 0;

    AMBIENT_CONTEXT context;
    Ambient_BuildContext(actor, 0, 0, 0, &context);
    const uint32_t mood_class = JogMoodClass(context.mood_bits);
    const int32_t direction = static_cast<int32_t>(Mvs_GetActorDirection(actor));
    const int32_t desired =
        actor->motion_data ? static_cast<int32_t>(actor->motion_data->desired_direction) : direction;
    const int32_t start_heading = request.slow ? direction : desired;
    const int32_t heading_to_spot = static_cast<int32_t>(AI_HeadingOf(dx, dz));

    // A spot far along the court shows the far bit; a near one shows none
    // of the far-travel bits, so entries needing any of them fail.
    if (std::fabs(dz) >= JOG_FAR_SPOT_DISTANCE)
        context.words[0] |= JOG_FAR_SPOT_BIT;
    else
        context.words[0] &= ~(JOG_FAR_SPOT_BIT | JOG_NEAR_SPOT_BITS);
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    const int32_t heading_to_basket =
        static_cast<int32_t>(AI_HeadingOf(basket.x - actor->position.x, basket.z - actor->position.z));
    if (JogAbs(JogSigned(heading_to_spot - heading_to_basket)) > JOG_OFF_BASKET_ANGLE)
        context.words[1] |= JOG_OFF_BASKET_BIT;
    else
        context.words[1] &= ~JOG_OFF_BASKET_BIT;
    uint64_t mirrored_words[2];
    Ambient_MirrorContextWords(context.words, mirrored_words);

    float weight_sum = 0.0f;
    int32_t found = 0;
    for (int32_t i = 0; i < count; ++i) {
        const AMBIENT_ANIM_ENTRY& entry = entries[i];
        const uint32_t moods = (entry.selection >> AMBIENT_SELECTION_MOOD_SHIFT) & AMBIENT_SELECTION_MOOD_MASK;
        if (!(moods & mood_class) || !(entry.classes & request.classes)) continue;
        const uint32_t style = (entry.selection >> AMBIENT_SELECTION_STYLE_SHIFT) & AMBIENT_SELECTION_STYLE_MASK;
        if (style & ~context.style_bits) continue;
        if (entry.badges && !(entry.badges & context.badges)) continue;
        if (!request.dunk && distance < entry.travel_distance) continue;
        const bool lead_in = (entry.classes & request.classes & JOG_CLASS_TURN_KINDS) != 0;
        for (int32_t mirrored = 0; mirrored < 2; ++mirrored) {
            const void* animation = mirrored ? entry.mirror : entry.animation;
            if (!animation) continue;
            const int32_t sign = mirrored ? -1 : 1;
            if (!JogWordsMatch(entry.context_words, mirrored ? mirrored_words : context.words)) continue;
            if (!lead_in) {
                const int32_t turn = sign * (request.slow ? entry.whole_turn : entry.start_turn);
                if (JogAbs(JogSigned(heading_to_spot - start_heading - turn)) > JOG_START_TURN_TOLERANCE) continue;
                if (!request.slow &&
                    JogAbs(JogSigned(sign * entry.travel_turn - (desired - direction))) > JOG_TRAVEL_TURN_TOLERANCE)
                    continue;
            }
            if (JogAbs(Mvs_GetContextFacingError(actor, entry.context_words, heading_to_spot + sign * entry.facing_turn)) >
                JOG_FACING_TOLERANCE)
                continue;
            if (!Mvs_AmbientWeightQualifies(entry.weight)) continue;
            if (!Ambient_PassesSpaceTest(actor, entry.fit_value, request.strict)) continue;
            if (!Mvs_AmbientOfferWeighted(&weight_sum, entry.weight)) continue;
            *out = AMBIENT_JOG_CHOICE{};
            out->animation = animation;
            out->context_words[0] = entry.context_words[0];
            out->context_words[1] = entry.context_words[1];
            out->style_bits = style;
            out->mood_class = mood_class;
            out->badges = entry.badges;
            out->value = entry.selection >> 27;
            out->jog_start = entry.jog_start;
            out->start_heading = start_heading;
            out->uses_lead_in = lead_in ? 1 : 0;
            out->strict = request.strict;
            out->slow = request.slow;
            out->moving_kind = (entry.classes & 2) ? 1 : 0;
            found = 1;
        }
    }
    return found;
}

const void* Mvs_PickTurnStartEntry(const AMBIENT_TURN_START_ENTRY* entries, int32_t count, int32_t angle,
                                   int32_t moving) {
    std::vector<const void*> candidates;
    for (int32_t i = 0; entries && i < count; ++i) {
        const AMBIENT_TURN_START_ENTRY& entry = entries[i];
        if ((entry.moving != 0) != (moving != 0)) continue;
        if (angle >= entry.minimum_angle && angle <= entry.maximum_angle && entry.animation)
            candidates.push_back(entry.animation);
        if (-angle >= entry.minimum_angle && -angle <= entry.maximum_angle && entry.mirror)
            candidates.push_back(entry.mirror);
    }
    if (candidates.empty()) return nullptr;
    const size_t pick = std::min(candidates.size() - 1, static_cast<size_t>(JogUniform() * candidates.size()));
    return candidates[pick];
}

void Mvs_MarkTurnStartKinds(AMBIENT_JOG_REQUEST* request, const AMBIENT_TURN_START_ENTRY* entries, int32_t count,
                            int32_t angle) {
    if (Mvs_PickTurnStartEntry(entries, count, angle, 1)) request->classes |= AMBIENT_CLASS_TURN_MOVING;
    if (Mvs_PickTurnStartEntry(entries, count, angle, 0)) request->classes |= AMBIENT_CLASS_TURN_STANDING;
}

int32_t Mvs_GetAmbientTurnLimit(float frame_time, float steering_time) {
    const float ramp = std::clamp((steering_time - JOG_RAMP_START) * (1.0f - JOG_RAMP_FLOOR) / JOG_RAMP_LENGTH +
                                      JOG_RAMP_FLOOR,
                                  JOG_RAMP_FLOOR, 1.0f);
    const int32_t full = static_cast<int32_t>(frame_time * JOG_TURN_SPEED);
    return static_cast<int32_t>(static_cast<float>(full) * ramp);
}

int32_t Mvs_TurnTowardInput(AI_ACTOR* actor, int32_t heading, float steering_time, int32_t free_turn) {
    // A free turn only matters while an animator blocks turning, which the
    // jog does not track yet.
    (void)free_turn;
    if (!actor || !actor->motion_data) return 0;
    const int32_t limit = Mvs_GetAmbientTurnLimit(AI_GetWorldClockLastStep(), steering_time);
    const int32_t wanted = JogSigned(heading - static_cast<int32_t>(actor->motion_data->steering_direction));
    const int32_t turn = std::clamp(wanted, -limit, limit);
    Mvs_TurnActorBy(actor, turn);
    actor->motion_data->last_turn = turn;
    return turn;
}
