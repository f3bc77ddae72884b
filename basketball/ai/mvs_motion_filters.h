// Motion queries: a chain of filters that gathers candidates from a motion
// resource's candidate tree in batches of up to 32 and narrows or ranks
// them; a random survivor wins. The filters are stateless singletons.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kzbaseclass.h"

struct ANM_ANIMATION;
struct MVS_MOTION_CANDIDATE;
struct KZRANDOM;
class MVS_MOTION_FILTER;

constexpr int32_t MVS_QUERY_CAPACITY = 32;
// An angle tolerance of a full turn marks a query that is not about angles.
constexpr int32_t MVS_QUERY_NOT_ANGLE = 0x10000;

using MVS_MOTION_HOOK = void (*)(const MVS_MOTION_CANDIDATE** candidates, int32_t count);

struct MotionQuery {
    uint64_t required = 0;
    uint64_t optionalMask = 0;
    uint64_t preferred = 0;
    uint64_t forbidden = 0;
    uint64_t penalised = 0;
    uint64_t ignored = 0;
    MVS_MOTION_FILTER* const* chain = nullptr;
    const MVS_MOTION_CANDIDATE* tree = nullptr;
    const MVS_MOTION_CANDIDATE* preferredCandidate = nullptr;
    const MVS_MOTION_CANDIDATE* currentCandidate = nullptr;
    KZRANDOM* random = nullptr;
    MVS_MOTION_HOOK hook = nullptr;
    const ANM_ANIMATION* preferredAnimationA = nullptr;
    const ANM_ANIMATION* preferredAnimationB = nullptr;
    uint32_t wantedValue = 0;
    float wantedFloat = 0.0f;
    int32_t wantedAngle = 0;
    int32_t angleTolerance = 0;
    int32_t turnTolerance = 0;
    int32_t targetHeading = 0;
    int32_t headingBonus = 0;
    uint32_t requiredDataFlags = 0;
    int32_t chainLength = 0;
    int32_t splitByAngle = 0;
    int32_t allowEmpty = 0;
};

// Depth-first walk over a candidate tree: groups are entered, a closer
// returns to the group's parent; at most four groups deep.
struct MVS_MOTION_TREE_ITERATOR {
    const MVS_MOTION_CANDIDATE* next = nullptr;
    const MVS_MOTION_CANDIDATE* stack[4] = {};
    int32_t depth = 0;
    bool done = true;
};
void MvsTree_Begin(MVS_MOTION_TREE_ITERATOR* it, const MVS_MOTION_CANDIDATE* root);
// The next leaf candidate, or null when the tree is exhausted.
const MVS_MOTION_CANDIDATE* MvsTree_Next(MVS_MOTION_TREE_ITERATOR* it);

class MVS_MOTION_FILTER : public KZBASECLASS {
    KZ_CLASS("MVS_MOTION_FILTER", KZBASECLASS)

    virtual int32_t Gather(MVS_MOTION_TREE_ITERATOR* it, const MotionQuery* query, const MVS_MOTION_CANDIDATE** out,
                           int32_t count);
    virtual int32_t Filter(const MVS_MOTION_CANDIDATE* const* in, int32_t count, const MotionQuery* query,
                           const MVS_MOTION_CANDIDATE** out) = 0;
    virtual uint32_t GetFilterName() const = 0;
    // A filter left nothing: only looks up the name (nothing visible).
    void ReportEmpty(const MotionQuery* query) const;
};

MVS_MOTION_FILTER* MvsFilter_BasicFlag();
MVS_MOTION_FILTER* MvsFilter_FlagScore();
MVS_MOTION_FILTER* MvsFilter_Angle();
MVS_MOTION_FILTER* MvsFilter_ExactAngle();
MVS_MOTION_FILTER* MvsFilter_AngleData();
MVS_MOTION_FILTER* MvsFilter_UserData();
MVS_MOTION_FILTER* MvsFilter_Data();
MVS_MOTION_FILTER* MvsFilter_Animation();
MVS_MOTION_FILTER* MvsFilter_UserScore();
MVS_MOTION_FILTER* MvsFilter_Destination();

// The fixed chains.
extern MVS_MOTION_FILTER* const g_MvsChainLocomotionAngle[5];      // basic, angle, angle data, score, exact
extern MVS_MOTION_FILTER* const g_MvsChainLocomotionDestination[5];  // basic, angle, destination, score, exact
extern MVS_MOTION_FILTER* const g_MvsChainFlagData[3];             // basic, score, data
extern MVS_MOTION_FILTER* const g_MvsChainUserData[3];             // basic, score, user data
extern MVS_MOTION_FILTER* const g_MvsChainGeneric[6];              // basic, angle, score, data, exact, animation

const MVS_MOTION_CANDIDATE* Mvs_RunMotionQuery(const MotionQuery* query);
