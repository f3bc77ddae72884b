#include "basketball/ai/mvs_motion_resource.h"

#include <algorithm>
#include <cinttypes>
#include <initializer_list>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/anm_resources.h"
#include "basketball/ai/anm_skeleton.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/motion_interface.h"
#include "basketball/ai/mvs_motion_filters.h"
#include "basketball/ai/mvs_motion_record.h"
#include "basketball/ai/mvs_motion_state.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/world_start.h"
#include "common/ai/ai_report.h"
#include "common/ai/anm_rootmotion.h"
#include "kzlibrary/core/kzlibrary_lists.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"

namespace {

constexpr int32_t kResourceFacingTolerance = 6372;
constexpr uint64_t kModelExclusiveWithOctant = 0x4088000a300ull;
constexpr uint64_t kModelExclusive = 0x7f88000f300ull;
constexpr uint64_t kModelOctantBits = 0xf000000000ull;
constexpr uint64_t kModelRelaxable = 0xa000ull;
constexpr uint64_t kModelFacingBit = 1ull << 12;
constexpr int32_t kFallbackModelIndex = 2;
constexpr float kNoAnimationLength = 15.0f;
constexpr uint64_t kVariantRecordSize = 24;

struct MOTION_RESOURCE_STATE {
    MVS_MOTION_HEADER* header = nullptr;
    const MVS_MOTION_MODEL_ENTRY* models = nullptr;
    int32_t model_count = 0;
};
MOTION_RESOURCE_STATE g_motion;
MVS_MOTION_SEARCH_CONTEXT g_search{};

template <typename T>
T* ResourceAt(uint64_t address) {
    return reinterpret_cast<T*>(static_cast<uintptr_t>(address));
}

// A stored self-relative value v at address A stands for A + v - 1.
uint64_t ResourceTarget(const uint64_t* field) {
    return *field ? reinterpret_cast<uintptr_t>(field) + *field - 1 : 0;
}

void ResourceRelocate(uint64_t* field) { *field = ResourceTarget(field); }

void ResourceReport(const char* text) {
    std::u16string message;
    for (const char* p = text; *p; ++p) message.push_back(static_cast<char16_t>(*p));
    AI_Report(message.c_str());
}

// Bounds of an item while it is checked.
struct RESOURCE_BOUNDS {
    uintptr_t begin;
    uintptr_t end;
    bool Holds(uint64_t address, uint64_t size) const {
        return address >= begin && address <= end && size <= end - address;
    }
    bool HoldsArray(uint64_t address, uint64_t element, int64_t count) const {
        return count >= 0 && Holds(address, element * static_cast<uint64_t>(count)) && (address - begin) % 8 == 0;
    }
};

bool ValidateFail(const char** reason, const char* text) {
    if (reason) *reason = text;
    return false;
}

// Checks that the candidate at index starts a tree that closes and nests at
// most four groups deep; groups point into the table.
bool ValidateTree(const MVS_MOTION_HEADER* h, const RESOURCE_BOUNDS& bounds, uint64_t candidates, uint64_t refs,
                  int64_t root, const char** reason) {
    int64_t stack[MVS_MOTION_MAX_NESTING + 1];
    int32_t depth = 0;
    int64_t index = root;
    // As the walk does: a group at the root is the whole tree.
    constexpr int64_t kTreeEnd = -1;
    // Every candidate is visited at most once per group that reaches it; a
    // bound on the steps stops groups that loop back on themselves.
    int64_t steps = static_cast<int64_t>(h->candidateCount) * (MVS_MOTION_MAX_NESTING + 2) + 8;
    while (steps-- > 0) {
        if (index < 0 || index >= h->candidateCount) return ValidateFail(reason, "a candidate tree runs off the table");
        const auto* c = ResourceAt<const MVS_MOTION_CANDIDATE>(candidates + static_cast<uint64_t>(index) * 32);
        if (c->kind == MVS_KIND_END_GROUP) {
            if (depth == 0) return true;
            index = stack[--depth];
            if (index == kTreeEnd) return true;
            continue;
        }
        if (c->kind == MVS_KIND_GROUP) {
            if (depth == MVS_MOTION_MAX_NESTING) return ValidateFail(reason, "a candidate tree nests deeper than four groups");
            const uint64_t ref = refs + static_cast<uint64_t>(c->refIndex) * 4;
            if (!bounds.Holds(ref, 4)) return ValidateFail(reason, "a group's target index is out of bounds");
            const int64_t resume = index == root && depth == 0 ? kTreeEnd : index + 1;
            stack[depth++] = resume;
            index = *ResourceAt<const int32_t>(ref);
            continue;
        }
        ++index;
    }
    return ValidateFail(reason, "a candidate tree does not close");
}

bool ValidateCandidate(const MVS_MOTION_HEADER* h, const RESOURCE_BOUNDS& bounds, const uint64_t* tables,
                       const MVS_MOTION_CANDIDATE* c, const char** reason) {
    // tables: nodeRecords, userData, floats, refTargets, values, angles.
    if (c->kind == MVS_KIND_END_GROUP) return true;
    if (!bounds.Holds(tables[1] + static_cast<uint64_t>(c->userIndex) * 8, 8))
        return ValidateFail(reason, "a candidate's object slot is out of bounds");
    if (c->kind == MVS_KIND_GROUP) {
        const uint64_t ref = tables[3] + static_cast<uint64_t>(c->refIndex) * 4;
        if (!bounds.Holds(ref, 4)) return ValidateFail(reason, "a group's target index is out of bounds");
        const int32_t target = *ResourceAt<const int32_t>(ref);
        if (target < 0 || target >= h->candidateCount) return ValidateFail(reason, "a group names no candidate");
        return true;
    }
    if (!bounds.Holds(tables[0] + static_cast<uint64_t>(c->recordIndex) * 32, 32))
        return ValidateFail(reason, "a candidate's node record is out of bounds");
    if (c->kind == MVS_KIND_FLOAT && !bounds.Holds(tables[2] + static_cast<uint64_t>(c->floatIndex) * 4, 4))
        return ValidateFail(reason, "a candidate's float is out of bounds");
    if ((c->kind == MVS_KIND_VALUE || c->kind == MVS_KIND_FLAGS || Mvs_Candidate_IsStateKind(c)) &&
        !bounds.Holds(tables[4] + static_cast<uint64_t>(c->valueIndex) * 4, 4))
        return ValidateFail(reason, "a candidate's value is out of bounds");
    if ((c->kind == MVS_KIND_ANGLE || Mvs_Candidate_IsStateKind(c) || Mvs_Candidate_IsState(c)) &&
        !bounds.Holds(tables[5] + static_cast<uint64_t>(c->angleIndex) * 4, 4))
        return ValidateFail(reason, "a candidate's angle is out of bounds");
    const uint64_t record_address = tables[0] + static_cast<uint64_t>(c->recordIndex) * 32;
    const auto* record = ResourceAt<const MVS_MOTION_NODE_RECORD>(record_address);
    const uint32_t variant = record->timing & 3u;
    if (variant == 0) return true;
    // The clip field links to a variant table whose record v names the clip.
    const uint64_t field = record_address + 8;
    if (record->animation == 0 || record->animation - 1 > bounds.end - field)
        return ValidateFail(reason, "a variant table is out of bounds");
    if (!bounds.Holds(field + record->animation - 1, kVariantRecordSize * (variant + 1)))
        return ValidateFail(reason, "a variant table is out of bounds");
    return true;
}

MVS_MOTION_USER_DATA* MakeCandidateObject(const MVS_MOTION_CANDIDATE* c) {
    switch (c->kind) {
        case MVS_KIND_DESTINATION: return AI_New<MVS_MOTION_NODE_DESTINATION_DATA>(c);
        case MVS_KIND_STATE: return AI_New<MVS_MOTION_NODE_STATE_DATA>(c);
        case MVS_KIND_ANIMGRAPH: return AI_New<MVS_MOTION_ANIMGRAPH_DATA>(c);
        default: return nullptr;
    }
}

uint64_t* UserSlot(const MVS_MOTION_CANDIDATE* c) {
    return ResourceAt<uint64_t>(Mvs_Candidate_Header(c)->userData + static_cast<uint64_t>(c->userIndex) * 8);
}

void PrepareCandidate(MVS_MOTION_CANDIDATE* c) {
    const MVS_MOTION_HEADER* h = Mvs_Candidate_Header(c);
    if (c->kind == MVS_KIND_END_GROUP) return;
    if (c->kind == MVS_KIND_GROUP) {
        const int32_t target = *ResourceAt<const int32_t>(h->refTargets + static_cast<uint64_t>(c->refIndex) * 4);
        const auto* first = ResourceAt<const MVS_MOTION_CANDIDATE>(h->candidates + static_cast<uint64_t>(target) * 32);
        *UserSlot(c) = reinterpret_cast<uintptr_t>(AI_New<MVS_MOTION_REFERENCE_DATA>(c, first));
        return;
    }
    auto* record = const_cast<MVS_MOTION_NODE_RECORD*>(Mvs_Candidate_Record(c));
    Mvs_Record_TakeVariant(record);
    // The file names the clip by its hash; from here on the field is the record.
    if (record->animation && !(record->animation >> 32)) {
        record->animation = reinterpret_cast<uintptr_t>(Anm_ResolveAnimationRef(static_cast<string_crc>(record->animation)));
    }
    const ANM_ANIMATION* animation = Mvs_Candidate_Animation(c);
    const float length = animation ? animation->duration : kNoAnimationLength;
    const uint32_t end = Mvs_Motion_PreparedEndTicks(record->timing >> 16, length);
    record->timing = (record->timing & 0xffffu) | (std::min(end, 0xffffu) << 16);
    if (MVS_MOTION_USER_DATA* object = MakeCandidateObject(c)) *UserSlot(c) = reinterpret_cast<uintptr_t>(object);
}

bool ResourceIsFacing(AI_ACTOR* actor) { return AI_IsFacingWithin(actor, kResourceFacingTolerance); }

bool ResourceInLocomotion(AI_ACTOR* actor) {
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    return state && state->IsKindOf(MVS_MOTION_STATE::ClassId);
}

bool ModelMatchesKey(const MVS_MOTION_MODEL_ENTRY* model, uint64_t key, uint64_t exclusive) {
    return (model->classMask & key) == key && ((model->classMask ^ key) & exclusive) == 0;
}

bool NodeInList(const MVS_MOTION_MODEL_ENTRY* model, const MVS_MOTION_NODE* node) {
    for (const MVS_MOTION_NODE* n = Mvs_Model_FirstNode(model); n; ++n) {
        if (n == node) return true;
        if (n->flags & MVS_NODE_LAST) break;
    }
    return false;
}

bool NodeHolds(const MVS_MOTION_NODE* node, uint32_t mask, float speed) {
    return (node->flags & mask) && node->minSpeed <= speed && speed <= node->maxSpeed;
}

}  // namespace

