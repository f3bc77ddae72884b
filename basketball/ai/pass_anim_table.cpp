#include "basketball/ai/pass_anim_table.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ball_reach.h"
#include "basketball/ai/contact_anim.h"
#include "basketball/ai/world_start.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/anm_animation.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr int32_t kPassLivePlay = 10;
constexpr int32_t kPassReleaseToken = 13;
constexpr int32_t kPassReleaseTokenLate = 14;
constexpr uint64_t kPassRelaxSteps[] = {0xf00000000ull, 0x8000000ull, 0x10000000ull, 0x200000ull, 0x400000ull};

// Chest, bounce and lob passes (style bits 30, 29 and 31), each with its mirror;
// their windows cover the whole circle between them.
PASS_ANIM_ENTRY g_pass_anim_table[] = {
    {KZStringCrcConst("pass_chest"), nullptr, KZStringCrcConst("pass_chest_mirror"), nullptr, -180, 180,
     0x40000000ull | 0x3c000ull | 0x800, 0},
    {KZStringCrcConst("pass_bounce"), nullptr, KZStringCrcConst("pass_bounce_mirror"), nullptr, -180, 180,
     0x20000000ull | 0x3c000ull | 0x800, 0},
    {KZStringCrcConst("pass_lob"), nullptr, KZStringCrcConst("pass_lob_mirror"), nullptr, -180, 180,
     0x80000000ull | 0x3c000ull | 0x800, 0},
};

float g_pass_last_time = 0.0f;
int32_t g_pass_quick_count = 0;

bool PassIsPlayer(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    return qbl && qbl->kind == AI_KIND_COURT_PLAYER;
}

uint32_t PassHeadingBetween(const KZVECTOR4& from, const KZVECTOR4& to) {
    return AI_HeadingOf(to.x - from.x, to.z - from.z) & 0xffffu;
}

int32_t PassSigned16(uint32_t angle) { return static_cast<int16_t>(static_cast<uint16_t>(angle & 0xffffu)); }

// Faces into the court from an out-of-bounds ball: along the long axis when
// the ball lies beyond the court's end, else across it.
uint32_t PassInboundHeading(const KZVECTOR4& ball) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    if (std::fabs(ball.z) > court->HalfLength) return ball.z > 0.0f ? 0x8000u : 0u;
    return ball.x > 0.0f ? 0xc000u : 0x4000u;
}

bool PassSearch(PASS_ANIM_CHOICE* choice, uint32_t angle, int32_t reference, uint64_t care, uint64_t required) {
    int32_t count = 0;
    PASS_ANIM_ENTRY* table = Pass_GetAnimationTable(&count);
    return Pass_SearchAnimationTable(choice, table, count, angle, reference, care, required) != 0;
}

}  // namespace

uint64_t Pass_MirrorRequirementBits(uint64_t bits) {
    for (int32_t low : {27, 34, 36, 38}) {
        const uint64_t a = (bits >> low) & 1u, b = (bits >> (low + 1)) & 1u;
        bits &= ~((1ull << low) | (1ull << (low + 1)));
        bits |= (b << low) | (a << (low + 1));
    }
    return bits;
}

