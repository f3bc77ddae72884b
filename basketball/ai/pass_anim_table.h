// The pass animation table and its selection: the passer's animation is the
// entry whose requirement bits, pass-angle window and heading fit the pass,
// some requirements relaxed step by step when nothing fits, picked at random
// among every fit (mirrored entries included).
#pragma once

#include <cstdint>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/math/kzmath_types.h"

struct ANM_ANIMATION;
class AI_ACTOR;

struct PASS_ANIM_ENTRY {
    string_crc animation_name = 0;
    const ANM_ANIMATION* animation = nullptr;
    string_crc mirror_name = 0;
    const ANM_ANIMATION* mirror = nullptr;  // non-null: the entry may be played mirrored
    int32_t lowest_angle = -180;            // degrees, inclusive
    int32_t highest_angle = 180;
    uint64_t bits = 0;
    int32_t heading = 0;  // 16-bit; filled at world start
    // Filled at world start from the clip.
    float release_time = 0.0f;  // the release token (13, else 14)
    uint32_t release_flags = 0;  // the clip's own flags (0x80: a pass release)
};

struct PASS_ANIM_CHOICE {
    PASS_ANIM_ENTRY* entry = nullptr;
    uint32_t zero = 0;
    int32_t candidates = 0;
    int32_t found = 0;
    int32_t mirrored = 0;
};

// Pass-record flags the selection reads.
constexpr uint32_t PASS_RECORD_CHOOSER = 0x4;
constexpr uint32_t PASS_RECORD_FREE_THROW = 0x8;
constexpr uint32_t PASS_RECORD_OUT_OF_BOUNDS = 0x80;
constexpr uint32_t PASS_RECORD_ALTERNATE = 0x100;
constexpr uint32_t PASS_RECORD_INBOUND = 0x800;
constexpr int32_t PASS_HEADING_TOLERANCE = 13653;

class PASS_ANIM_CHOOSER;

// The pass record the selection reads (the pass set-up owns the rest).
struct PassAnimRecord {
    int32_t option_types[4] = {0, 0, 0, 0};  // the pass type 0..3 of each option
    int32_t option_index = 0;
    int32_t no_animation = 0;
    int32_t style = 0;    // 1..3
    int32_t variant = 0;  // 0..4
    KZVECTOR4 target{};
    KZVECTOR4 origin{};
    uint32_t heading = 0;  // written back by the selection
    uint32_t alternate_heading = 0;
    uint32_t extra_flags = 0;
    uint32_t flags = 0;
    PASS_ANIM_CHOOSER* chooser = nullptr;
};

// Asked first under flag 0x4; true when it chose.
class PASS_ANIM_CHOOSER {
public:
    virtual ~PASS_ANIM_CHOOSER() = default;
    virtual bool Choose(AI_ACTOR* receiver, PASS_ANIM_CHOICE* choice, PassAnimRecord* record) = 0;
};

// Bit 0x10 every prepared entry carries.
constexpr uint64_t PASS_ENTRY_PREPARED = 0x10;
// The left/right mirror of requirement bits: pairs 27/28, 34/35, 36/37, 38/39.
uint64_t Pass_MirrorRequirementBits(uint64_t bits);
int32_t Pass_SearchAnimationTable(PASS_ANIM_CHOICE* choice, PASS_ANIM_ENTRY* table, int32_t count, uint32_t angle,
                                  int32_t reference, uint64_t care, uint64_t required);
void Pass_SelectAnimation(AI_ACTOR* passer, AI_ACTOR* receiver, PASS_ANIM_CHOICE* choice, PassAnimRecord* record);
int32_t Pass_TakesAlternateTarget(AI_ACTOR* receiver, const PassAnimRecord& record);

// The game's table: chest, bounce and lob passes whose windows cover the
// whole circle. Prepared at world start; an entry whose window lies outside
// -180..180 or whose clip does not resolve is never chosen.
PASS_ANIM_ENTRY* Pass_GetAnimationTable(int32_t* count);
bool Pass_PrepareAnimationEntry(PASS_ANIM_ENTRY* entry, const ANM_ANIMATION* animation, const ANM_ANIMATION* mirror);
int32_t Pass_InitAnimationTable();
// The game-clock time of the last pass (0 after world start) and the pass
// chain's quick-pass count.
float Pass_GetLastPassTime();
int32_t Pass_GetQuickPassCount();
// Counts a pass launched now: a pass 0.2 s or more after the last catch, or
// 2.5 s or more after the last pass, starts a new chain.
void Pass_NoteLaunch(float now, float last_catch_time);
void Pass_ResetChain();