uint32_t Mvs_Motion_PreparedEndTicks(uint32_t stored, float length) {
    if (stored != 0) return stored;
    uint32_t end = static_cast<uint32_t>(length * 300.0f);
    // Truncation can still land past the clip's end in float: one tick less.
    if (static_cast<float>(end) / 300.0f > length) --end;
    return end;
}

uint64_t Mvs_Record_TakeVariant(MVS_MOTION_NODE_RECORD* record) {
    if (const uint32_t variant = record->timing & 3u) {
        const uint64_t table = ResourceTarget(&record->animation);
        record->animation = *ResourceAt<const uint64_t>(table + kVariantRecordSize * variant);
        record->timing &= ~3u;
    }
    return record->animation;
}

float Mvs_Record_Rate(const MVS_MOTION_NODE_RECORD* r) {
    const int32_t rate = (r->turnAndRate << 15) >> 15;  // signed 17 bits
    return rate > 0 ? static_cast<float>(rate) / 100.0f : 0.0f;
}

const MVS_MOTION_HEADER* Mvs_Candidate_Header(const MVS_MOTION_CANDIDATE* c) {
    return ResourceAt<const MVS_MOTION_HEADER>(c->header);
}
const MVS_MOTION_NODE_RECORD* Mvs_Candidate_Record(const MVS_MOTION_CANDIDATE* c) {
    return ResourceAt<const MVS_MOTION_NODE_RECORD>(Mvs_Candidate_Header(c)->nodeRecords +
                                                    static_cast<uint64_t>(c->recordIndex) * 32);
}
const ANM_ANIMATION* Mvs_Candidate_Animation(const MVS_MOTION_CANDIDATE* c) {
    if (c->kind == MVS_KIND_GROUP || c->kind == MVS_KIND_END_GROUP) return nullptr;
    const uint64_t animation = Mvs_Candidate_Record(c)->animation;
    // An unresolved hash (a clip the game does not have) counts as none.
    return (animation >> 32) ? ResourceAt<const ANM_ANIMATION>(animation) : nullptr;
}
int32_t Mvs_Candidate_Turn(const MVS_MOTION_CANDIDATE* c) {
    if (c->kind == MVS_KIND_GROUP || c->kind == MVS_KIND_END_GROUP) return 0;
    return Mvs_Record_Turn(Mvs_Candidate_Record(c));
}
float Mvs_Candidate_Float(const MVS_MOTION_CANDIDATE* c) {
    return *ResourceAt<const float>(Mvs_Candidate_Header(c)->floats + static_cast<uint64_t>(c->floatIndex) * 4);
}
uint32_t Mvs_Candidate_Value(const MVS_MOTION_CANDIDATE* c) {
    return *ResourceAt<const uint32_t>(Mvs_Candidate_Header(c)->values + static_cast<uint64_t>(c->valueIndex) * 4);
}
int32_t Mvs_Candidate_Angle(const MVS_MOTION_CANDIDATE* c) {
    return static_cast<int16_t>(
        *ResourceAt<const uint32_t>(Mvs_Candidate_Header(c)->angles + static_cast<uint64_t>(c->angleIndex) * 4) & 0xffffu);
}
MVS_MOTION_USER_DATA* Mvs_Candidate_UserData(const MVS_MOTION_CANDIDATE* c) {
    if (c->kind == MVS_KIND_END_GROUP) return nullptr;
    return ResourceAt<MVS_MOTION_USER_DATA>(*UserSlot(c));
}
const MVS_MOTION_CANDIDATE* Mvs_Node_Tree(const MVS_MOTION_NODE* node, int32_t tree) {
    return node && tree >= 0 && tree < 6 ? ResourceAt<const MVS_MOTION_CANDIDATE>(node->trees[tree]) : nullptr;
}
const MVS_MOTION_NODE* Mvs_Model_FirstNode(const MVS_MOTION_MODEL_ENTRY* model) {
    const auto* list = model ? ResourceAt<const MVS_MOTION_NODE_LIST>(model->nodeList) : nullptr;
    return list ? ResourceAt<const MVS_MOTION_NODE>(list->first) : nullptr;
}

