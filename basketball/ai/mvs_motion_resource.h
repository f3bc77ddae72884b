// The motion resource ("motion.iff"): models (sets of motion nodes for one
// kind of actor situation, chosen by a 64-bit class mask), motion nodes
// (speed bands with six candidate trees) and candidates (the animations or
// states a node can play). Used in place; its self-relative pointers are
// fixed up once when the package is initialised, after the whole item has
// been checked.
#pragma once

#include <cstdint>

#include "common/ai/ai_object.h"
#include "kzlibrary/resource/kzresourcehandler.h"

struct ANM_ANIMATION;
class AI_ACTOR;
struct MVS_MOTION_SELECTION;

constexpr string_crc MVS_MOTION_CONTEXT = 0x9aee3d22u;
constexpr string_crc MVS_MOTION_NAME = 0x1ef79cbcu;
constexpr string_crc MVS_MOTION_TYPE = 0x9d34e89eu;
// Fallbacks name the third model; a resource needs at least that many.
constexpr int32_t MVS_MOTION_MIN_MODELS = 3;
// Groups nest at most this deep in a candidate tree.
constexpr int32_t MVS_MOTION_MAX_NESTING = 4;

// Candidate kinds.
enum MVS_MOTION_KIND : uint16_t {
    MVS_KIND_ANIMATION = 0,
    MVS_KIND_GROUP = 1,
    MVS_KIND_FLOAT = 2,
    MVS_KIND_ANGLE = 4,
    MVS_KIND_VALUE = 5,
    MVS_KIND_FLAGS = 6,
    MVS_KIND_DESTINATION = 9,
    MVS_KIND_STATE = 16,
    MVS_KIND_ANIMGRAPH = 17,
    MVS_KIND_END_GROUP = 18,
};

struct MVS_MOTION_HEADER {
    uint64_t models;
    uint64_t nodeLists;
    uint64_t nodes;
    uint64_t candidates;
    uint64_t nodeRecords;
    uint64_t userData;
    uint64_t floats;
    uint64_t refTargets;
    uint64_t unread;
    uint64_t values;
    uint64_t angles;
    int32_t candidateCount;
    int32_t nodeCount;
    int32_t nodeListCount;
    int32_t modelCount;
};
static_assert(sizeof(MVS_MOTION_HEADER) == 104);

struct MVS_MOTION_MODEL_ENTRY {
    uint64_t unread;
    uint64_t nodeList;
    uint64_t classMask;
};
static_assert(sizeof(MVS_MOTION_MODEL_ENTRY) == 24);

struct MVS_MOTION_NODE_LIST {
    uint64_t unread;
    uint64_t first;
};

constexpr uint32_t MVS_NODE_LAST = 0x80000000u;

struct MVS_MOTION_NODE {
    uint64_t trees[6];
    uint32_t unread;
    float minSpeed;
    float maxSpeed;
    uint32_t flags;
};
static_assert(sizeof(MVS_MOTION_NODE) == 64);

struct MVS_MOTION_CANDIDATE {
    uint64_t flags;
    uint64_t header;
    uint16_t kind;
    uint16_t floatIndex;
    uint16_t valueIndex;
    uint16_t angleIndex;
    uint16_t refIndex;
    uint16_t unread;
    uint16_t userIndex;
    uint16_t recordIndex;
};
static_assert(sizeof(MVS_MOTION_CANDIDATE) == 32);

struct MVS_MOTION_NODE_RECORD {
    uint64_t unread;
    // The animation's name hash in the file; the resolved record after load.
    uint64_t animation;
    int32_t turnAndRate;
    uint32_t timing;
    uint32_t blend;
    uint32_t unread2;
};
static_assert(sizeof(MVS_MOTION_NODE_RECORD) == 32);

// The end time (1/300 s ticks) a node record keeps: its own, or for 0 the
// clip's length, never past the clip's end.
uint32_t Mvs_Motion_PreparedEndTicks(uint32_t stored, float length);

// A record whose variant index (1-3) picks a clip of its variant table
// takes that clip's name in place of the table link, once; answers the
// clip field.
uint64_t Mvs_Record_TakeVariant(MVS_MOTION_NODE_RECORD* record);

