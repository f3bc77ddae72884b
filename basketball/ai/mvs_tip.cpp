#include "basketball/ai/mvs_tip.h"

#include <cfloat>
#include <cmath>

#include "basketball/ai/ai_actor_iterator.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/anm_resources.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/jumpball_services.h"
#include "basketball/ai/mvs_support.h"
#include "basketball/ai/world_start.h"
#include "basketball/gameflow/gameclock.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

#define TIP_ROW(NAME, KIND) \
    MVS_TIP_ENTRY { KZStringCrcConst("Tip:" NAME), KZStringCrcConst("Tip:" NAME ":Mirror"), KIND }
const MVS_TIP_ENTRY tip_table[MVS_TIP_ENTRY_COUNT] = {
    TIP_ROW("Back", 0),    TIP_ROW("Side", 1),    TIP_ROW("Forward", 2), TIP_ROW("Across", 3),
    TIP_ROW("Forward2", 2), TIP_ROW("Any1", 4),   TIP_ROW("Any2", 5),    TIP_ROW("Side2", 1),
};
#undef TIP_ROW

// The direction class by the 45-degree sector of the tip heading off the
// line to the centre.
constexpr int32_t tip_sector_classes[8] = {2, 1, 1, 0, 0, 3, 3, 2};
// The class each entry kind 0..3 serves.
constexpr int32_t tip_kind_classes[4] = {2, 1, 0, 3};

constexpr float TIP_BASE_DISTANCE = 304.8f;
constexpr float TIP_DISTANCE_SPREAD = 243.84f;
// Below a centimetre of root travel a stop-turn clip counts as in place.
constexpr float STOP_TURN_IN_PLACE = 1.0f;
constexpr int32_t STOP_TURN_ANGLE_LIMIT_HEADING = 5462;
constexpr int32_t STOP_TURN_ANGLE_LIMIT_TURN = 5461;
constexpr float STOP_TURN_SCORE_UNIT = 0.00018311664f;

bool TipEntryFits(int32_t index, int32_t direction_class) {
    const int32_t kind = tip_table[index].kind;
    return kind > 3 || tip_kind_classes[kind] == direction_class;
}

bool TipSharesAnimation(int32_t a, int32_t b) {
    const MVS_TIP_ENTRY& x = tip_table[a];
    const MVS_TIP_ENTRY& y = tip_table[b];
    return x.plain_id == y.plain_id || x.plain_id == y.mirror_id || x.mirror_id == y.plain_id ||
           x.mirror_id == y.mirror_id;
}

MVS_TIP_STATE* TipStateOf(AI_ACTOR* actor) {
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    return state && state->IsKindOf(MVS_TIP_STATE::ClassId) ? static_cast<MVS_TIP_STATE*>(state) : nullptr;
}

int32_t TipSigned16(int32_t angle) { return AI_AngleDifference(static_cast<uint32_t>(angle), 0u); }

// Scores one form of a stop-turn entry: the squared turn error while both
// errors stay under 30 degrees.
float StopTurnScore(const MVS_STOP_TURN_ENTRY& entry, int32_t sign, int32_t heading_to_point, int32_t facing,
                    int32_t wanted) {
    const int32_t heading_error = std::abs(TipSigned16(heading_to_point - entry.heading * sign - wanted));
    const int32_t turn_error = TipSigned16(facing - entry.turn * sign - wanted);
    if (heading_error >= STOP_TURN_ANGLE_LIMIT_HEADING || std::abs(turn_error) >= STOP_TURN_ANGLE_LIMIT_TURN)
        return FLT_MAX;
    const float scaled = static_cast<float>(turn_error) * STOP_TURN_SCORE_UNIT;
    return scaled * scaled;
}

}  // namespace

const MVS_TIP_ENTRY* Mvs_GetTipTable() { return tip_table; }

int32_t Mvs_ChooseTipEntry(int32_t direction_class, int32_t other_entry_index) {
    int32_t chosen = -1;
    int32_t fitting = 0;
    for (int32_t i = 0; i < MVS_TIP_ENTRY_COUNT; ++i) {
        if (other_entry_index >= 0 && other_entry_index < MVS_TIP_ENTRY_COUNT && TipSharesAnimation(i, other_entry_index))
            continue;
        if (!TipEntryFits(i, direction_class)) continue;
        ++fitting;
        if (KZRandom_Next(AI_GetRandom()) % static_cast<uint64_t>(fitting) == 0) chosen = i;
    }
    return chosen;
}