MVS_MOTION_SEARCH_CONTEXT* Mvs_Motion_GetSearchContext() { return &g_search; }
void Mvs_Motion_ResetSearchContext() {
    g_search = MVS_MOTION_SEARCH_CONTEXT{0, 0.0f, std::numeric_limits<float>::infinity(), 0, 0, 65536};
}

int32_t MVS_MOTION_USER_DATA::Collect(const MVS_MOTION_CANDIDATE** out, int32_t count, int32_t capacity) {
    return Append(out, count, capacity);
}
int32_t MVS_MOTION_USER_DATA::Append(const MVS_MOTION_CANDIDATE** out, int32_t count, int32_t capacity) {
    if (count < capacity) out[count++] = candidate;
    return count;
}

MVS_MOTION_NODE_DESTINATION_DATA::MVS_MOTION_NODE_DESTINATION_DATA(const MVS_MOTION_CANDIDATE* owner)
    : MVS_MOTION_USER_DATA(owner) {
    const ANM_ANIMATION* animation = Mvs_Candidate_Animation(owner);
    if (!animation) return;
    const MVS_MOTION_NODE_RECORD* record = Mvs_Candidate_Record(owner);
    ANM_ROOT_SAMPLE delta{};
    Anm_GetRootMotionBetween(animation, Mvs_Record_StartTime(record), Mvs_Record_EndTime(record), &delta);
    const KZVECTOR4 turned = Anm_TurnXZ(KZVECTOR4{delta.x, 0, delta.z, 0}, -Anm_GetRootDirectionAtTime(animation, Mvs_Record_StartTime(record)));
    x = turned.x + 1.0f / 128.0f;
    z = turned.z;
    distance = std::sqrt(x * x + z * z);
}