// Node-record fields.
inline int32_t Mvs_Record_Turn(const MVS_MOTION_NODE_RECORD* r) { return (r->turnAndRate >> 17) * 4; }
float Mvs_Record_Rate(const MVS_MOTION_NODE_RECORD* r);  // 0 when none
inline float Mvs_Record_StartTime(const MVS_MOTION_NODE_RECORD* r) {
    return static_cast<float>((r->timing >> 2) & 0x3fffu) / 300.0f;
}
inline float Mvs_Record_EndTime(const MVS_MOTION_NODE_RECORD* r) { return static_cast<float>(r->timing >> 16) / 300.0f; }
inline float Mvs_Record_BlendTime(const MVS_MOTION_NODE_RECORD* r) { return static_cast<float>(r->blend & 0xfu) / 15.0f; }

// Candidate accessors (after load).
const MVS_MOTION_HEADER* Mvs_Candidate_Header(const MVS_MOTION_CANDIDATE* c);
const MVS_MOTION_NODE_RECORD* Mvs_Candidate_Record(const MVS_MOTION_CANDIDATE* c);
const ANM_ANIMATION* Mvs_Candidate_Animation(const MVS_MOTION_CANDIDATE* c);
int32_t Mvs_Candidate_Turn(const MVS_MOTION_CANDIDATE* c);
float Mvs_Candidate_Float(const MVS_MOTION_CANDIDATE* c);
uint32_t Mvs_Candidate_Value(const MVS_MOTION_CANDIDATE* c);
int32_t Mvs_Candidate_Angle(const MVS_MOTION_CANDIDATE* c);
class MVS_MOTION_USER_DATA;
MVS_MOTION_USER_DATA* Mvs_Candidate_UserData(const MVS_MOTION_CANDIDATE* c);
// Flag class 1 marks a state candidate; any of bits 32-43 a state class.
inline bool Mvs_Candidate_IsState(const MVS_MOTION_CANDIDATE* c) { return c && (c->flags & 3u) == 1u; }
inline bool Mvs_Candidate_IsStateKind(const MVS_MOTION_CANDIDATE* c) {
    return c && (c->kind == MVS_KIND_STATE || c->kind == MVS_KIND_ANIMGRAPH);
}
const MVS_MOTION_CANDIDATE* Mvs_Node_Tree(const MVS_MOTION_NODE* node, int32_t tree);
const MVS_MOTION_NODE* Mvs_Model_FirstNode(const MVS_MOTION_MODEL_ENTRY* model);

// Module-wide values a query's callers set and the user-data objects read.
struct MVS_MOTION_SEARCH_CONTEXT {
    int32_t destination;
    float wantedDistance;
    float bestDistance;
    uint32_t wantedStateHash;
    int32_t wantedAngle;
    int32_t nearestAngle;
};
MVS_MOTION_SEARCH_CONTEXT* Mvs_Motion_GetSearchContext();
void Mvs_Motion_ResetSearchContext();

// Run-time objects of candidates.
class MVS_MOTION_USER_DATA : public AI_DYNAMICALLY_ALLOCATED_OBJECT {
    KZ_CLASS("MVS_MOTION_USER_DATA", AI_DYNAMICALLY_ALLOCATED_OBJECT)

    explicit MVS_MOTION_USER_DATA(const MVS_MOTION_CANDIDATE* owner) : candidate(owner) {}
    // Filters itself into a bounded list; answers the new count.
    virtual int32_t Collect(const MVS_MOTION_CANDIDATE** out, int32_t count, int32_t capacity);
    virtual int32_t Append(const MVS_MOTION_CANDIDATE** out, int32_t count, int32_t capacity);

    const MVS_MOTION_CANDIDATE* candidate;
};

class MVS_MOTION_REFERENCE_DATA : public MVS_MOTION_USER_DATA {
    KZ_CLASS("MVS_MOTION_REFERENCE_DATA", MVS_MOTION_USER_DATA)

    MVS_MOTION_REFERENCE_DATA(const MVS_MOTION_CANDIDATE* source, const MVS_MOTION_CANDIDATE* first_child)
        : MVS_MOTION_USER_DATA(source), target(first_child) {}
    int32_t Collect(const MVS_MOTION_CANDIDATE**, int32_t count, int32_t) override { return count; }

    const MVS_MOTION_CANDIDATE* target;
};

class MVS_MOTION_NODE_DESTINATION_DATA : public MVS_MOTION_USER_DATA {
    KZ_CLASS("MVS_MOTION_NODE_DESTINATION_DATA", MVS_MOTION_USER_DATA)

    explicit MVS_MOTION_NODE_DESTINATION_DATA(const MVS_MOTION_CANDIDATE* owner);
    int32_t Collect(const MVS_MOTION_CANDIDATE** out, int32_t count, int32_t capacity) override;

    float x = 0.0f;
    float z = 0.0f;
    float distance = 0.0f;
};