int32_t Pass_SearchAnimationTable(PASS_ANIM_CHOICE* choice, PASS_ANIM_ENTRY* table, int32_t count, uint32_t angle,
                                  int32_t reference, uint64_t care, uint64_t required) {
    *choice = PASS_ANIM_CHOICE{};
    const int32_t degrees = static_cast<int32_t>(static_cast<float>(PassSigned16(angle)) * 0.0054931640625f);
    const uint64_t mirrored_care = Pass_MirrorRequirementBits(care);
    const uint64_t mirrored_required = Pass_MirrorRequirementBits(required);
    KZRANDOM* random = AI_GetRandom();
    auto take = [&](PASS_ANIM_ENTRY* entry, int32_t mirrored) {
        ++choice->candidates;
        const uint64_t draw = random ? KZRandom_Next(random) : 0u;
        if (draw % static_cast<uint64_t>(choice->candidates) == 0) {
            choice->entry = entry;
            choice->mirrored = mirrored;
        }
    };
    for (int32_t i = 0; i < count; ++i) {
        PASS_ANIM_ENTRY* entry = &table[i];
        if (!entry->animation) continue;
        // The heading difference is deliberately not wrapped.
        const bool plain = (entry->bits & care) == required && entry->lowest_angle <= degrees &&
                           degrees <= entry->highest_angle &&
                           (reference == 0 || std::abs(entry->heading - reference) <= PASS_HEADING_TOLERANCE);
        if (plain) take(entry, 0);
        const bool mirrored = entry->mirror && (entry->bits & mirrored_care) == mirrored_required &&
                              entry->lowest_angle <= -degrees && -degrees <= entry->highest_angle &&
                              (reference == 0 || std::abs(entry->heading + reference) <= PASS_HEADING_TOLERANCE);
        if (mirrored) take(entry, 1);
    }
    return choice->entry ? 1 : 0;
}

void Pass_SelectAnimation(AI_ACTOR* passer, AI_ACTOR* receiver, PASS_ANIM_CHOICE* choice, PassAnimRecord* record) {
    (void)passer;
    int32_t count = 0;
    PASS_ANIM_ENTRY* table = Pass_GetAnimationTable(&count);
    *choice = PASS_ANIM_CHOICE{};
    if ((record->flags & PASS_RECORD_CHOOSER) && record->chooser &&
        record->chooser->Choose(receiver, choice, record)) {
        choice->found = 1;
        return;
    }
    if (record->no_animation) {
        choice->entry = table;
        return;
    }
    const int32_t type = record->option_types[record->option_index & 3] & 3;
    const uint64_t type_bit = 0x4000ull << type;
    uint64_t required = type_bit | 0x800;
    if (record->flags & 0x2) required |= 0x4000000;
    uint64_t care = type_bit | 0x3ffde80800ull | 0x40000 | 0x100000;
    const int32_t game_state = GameType_GetGameState();
    const bool receiver_is_player = PassIsPlayer(receiver);
    int32_t reference;
    if (!receiver_is_player) {
        reference = PassSigned16(Col_GetHeadingTo(receiver ? receiver->position : record->target, record->origin) -
                                 record->heading);
    } else if (record->flags & PASS_RECORD_OUT_OF_BOUNDS) {
        record->heading = PassInboundHeading(record->origin);
        required |= 0x40000;
        reference = 0;
    } else if (record->flags & PASS_RECORD_INBOUND) {
        care |= 0x200000000000ull;
        reference = 0;
    } else if (game_state == kPassLivePlay) {
        reference = PassSigned16(PassHeadingBetween(record->origin, AI_GetOffenseBasketPosition()) -
                                 (static_cast<uint32_t>(receiver->direction) & 0xffffu));
    } else {
        reference = PassSigned16(Col_GetHeadingTo(receiver->position, record->origin) - record->heading);
    }
    if (record->flags & PASS_RECORD_FREE_THROW) required |= 0x1000000000ull;
    static constexpr uint64_t kStyleBits[4] = {0, 0x20000000ull, 0x40000000ull, 0x80000000ull};
    if (record->style >= 1 && record->style <= 3) required |= kStyleBits[record->style];
    if (record->variant >= 1 && record->variant <= 4) {
        const uint64_t variant_bit = 0x100000000ull << (record->variant - 1);
        required |= variant_bit;
        care |= variant_bit;
    }
    if (record->variant == 0) {
        if (record->flags & 0x30) {
            care &= ~0x18000000ull;
            required |= (record->flags & 0x10) ? 0x200000 : 0x400000;
        }
        if (record->flags & 0x600) {
            const COURT_GEOMETRY* court = CourtGeometry_Get();
            const bool inside = std::fabs(record->origin.x) <= court->HalfWidth - 60.96f &&
                                std::fabs(record->origin.z) <= court->HalfLength - 60.96f;
            if (inside) required |= (record->flags & 0x200) ? 0x8000000 : 0x10000000;
        }
    }
    if (!(record->flags & PASS_RECORD_INBOUND) && ((record->extra_flags & 0x10000) || (record->flags & 0x40)))
        required |= 0x100000;
    const uint32_t to_target = PassHeadingBetween(record->origin, record->target);
    const uint32_t angle = (to_target - record->heading) & 0xffffu;
    if (record->flags & PASS_RECORD_ALTERNATE) {
        if (PassSearch(choice, (to_target - record->alternate_heading) & 0xffffu, reference, care,
                       required | 0x80000)) {
            record->heading = record->alternate_heading;
            choice->found = 1;
            return;
        }
        record->flags &= ~PASS_RECORD_ALTERNATE;
    } else if (game_state != kPassLivePlay) {
        care |= 0x200000000000ull;
    }
    if (PassSearch(choice, angle, reference, care, required)) {
        choice->found = 1;
        return;
    }
    for (uint64_t step : kPassRelaxSteps) {
        if (!(required & step)) continue;
        required &= ~step;
        care &= ~step;
        if (PassSearch(choice, angle, reference, care, required)) {
            choice->found = 1;
            return;
        }
    }
    *choice = PASS_ANIM_CHOICE{};
    choice->entry = table;
    choice->found = receiver_is_player ? 0 : 1;
}