int32_t MVS_MOTION_NODE_DESTINATION_DATA::Collect(const MVS_MOTION_CANDIDATE** out, int32_t count, int32_t capacity) {
    MVS_MOTION_SEARCH_CONTEXT& s = g_search;
    if (!s.destination) return (candidate->flags & (1ull << 40)) ? count : Append(out, count, capacity);
    const float error = std::fabs(distance - s.wantedDistance);
    if (error > s.bestDistance) return count;
    if (error < s.bestDistance) s.bestDistance = error, count = 0;
    return Append(out, count, capacity);
}

uint32_t MVS_MOTION_NODE_STATE_DATA::GetStateHash() const { return Mvs_Candidate_Value(candidate); }
int32_t MVS_MOTION_NODE_STATE_DATA::GetAngle() const { return Mvs_Candidate_Angle(candidate); }

int32_t MVS_MOTION_NODE_STATE_DATA::Collect(const MVS_MOTION_CANDIDATE** out, int32_t count, int32_t capacity) {
    MVS_MOTION_SEARCH_CONTEXT& s = g_search;
    int32_t distance = std::abs(static_cast<int16_t>(static_cast<uint16_t>(GetAngle() - s.wantedAngle)));
    if (s.wantedStateHash && GetStateHash() == s.wantedStateHash) distance -= 910;
    if (distance >= s.nearestAngle) return count;
    // The nearest so far replaces whatever an earlier state candidate left.
    s.nearestAngle = distance;
    int32_t kept = 0;
    for (int32_t i = 0; i < count; ++i)
        if (!Mvs_Candidate_IsStateKind(out[i])) out[kept++] = out[i];
    return Append(out, kept, capacity);
}