class MVS_MOTION_NODE_STATE_DATA : public MVS_MOTION_USER_DATA {
    KZ_CLASS("MVS_MOTION_NODE_STATE_DATA", MVS_MOTION_USER_DATA)

    using MVS_MOTION_USER_DATA::MVS_MOTION_USER_DATA;
    int32_t Collect(const MVS_MOTION_CANDIDATE** out, int32_t count, int32_t capacity) override;
    uint32_t GetStateHash() const;
    int32_t GetAngle() const;
};

class MVS_MOTION_ANIMGRAPH_DATA : public MVS_MOTION_NODE_STATE_DATA {
    KZ_CLASS("MVS_MOTION_ANIMGRAPH_DATA", MVS_MOTION_NODE_STATE_DATA)

    using MVS_MOTION_NODE_STATE_DATA::MVS_MOTION_NODE_STATE_DATA;
};

// Checks an item before anything is relocated: every pointer and index in
// bounds, at least three models, node lists that end, trees that close
// and nest at most four deep. False (with the reason) refuses the item.
bool Mvs_Motion_ValidateResource(const void* item, uint64_t size, const char** reason);
// Converts the self-relative pointers in place (after validation).
void Mvs_Motion_RelocateResource(MVS_MOTION_HEADER* header);

class MVS_MOTION_RESOURCE_HANDLER : public KZRESOURCEHANDLER {
    KZ_CLASS("MVS_MOTION_RESOURCE_HANDLER", KZRESOURCEHANDLER)

    MVS_MOTION_RESOURCE_HANDLER() : KZRESOURCEHANDLER(MVS_MOTION_TYPE) {}
    int Init(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package, KZRESOURCECONTEXT* context) override;
    int Deinit(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package, KZRESOURCECONTEXT* context) override;
    int32_t refused = 0;
};
MVS_MOTION_RESOURCE_HANDLER* Mvs_Motion_GetResourceHandler();

// Finds the loaded resource and prepares its candidates; false when none is
// loaded. `Mvs_Motion_LoadResource` is the same call.
bool Mvs_Motion_BindResource();
bool Mvs_Motion_LoadResource();
// World start-up: binds the resource when one is loaded and not yet bound.
void Mvs_Motion_ResetResource();
// Uses an already relocated resource (the loader's path, and tests).
bool Mvs_Motion_UseResource(MVS_MOTION_HEADER* header);
void Mvs_Motion_ReleaseResource();
bool Mvs_Motion_IsResourceLoaded();
const MVS_MOTION_HEADER* Mvs_Motion_GetResource();
const MVS_MOTION_MODEL_ENTRY* Mvs_Motion_GetModel(int32_t index);
int32_t Mvs_Motion_GetModelCount();

const MVS_MOTION_MODEL_ENTRY* Mvs_Motion_FindModel(const MVS_MOTION_MODEL_ENTRY* models, int32_t count,
                                                   uint64_t required, uint64_t relaxable, uint64_t forbidden);
const MVS_MOTION_MODEL_ENTRY* Mvs_Motion_ChooseModel(AI_ACTOR* actor, const MVS_MOTION_MODEL_ENTRY* model);
const MVS_MOTION_NODE* Mvs_Motion_ChooseNode(AI_ACTOR* actor, const float* speedSlot, float speed,
                                             const MVS_MOTION_MODEL_ENTRY* model, const MVS_MOTION_NODE* previous,
                                             uint32_t* outFlags);
uint32_t Mvs_Motion_SelectNode(AI_ACTOR* actor, const float* speedSlot, MVS_MOTION_SELECTION* selection,
                               const MVS_MOTION_SELECTION* reference, uint64_t* modelInFlagsOut);
int32_t Mvs_Motion_ReselectNode(AI_ACTOR* actor, float speed, int32_t travelDir, int32_t facingDir,
                                MVS_MOTION_SELECTION* selection);
const MVS_MOTION_CANDIDATE* Mvs_Motion_SearchGeneral(AI_ACTOR* actor, int32_t travelDir, int32_t heading,
                                                     const MVS_MOTION_NODE* node,
                                                     const MVS_MOTION_CANDIDATE* previous, uint64_t startFlags);
int32_t Mvs_Motion_ModeOfSelection(const MVS_MOTION_SELECTION* selection);
uint32_t Mvs_Motion_GetGaitBits(const MVS_MOTION_SELECTION* selection);
const MVS_MOTION_MODEL_ENTRY* Mvs_Motion_GetMoveModel(AI_ACTOR* actor, const MVS_MOTION_SELECTION* selection);