int32_t Pass_TakesAlternateTarget(AI_ACTOR* receiver, const PassAnimRecord& record) {
    return !PassIsPlayer(receiver) || (record.flags & (0x4 | 0x8 | 0x80)) ? 1 : 0;
}

PASS_ANIM_ENTRY* Pass_GetAnimationTable(int32_t* count) {
    *count = static_cast<int32_t>(std::size(g_pass_anim_table));
    return g_pass_anim_table;
}

bool Pass_PrepareAnimationEntry(PASS_ANIM_ENTRY* entry, const ANM_ANIMATION* animation, const ANM_ANIMATION* mirror) {
    entry->animation = nullptr;
    entry->mirror = nullptr;
    const bool window_ok = entry->lowest_angle >= -180 && entry->highest_angle <= 180 &&
                           entry->lowest_angle <= entry->highest_angle;
    if (!window_ok || !animation) return false;
    // The ball leaves the hands at token 13 (14 in clips without one); the
    // clip's own flags carry the release flag 0x80 the token dispatch reads.
    const ANM_TOKEN* release = Anm_FindToken(animation, kPassReleaseToken);
    if (!release) release = Anm_FindToken(animation, kPassReleaseTokenLate);
    if (!release) return false;
    entry->animation = animation;
    entry->mirror = mirror;
    entry->release_time = release->time;
    entry->release_flags = animation->flags2 & 0x00ffffffu;
    entry->bits |= PASS_ENTRY_PREPARED;
    return true;
}

int32_t Pass_InitAnimationTable() {
    Pass_ResetChain();
    int32_t usable = 0;
    for (PASS_ANIM_ENTRY& entry : g_pass_anim_table)
        usable += Pass_PrepareAnimationEntry(&entry, ContactAnim_FindClip(entry.animation_name),
                                             ContactAnim_FindClip(entry.mirror_name))
                      ? 1
                      : 0;
    return usable;
}

float Pass_GetLastPassTime() { return g_pass_last_time; }
int32_t Pass_GetQuickPassCount() { return g_pass_quick_count; }

void Pass_NoteLaunch(float now, float last_catch_time) {
    if (now - last_catch_time >= 0.2f || now - g_pass_last_time >= 2.5f)
        g_pass_quick_count = 0;
    else
        ++g_pass_quick_count;
    g_pass_last_time = now;
}

void Pass_ResetChain() {
    g_pass_last_time = 0.0f;
    g_pass_quick_count = 0;
}