bool Mvs_Motion_ValidateResource(const void* item, uint64_t size, const char** reason) {
    if (!item || size < sizeof(MVS_MOTION_HEADER)) return ValidateFail(reason, "the item is shorter than its header");
    const auto* h = static_cast<const MVS_MOTION_HEADER*>(item);
    const RESOURCE_BOUNDS bounds{reinterpret_cast<uintptr_t>(item), reinterpret_cast<uintptr_t>(item) + size};
    if (h->modelCount < MVS_MOTION_MIN_MODELS) return ValidateFail(reason, "fewer than three models");
    if (h->candidateCount <= 0 || h->nodeCount <= 0 || h->nodeListCount <= 0)
        return ValidateFail(reason, "a table is empty");
    const uint64_t models = ResourceTarget(&h->models), lists = ResourceTarget(&h->nodeLists);
    const uint64_t nodes = ResourceTarget(&h->nodes), candidates = ResourceTarget(&h->candidates);
    const uint64_t tables[6] = {ResourceTarget(&h->nodeRecords), ResourceTarget(&h->userData), ResourceTarget(&h->floats),
                                ResourceTarget(&h->refTargets), ResourceTarget(&h->values), ResourceTarget(&h->angles)};
    if (!bounds.HoldsArray(models, 24, h->modelCount) || !bounds.HoldsArray(lists, 16, h->nodeListCount) ||
        !bounds.HoldsArray(nodes, 64, h->nodeCount) || !bounds.HoldsArray(candidates, 32, h->candidateCount))
        return ValidateFail(reason, "a table lies outside the item");
    for (uint64_t table : tables)
        if (!table || !bounds.Holds(table, 0)) return ValidateFail(reason, "a table lies outside the item");
    const uint64_t nodes_end = nodes + static_cast<uint64_t>(h->nodeCount) * 64;
    const auto node_ok = [&](uint64_t address) { return address >= nodes && address < nodes_end && (address - nodes) % 64 == 0; };
    for (int32_t i = 0; i < h->nodeListCount; ++i) {
        const auto* list = ResourceAt<const MVS_MOTION_NODE_LIST>(lists + static_cast<uint64_t>(i) * 16);
        uint64_t node = ResourceTarget(&list->first);
        if (!node_ok(node)) return ValidateFail(reason, "a node list names no node");
        while (!(ResourceAt<const MVS_MOTION_NODE>(node)->flags & MVS_NODE_LAST)) {
            node += 64;
            if (!node_ok(node)) return ValidateFail(reason, "a node list does not end");
        }
    }
    const uint64_t lists_end = lists + static_cast<uint64_t>(h->nodeListCount) * 16;
    for (int32_t i = 0; i < h->modelCount; ++i) {
        const auto* model = ResourceAt<const MVS_MOTION_MODEL_ENTRY>(models + static_cast<uint64_t>(i) * 24);
        const uint64_t list = ResourceTarget(&model->nodeList);
        if (list < lists || list >= lists_end || (list - lists) % 16 != 0) return ValidateFail(reason, "a model names no node list");
    }
    for (int32_t i = 0; i < h->candidateCount; ++i) {
        const auto* c = ResourceAt<const MVS_MOTION_CANDIDATE>(candidates + static_cast<uint64_t>(i) * 32);
        if (!ValidateCandidate(h, bounds, tables, c, reason)) return false;
    }
    const uint64_t candidates_end = candidates + static_cast<uint64_t>(h->candidateCount) * 32;
    for (int32_t i = 0; i < h->nodeCount; ++i) {
        const auto* node = ResourceAt<const MVS_MOTION_NODE>(nodes + static_cast<uint64_t>(i) * 64);
        for (const uint64_t& tree : node->trees) {
            const uint64_t root = ResourceTarget(&tree);
            if (!root) continue;
            if (root < candidates || root >= candidates_end || (root - candidates) % 32 != 0)
                return ValidateFail(reason, "a tree names no candidate");
            if (!ValidateTree(h, bounds, candidates, tables[3], static_cast<int64_t>((root - candidates) / 32), reason))
                return false;
        }
    }
    return true;
}

void Mvs_Motion_RelocateResource(MVS_MOTION_HEADER* h) {
    for (uint64_t* field : {&h->models, &h->nodeLists, &h->nodes, &h->candidates, &h->nodeRecords, &h->userData,
                            &h->floats, &h->refTargets, &h->unread, &h->values, &h->angles})
        ResourceRelocate(field);
    auto* models = ResourceAt<MVS_MOTION_MODEL_ENTRY>(h->models);
    for (int32_t i = 0; i < h->modelCount; ++i) ResourceRelocate(&models[i].nodeList);
    auto* candidates = ResourceAt<MVS_MOTION_CANDIDATE>(h->candidates);
    for (int32_t i = 0; i < h->candidateCount; ++i) candidates[i].header = reinterpret_cast<uintptr_t>(h);
    auto* nodes = ResourceAt<MVS_MOTION_NODE>(h->nodes);
    for (int32_t i = 0; i < h->nodeCount; ++i)
        for (uint64_t& tree : nodes[i].trees) ResourceRelocate(&tree);
    auto* lists = ResourceAt<MVS_MOTION_NODE_LIST>(h->nodeLists);
    for (int32_t i = 0; i < h->nodeListCount; ++i) ResourceRelocate(&lists[i].first);
}

int MVS_MOTION_RESOURCE_HANDLER::Init(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE*,
                                      KZRESOURCECONTEXT* context) {
    uint64_t size = 0;
    void* item = AnmResource_FindItem(record, context, &size);
    const char* reason = "the resource has no data item";
    if (!item || !Mvs_Motion_ValidateResource(item, size, &reason)) {
        ++refused;
        ResourceReport((std::string("The motion resource is refused: ") + reason).c_str());
        return 0;
    }
    Mvs_Motion_RelocateResource(static_cast<MVS_MOTION_HEADER*>(item));
    return 1;
}

int MVS_MOTION_RESOURCE_HANDLER::Deinit(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE*,
                                        KZRESOURCECONTEXT* context) {
    uint64_t size = 0;
    if (AnmResource_FindItem(record, context, &size) == g_motion.header) Mvs_Motion_ReleaseResource();
    return 1;
}

MVS_MOTION_RESOURCE_HANDLER* Mvs_Motion_GetResourceHandler() {
    static MVS_MOTION_RESOURCE_HANDLER handler;
    return &handler;
}