int32_t Mvs_GetTipHeading(AI_ACTOR* jumper) {
    const int32_t degrees = static_cast<int32_t>(KZRandom_Next(AI_GetRandom()) % 41u) - 10;
    int32_t heading = degrees * 65536 / 360;
    AI_QBL_ACTOR* actor = jumper ? jumper->AsQblActor() : nullptr;
    const int32_t direction = actor && actor->team ? AI_GetOffenseDirection() : 1;
    if (direction > 0) heading += 0x8000;
    return heading & 0xffff;
}

void MVS_TIP_STATE::Start() {
    AI_ACTOR* jumper = owner;
    AI_QBL_ACTOR* self = jumper->AsQblActor();
    // The other jumper: a team-mate list's actor already tipping.
    int32_t other_index = -1;
    AI_ACTOR_ITERATOR it{};
    for (AI_QBL_ACTOR* actor = it.First(); actor; actor = it.Next()) {
        if (actor == self) continue;
        if (MVS_TIP_STATE* other = TipStateOf(actor)) other_index = other->entry_index;
    }
    tip_heading = Mvs_GetTipHeading(jumper);
    const int32_t to_centre = jumper->position.z > 0.0f ? 0x8000 : 0;
    const int32_t sector = ((TipSigned16(tip_heading - to_centre) + 0x10000 + 0x1000) & 0xffff) / 0x2000;
    const int32_t direction_class = tip_sector_classes[sector & 7];
    side_flag = TipSigned16(static_cast<int32_t>(Mvs_GetActorDirection(jumper)) - to_centre) > 0 ? 1 : 0;
    entry_index = Mvs_ChooseTipEntry(direction_class, other_index);
    const float r = KZRandom_ToUnitFloat(KZRandom_Next(AI_GetRandom()));
    tip_distance = TIP_BASE_DISTANCE + TIP_DISTANCE_SPREAD * r;
    if (jumper->motion_data) jumper->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;
    if (self && self->collision) self->collision->flags &= ~0x10u;
    if (entry_index >= 0) {
        const MVS_TIP_ENTRY& entry = tip_table[entry_index];
        const ANM_ANIMATION* animation = Anm_ResolveAnimationRef(side_flag ? entry.mirror_id : entry.plain_id);
        if (animation) AnimActor_BlendToAnimation(jumper, animation, 0.0f, 1.0f, tip_heading - static_cast<int32_t>(Mvs_GetActorDirection(jumper)));
    }
    Mvs_NoteTip();
}

void MVS_TIP_STATE::End() {
    AI_QBL_ACTOR* self = owner->AsQblActor();
    if (self && self->collision) self->collision->flags |= 1u;
    JumpBall_ResetTipCounter();
    MVS_QBL_STATE::End();
}

int32_t Mvs_SelectStopTurnAnim(float distance_to_point, float skeleton_scale, int32_t heading_to_point,
                               int32_t facing, int32_t wanted_heading, const MVS_STOP_TURN_ENTRY* table,
                               int32_t count, int32_t* out_mirrored) {
    int32_t best = -1;
    float best_score = FLT_MAX;
    int32_t best_mirrored = 0;
    for (int32_t i = 0; i < count; ++i) {
        const MVS_STOP_TURN_ENTRY& entry = table[i];
        const float reach = skeleton_scale * entry.distance;
        if (!(reach > 0.0f)) continue;
        const float ratio = distance_to_point / reach;
        const bool wide = entry.flags & 1u;
        if (ratio < (wide ? 0.5f : 0.75f) || ratio > (wide ? 2.0f : 1.0f)) continue;
        for (int32_t mirrored = 0; mirrored < (entry.has_mirror ? 2 : 1); ++mirrored) {
            const float score = StopTurnScore(entry, mirrored ? -1 : 1, heading_to_point, facing, wanted_heading);
            if (score < best_score) {
                best_score = score;
                best = i;
                best_mirrored = mirrored;
            }
        }
    }
    if (out_mirrored) *out_mirrored = best_mirrored;
    return best;
}

float Mvs_StopTurnSpeedScale(float distance_to_point, float root_distance, float skeleton_scale) {
    const float reach = root_distance * skeleton_scale;
    if (!(root_distance >= STOP_TURN_IN_PLACE) || !(reach > 0.0f)) return 1.0f;
    return distance_to_point / reach;
}

int32_t Mvs_StopTurnRate(int32_t turn_needed, float root_heading_span) {
    if (!(std::fabs(root_heading_span) > 0.0f)) return 0;
    return static_cast<int32_t>(static_cast<float>(TipSigned16(turn_needed)) / root_heading_span);
}
