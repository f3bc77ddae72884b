#include "basketball/ai/actor_bodies.h"

#include <vector>

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/anm_player_skeleton.h"
#include "basketball/ai/anm_skeleton.h"
#include "kzlibrary/core/kzstringcrc_const.h"

namespace {

constexpr AI_BODY_DESCRIPTION kBodies[AI_BODY_COUNT] = {
    {"BODY_ADULT_MALE_ANIMATIONS", KZStringCrcConst("BODY_ADULT_MALE_ANIMATIONS"), "BODY_ADULT_MALE_SKELETON",
     KZStringCrcConst("BODY_ADULT_MALE_SKELETON"), 1.0f},
    {"BODY_ADULT_FEMALE_ANIMATIONS", KZStringCrcConst("BODY_ADULT_FEMALE_ANIMATIONS"), "BODY_ADULT_FEMALE_SKELETON",
     KZStringCrcConst("BODY_ADULT_FEMALE_SKELETON"), 0.93f},
    {"BODY_CHILD_ANIMATIONS", KZStringCrcConst("BODY_CHILD_ANIMATIONS"), "BODY_CHILD_SKELETON",
     KZStringCrcConst("BODY_CHILD_SKELETON"), 0.75f},
};

// A scaled copy of the players' skeleton: the same bones and tables, the
// bind offsets and reference heights shortened.
struct ACTOR_BODY_SKELETON {
    ANIMATION_SKELETON skeleton{};
    std::vector<KZVECTOR4> bind_translations;
};

ACTOR_BODY_SKELETON ActorBodies_Scale(const ANIMATION_SKELETON& source, float scale) {
    ACTOR_BODY_SKELETON out;
    out.skeleton = source;
    out.bind_translations.assign(source.bind_translations, source.bind_translations + source.bone_count);
    for (KZVECTOR4& offset : out.bind_translations) {
        offset.x *= scale;
        offset.y *= scale;
        offset.z *= scale;
    }
    out.skeleton.bind_translations = out.bind_translations.data();
    out.skeleton.base_height = source.base_height * scale;
    out.skeleton.reference_height = source.reference_height * scale;
    out.skeleton.reference_reach = source.reference_reach * scale;
    return out;
}

}  // namespace

const AI_BODY_DESCRIPTION* AI_GetBodyDescription(int32_t body) {
    return body >= 0 && body < AI_BODY_COUNT ? &kBodies[body] : nullptr;
}

int32_t AI_GetBodyOfKind(int32_t kind) {
    switch (kind) {
        case AI_KIND_CHEERLEADER:
        case AI_KIND_SIDEREP: return AI_BODY_ADULT_FEMALE;
        case AI_KIND_MOPBOY: return AI_BODY_CHILD;
        case AI_KIND_CROWD_DUDE: return AI_BODY_CROWD;
        default: return AI_BODY_ADULT_MALE;
    }
}

const ANIMATION_SKELETON* AI_GetBodySkeleton(int32_t body) {
    const AI_BODY_DESCRIPTION* description = AI_GetBodyDescription(body);
    if (!description) return nullptr;
    const ANIMATION_SKELETON* players = AnimSkeleton_GetPlayerSkeleton();
    if (body == AI_BODY_ADULT_MALE || !players) return players;
    static const ACTOR_BODY_SKELETON kFemale = ActorBodies_Scale(*players, kBodies[AI_BODY_ADULT_FEMALE].height_scale);
    static const ACTOR_BODY_SKELETON kChild = ActorBodies_Scale(*players, kBodies[AI_BODY_CHILD].height_scale);
    return body == AI_BODY_ADULT_FEMALE ? &kFemale.skeleton : &kChild.skeleton;
}