namespace {
void MotionResource_RegisterHandler() { KZResource_GetGlobal()->RegisterHandler(Mvs_Motion_GetResourceHandler()); }
}  // namespace
KZ_REGISTER_INIT_FUNCTION(MotionResource_RegisterHandler, 0);

bool Mvs_Motion_UseResource(MVS_MOTION_HEADER* header) {
    Mvs_Motion_ReleaseResource();
    if (!header || header->modelCount < MVS_MOTION_MIN_MODELS) return false;
    g_motion.header = header;
    g_motion.models = ResourceAt<const MVS_MOTION_MODEL_ENTRY>(header->models);
    g_motion.model_count = header->modelCount;
    auto* candidates = ResourceAt<MVS_MOTION_CANDIDATE>(header->candidates);
    for (int32_t i = 0; i < header->candidateCount; ++i) PrepareCandidate(&candidates[i]);
    Mvs_Motion_ResetSearchContext();
    return true;
}

bool Mvs_Motion_BindResource() {
    void* item = KZResource_GetGlobal()->FindResource(KZRESOURCE_SECTION::DRAM, MVS_MOTION_CONTEXT, MVS_MOTION_NAME,
                                                      MVS_MOTION_TYPE, nullptr, nullptr);
    if (!item) return false;
    if (item == g_motion.header) return true;
    return Mvs_Motion_UseResource(static_cast<MVS_MOTION_HEADER*>(item));
}

bool Mvs_Motion_LoadResource() { return Mvs_Motion_BindResource(); }

void Mvs_Motion_ResetResource() { Mvs_Motion_BindResource(); }

void Mvs_Motion_ReleaseResource() {
    MVS_MOTION_HEADER* h = g_motion.header;
    if (!h) return;
    auto* candidates = ResourceAt<MVS_MOTION_CANDIDATE>(h->candidates);
    for (int32_t i = 0; i < h->candidateCount; ++i) {
        if (candidates[i].kind == MVS_KIND_END_GROUP) continue;
        uint64_t* slot = UserSlot(&candidates[i]);
        delete ResourceAt<MVS_MOTION_USER_DATA>(*slot);
        *slot = 0;
    }
    g_motion = MOTION_RESOURCE_STATE{};
}

bool Mvs_Motion_IsResourceLoaded() { return g_motion.header != nullptr; }
const MVS_MOTION_HEADER* Mvs_Motion_GetResource() { return g_motion.header; }
int32_t Mvs_Motion_GetModelCount() { return g_motion.model_count; }
const MVS_MOTION_MODEL_ENTRY* Mvs_Motion_GetModel(int32_t index) {
    return index >= 0 && index < g_motion.model_count ? &g_motion.models[index] : nullptr;
}

const MVS_MOTION_MODEL_ENTRY* Mvs_Motion_FindModel(const MVS_MOTION_MODEL_ENTRY* models, int32_t count,
                                                   uint64_t required, uint64_t relaxable, uint64_t forbidden) {
    if (!required || !models || count <= 0) return nullptr;
    const uint64_t relaxed = required & ~relaxable;
    const MVS_MOTION_MODEL_ENTRY* remembered = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        if ((models[i].classMask & (required | forbidden)) == required) return &models[i];
        if (!remembered && (models[i].classMask & (relaxed | forbidden)) == relaxed) remembered = &models[i];
    }
    if (remembered) return remembered;
    char text[160];
    std::snprintf(text, sizeof text, "Couldn't find a model, 0x%16" PRIx64 ", 0x%16" PRIx64 ", 0x%16" PRIx64, required,
                  relaxable, forbidden);
    ResourceReport(text);
    return &models[count - 1];
}

const MVS_MOTION_MODEL_ENTRY* Mvs_Motion_ChooseModel(AI_ACTOR* actor, const MVS_MOTION_MODEL_ENTRY* model) {
    if (!g_motion.header) return nullptr;
    uint64_t key = AI_GetMotionInterface(actor)->GetModelClass(actor, model);
    const uint64_t exclusive = (key & kModelOctantBits) ? kModelExclusiveWithOctant : kModelExclusive;
    if (model && ModelMatchesKey(model, key, exclusive)) return model;
    if (!model && !ResourceInLocomotion(actor) && !ResourceIsFacing(actor)) key &= ~kModelFacingBit;
    const MVS_MOTION_MODEL_ENTRY* relaxed = nullptr;
    for (int32_t i = 0; i < g_motion.model_count; ++i) {
        const MVS_MOTION_MODEL_ENTRY* m = &g_motion.models[i];
        if (ModelMatchesKey(m, key, exclusive)) return m;
        if (!relaxed && ModelMatchesKey(m, key & ~kModelRelaxable, exclusive)) relaxed = m;
    }
    if (relaxed) return relaxed;
    char text[96];
    std::snprintf(text, sizeof text, "No motion model fits class 0x%" PRIx64 "; the fallback model is used", key);
    ResourceReport(text);
    return &g_motion.models[kFallbackModelIndex];
}

