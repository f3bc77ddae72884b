#include "basketball/ai/mvs_scoring_contact.h"

#include <cmath>
#include <cstdlib>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

// No two-actor counter animations are authored yet: the tables are empty,
// so every search finds nothing and the scorer finishes on his own.
const SCORING_CONTACT_ENTRY* scoring_contact_tables[SCORING_CONTACT_TYPE_COUNT] = {nullptr, nullptr, nullptr};
int32_t scoring_contact_counts[SCORING_CONTACT_TYPE_COUNT] = {0, 0, 0};
float scoring_contact_frequency = 0.5f;
constexpr int32_t kScoringContactCone = 8193;
constexpr int32_t kScoringContactFacing = 21846;

float ScoringContactRandom() { return KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())); }

float ScoringContactSpeed(const AI_QBL_ACTOR* actor) {
    return std::sqrt(actor->velocity.x * actor->velocity.x + actor->velocity.z * actor->velocity.z);
}

int32_t ScoringContactGap(int32_t a, int32_t b) { return std::abs(static_cast<int16_t>(static_cast<uint16_t>(a - b))); }

}  // namespace

const SCORING_CONTACT_ENTRY* ScoringCounter_GetTable(int32_t type, int32_t* count) {
    if (type < 0 || type >= SCORING_CONTACT_TYPE_COUNT) {
        *count = 0;
        return nullptr;
    }
    *count = scoring_contact_counts[type];
    return scoring_contact_tables[type];
}

int32_t ScoringCounter_OffsetToAngle(float degrees) {
    return static_cast<int32_t>(std::round(degrees * 65536.0f / 360.0f));
}

float Team_GetCounterFrequency(const AI_QBL_ACTOR* scorer) {
    (void)scorer;
    return scoring_contact_frequency;
}
void Team_SetCounterFrequency(float frequency) { scoring_contact_frequency = frequency; }

bool ScoringCounter_IsEligible(AI_QBL_ACTOR* scorer, AI_QBL_ACTOR* defender) {
    if (!scorer || !defender) return false;
    if (ScoringContactSpeed(scorer) <= SCORING_CONTACT_MIN_SPEED) return false;
    if (defender->team && defender->team == scorer->team) return false;
    if (!AI_GetActorBall(scorer)) return false;
    const MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(scorer);
    if (motion && (motion->qbl_flags & MVS_QBL_AIRBORNE)) return false;
    const int32_t to_basket = static_cast<int32_t>(AI_GetHeadingToBasket(scorer) & 0xffffu);
    const int32_t to_defender = static_cast<int32_t>(Actor_GetHeadingTo(scorer, defender->position) & 0xffffu);
    if (ScoringContactGap(to_basket, to_defender) >= kScoringContactCone) return false;
    if (Actor_GetDistanceTo(scorer, defender->position) < SCORING_CONTACT_CERTAIN_DISTANCE) return true;
    return ScoringContactRandom() < Team_GetCounterFrequency(scorer);
}

int32_t ScoringCounter_Find(AI_QBL_ACTOR* scorer, AI_QBL_ACTOR* defender, int32_t type, int32_t one_side,
                            int32_t heading, int32_t* entry, int32_t* mirrored, float placement[5]) {
    (void)one_side;
    if (!scorer || !defender || !entry || !mirrored || !placement) return 0;
    if (ScoringContactGap(scorer->direction, heading) >= kScoringContactFacing) return 0;
    int32_t count = 0;
    ScoringCounter_GetTable(type, &count);
    // With entries authored, each side that suits the scorer would be tried
    // for the defender's placement here.
    return 0;
}

int32_t MVS_TryScoringCounter(AI_QBL_ACTOR* scorer, AI_QBL_ACTOR* defender) {
    if (!ScoringCounter_IsEligible(scorer, defender)) return 0;
    const int32_t heading = static_cast<int32_t>(AI_GetHeadingToBasket(scorer) & 0xffffu);
    int32_t entry = -1;
    int32_t mirrored = 0;
    float placement[5] = {};
    return ScoringCounter_Find(scorer, defender, 2, 0, heading, &entry, &mirrored, placement);
}