const MVS_MOTION_NODE* Mvs_Motion_ChooseNode(AI_ACTOR* actor, const float* speedSlot, float speed,
                                             const MVS_MOTION_MODEL_ENTRY* model, const MVS_MOTION_NODE* previous,
                                             uint32_t* outFlags) {
    if (!model) return previous;
    int32_t level = speed > 0.4f ? AI_GetMotionInterface(actor)->GetSprintLevel(actor) : 0;
    speed = std::clamp(speed, 0.0f, 1.0f);
    const CON_CONTROLLER* controller = actor->controller;
    const uint32_t low = static_cast<uint32_t>(model->classMask & 0xffu);
    if (controller && (controller->flags & 0x2001u) == 0x2001u && !((low & 0x80u) && !(low & 0x40u))) level = 0;
    if (level && speed <= 0.9f) speed = 0.9f;
    if (outFlags && !previous && ResourceInLocomotion(actor)) {
        const MVS_MOTION_RECORD* record = Mvs_GetMotionRecord(actor);
        const MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
        if (record && speedSlot == &record->currentSpeed &&
            ((data && data->pending_time > 0.0f) || !ResourceIsFacing(actor)))
            *outFlags = 0x80000u;
    }
    const uint32_t mask = 1u << (8 + level);
    if (previous && NodeHolds(previous, mask, speed)) return previous;
    for (const MVS_MOTION_NODE* node = Mvs_Model_FirstNode(model); node; ++node) {
        if (NodeHolds(node, mask, speed)) {
            if (outFlags && *outFlags && previous && (previous->flags & 4u)) return previous;
            return node;
        }
        if (node->flags & MVS_NODE_LAST) break;
    }
    return previous ? previous : Mvs_Model_FirstNode(model);
}

uint32_t Mvs_Motion_SelectNode(AI_ACTOR* actor, const float* speedSlot, MVS_MOTION_SELECTION* selection,
                               const MVS_MOTION_SELECTION* reference, uint64_t* modelInFlagsOut) {
    const MVS_MOTION_SELECTION* r = reference ? reference : selection;
    const auto* given = ResourceAt<const MVS_MOTION_MODEL_ENTRY>(*modelInFlagsOut);
    const MVS_MOTION_MODEL_ENTRY* model = given ? given : Mvs_Motion_ChooseModel(actor, r->model);
    selection->model = model;
    *modelInFlagsOut = 0;
    const MVS_MOTION_NODE* previous = r->node && NodeInList(model, r->node) ? r->node : nullptr;
    uint32_t out_flags = 0;
    const MVS_MOTION_NODE* node = Mvs_Motion_ChooseNode(actor, speedSlot, speedSlot[0], model, previous, &out_flags);
    if (!node) {
        const MVS_MOTION_MODEL_ENTRY* fallback = Mvs_Motion_GetModel(kFallbackModelIndex);
        node = Mvs_Motion_ChooseNode(actor, speedSlot, speedSlot[0], fallback, Mvs_Model_FirstNode(fallback), nullptr);
    }
    if (!node) node = Mvs_Model_FirstNode(selection->model);
    *modelInFlagsOut = out_flags;
    selection->node = node;
    const MVS_MOTION_RECORD* record = Mvs_GetMotionRecord(actor);
    const int32_t heading = record ? record->desiredFacingDir : static_cast<int32_t>(actor->direction);
    const int32_t travel = *reinterpret_cast<const int32_t*>(speedSlot + 1);
    const MVS_MOTION_CANDIDATE* previous_candidate = r->candidate ? selection->candidate : nullptr;
    selection->candidate = Mvs_Motion_SearchGeneral(actor, travel, heading, node, previous_candidate, *modelInFlagsOut);
    selection->time = 0.0f;
    selection->mode = Mvs_Motion_ModeOfSelection(selection);
    selection->flags = r->flags;
    return r->flags;
}

int32_t Mvs_Motion_ReselectNode(AI_ACTOR* actor, float speed, int32_t travelDir, int32_t facingDir,
                                MVS_MOTION_SELECTION* selection) {
    if (!selection->model) {
        const MVS_MOTION_RECORD* record = Mvs_GetMotionRecord(actor);
        selection->model = Mvs_Motion_ChooseModel(actor, record ? record->current.model : nullptr);
    }
    selection->node = Mvs_Motion_ChooseNode(actor, nullptr, speed, selection->model, selection->node, nullptr);
    selection->candidate = Mvs_Motion_SearchGeneral(actor, travelDir, facingDir, selection->node, selection->candidate, 0);
    selection->mode = Mvs_Motion_ModeOfSelection(selection);
    return selection->mode;
}

namespace {
void SearchResetNearestAngle(const MVS_MOTION_CANDIDATE**, int32_t) { g_search.nearestAngle = 65536; }
}  // namespace

const MVS_MOTION_CANDIDATE* Mvs_Motion_SearchGeneral(AI_ACTOR* actor, int32_t travelDir, int32_t heading,
                                                     const MVS_MOTION_NODE* node,
                                                     const MVS_MOTION_CANDIDATE* previous, uint64_t startFlags) {
    const MVS_MOTION_CANDIDATE* tree = Mvs_Node_Tree(node, 0);
    if (!tree) return nullptr;
    const int32_t d = static_cast<int16_t>(static_cast<uint16_t>(travelDir - heading));
    MOTION_ACTOR_INTERFACE* motion = AI_GetMotionInterface(actor);
    MotionQuery query;
    query.required = motion->GetGaitClass(actor, d);
    query.preferred = motion->GetDirectionClass(actor, static_cast<uint32_t>(travelDir) & 0xffffu,
                                                static_cast<uint32_t>(actor->direction) & 0xffffu);
    query.optionalMask = 0xfec1000ull;
    uint64_t given[2] = {query.required, query.preferred};
    uint64_t excluded = motion->GetControlClass(actor);
    motion->CompleteExcludedClasses(actor, &excluded, given, 1);
    query.forbidden = startFlags | excluded;
    query.headingBonus = 1365;
    if (previous && !Mvs_Candidate_IsState(previous) && (previous->flags & (1ull << 33)))
        query.headingBonus = std::abs(d) < std::abs(Mvs_Candidate_Turn(previous)) ? 2731 : 5461;
    query.chain = g_MvsChainLocomotionAngle;
    query.chainLength = 5;
    query.tree = tree;
    query.preferredCandidate = previous;
    query.random = AI_GetRandom();
    query.hook = &SearchResetNearestAngle;
    if (actor->animator) {
        query.preferredAnimationA = actor->animator->primary.animation;
        query.preferredAnimationB = (actor->animator->flags & ANIMATOR_SECONDARY) ? actor->animator->secondary.animation : nullptr;
    }
    query.angleTolerance = 65536;
    query.turnTolerance = 8192;
    query.targetHeading = d;
    Mvs_Motion_ResetSearchContext();
    if (previous && Mvs_Candidate_IsStateKind(previous))
        if (auto* state = static_cast<MVS_MOTION_NODE_STATE_DATA*>(Mvs_Candidate_UserData(previous)))
            g_search.wantedStateHash = state->GetStateHash();
    g_search.wantedAngle = d;
    query.ignored |= 0xdf3000c2000ull;
    return Mvs_RunMotionQuery(&query);
}

int32_t Mvs_Motion_ModeOfSelection(const MVS_MOTION_SELECTION* selection) {
    const MVS_MOTION_CANDIDATE* c = selection->candidate;
    if (Mvs_Candidate_IsStateKind(c)) return MVS_MODE_STATE;
    switch (c ? c->flags & 0xc2000u : 0u) {
        case 0x2000u: return MVS_MODE_STAND;
        case 0x40000u: return MVS_MODE_DIRECTIONAL;
        case 0x80000u: case 0xc0000u: return MVS_MODE_FORWARD;
        default: break;
    }
    const uint32_t hint = selection->node ? selection->node->flags & 7u : 0u;
    switch (hint) {
        case 1: return MVS_MODE_STAND;
        case 4: return MVS_MODE_FORWARD;
        case 6: return c && std::abs(Mvs_Candidate_Turn(c)) < 6372 ? MVS_MODE_FORWARD : MVS_MODE_DIRECTIONAL;
        default: return MVS_MODE_DIRECTIONAL;
    }
}

uint32_t Mvs_Motion_GetGaitBits(const MVS_MOTION_SELECTION* selection) {
    if (selection->flags & (1u << 30)) return 0x10000u;
    const MVS_MOTION_CANDIDATE* c = selection->candidate;
    if (c && !Mvs_Candidate_IsState(c)) {
        if (c->flags & 0x3e000u) return static_cast<uint32_t>(c->flags & 0x3e000u);
        const uint64_t gait = c->flags & 0x3e00000ull;
        if (gait == 0x200000u) return 0x2000u;
        if (gait == 0x2000000u) return 0x20000u;
        if (gait == 0x400000u) return 0x4000u;
        if (gait == 0x1000000u) return 0x10000u;
        if (gait) return 0x8000u;
    }
    const uint32_t flags = selection->node ? selection->node->flags : 0u;
    if (flags & 1u) return 0x2000u;
    if (flags & 0x80u) return 0x20000u;
    if (flags & 0x10u) return 0x4000u;
    if (flags & 0x40u) return 0x10000u;
    if (flags & 0x20u) return 0x8000u;
    return 0u;
}

const MVS_MOTION_MODEL_ENTRY* Mvs_Motion_GetMoveModel(AI_ACTOR* actor, const MVS_MOTION_SELECTION* selection) {
    const MVS_MOTION_MODEL_ENTRY* model = selection->model;
    if (!model) return nullptr;
    if (selection->flags & ((1u << 27) | (1u << 28))) return model;
    AI_QBL_ACTOR* qbl = actor->AsQblActor();
    switch (qbl ? qbl->kind : 0) {
        case 1: case 3: case 4: case 5: case 13: return nullptr;
        case 2: return (model->classMask & 1u) && (model->classMask & (1ull << 37)) ? model : nullptr;
        default: return model;
    }
}
