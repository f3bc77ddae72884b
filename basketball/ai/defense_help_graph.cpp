#include "basketball/ai/defense_help_graph.h"

#include <cstdint>

#include "basketball/ai/defense_help_plan.h"
#include "basketball/ai/mvs_motion_filters.h"
#include "common/ai/ai_calltrace.h"
#include "common/ai/ai_object.h"
#include "common/ai/ai_report.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"

namespace {

DEFENSE_HELP_GRAPH g_help_graph;
int32_t g_help_graph_failures = 0;

template <class T>
T* HelpGraphAt(uint64_t address) {
    return reinterpret_cast<T*>(static_cast<uintptr_t>(address));
}

uint64_t* HelpGraphUserSlot(const MVS_MOTION_CANDIDATE* node) {
    return HelpGraphAt<uint64_t>(Mvs_Candidate_Header(node)->userData + static_cast<uint64_t>(node->userIndex) * 8);
}

bool HelpGraphIsGraphNode(const MVS_MOTION_CANDIDATE* node) {
    return node->kind == DEFENSE_HELP_NODE_KIND || node->kind == DEFENSE_ROTATE_NODE_KIND;
}

// Candidates that own an object while the graph is held: the graph's
// nodes, and the groups that the tree walk enters.
bool HelpGraphOwnsObject(const MVS_MOTION_CANDIDATE* node) {
    return HelpGraphIsGraphNode(node) || node->kind == MVS_KIND_GROUP;
}

// A group's object names its first child (the loader checked the target).
void HelpGraphCreateGroupData(const MVS_MOTION_HEADER* resource, const MVS_MOTION_CANDIDATE* group) {
    const int32_t target =
        *HelpGraphAt<const int32_t>(resource->refTargets + static_cast<uint64_t>(group->refIndex) * 4);
    const MVS_MOTION_CANDIDATE* first = HelpGraphAt<const MVS_MOTION_CANDIDATE>(resource->candidates) + target;
    *HelpGraphUserSlot(group) = reinterpret_cast<uintptr_t>(AI_New<MVS_MOTION_REFERENCE_DATA>(group, first));
}

// The writer gives every candidate its own entry in each table, so a
// node's indexes lie below the candidate count; anything else is refused
// before a table is read.
bool HelpGraphNodeIsSound(const MVS_MOTION_HEADER* resource, const MVS_MOTION_CANDIDATE* node) {
    const auto count = static_cast<uint16_t>(resource->candidateCount);
    if (node->valueIndex >= count || node->angleIndex >= count || node->floatIndex >= count) return false;
    if (node->kind == DEFENSE_HELP_NODE_KIND) return DefenseHelp_NodeHelpIndex(node) <= DEFENSE_HELP_MAX_INDEX;
    uint32_t first = 0, second = 0;
    DefenseHelp_NodeRotators(node, &first, &second);
    return first <= DEFENSE_HELP_MAX_INDEX && second <= DEFENSE_HELP_MAX_INDEX;
}

const MVS_MOTION_CANDIDATE* HelpGraphCandidates(const MVS_MOTION_HEADER* resource) {
    return HelpGraphAt<const MVS_MOTION_CANDIDATE>(resource->candidates);
}

void HelpGraphReportOnce(const char16_t* message) {
    if (g_help_graph_failures++ == 0) AI_Report(message);
}

// The node is the output's single entry.
int32_t HelpGraphAccept(const MVS_MOTION_CANDIDATE* node, const MVS_MOTION_CANDIDATE** out) {
    out[0] = node;
    return 1;
}

}  // namespace

uint32_t DefenseHelp_NodeHelpIndex(const MVS_MOTION_CANDIDATE* node) { return Mvs_Candidate_Value(node); }

void DefenseHelp_NodeRotators(const MVS_MOTION_CANDIDATE* node, uint32_t* first, uint32_t* second) {
    *first = Mvs_Candidate_Value(node);
    *second = static_cast<uint32_t>(Mvs_Candidate_Angle(node)) & 0xffffu;
}

float DefenseHelp_NodeWeight(const MVS_MOTION_CANDIDATE* node) { return Mvs_Candidate_Float(node); }

uint32_t DefenseHelp_NodeFlags(const MVS_MOTION_CANDIDATE* node) { return static_cast<uint32_t>(node->flags); }

bool AI_DEFENSE_HELP_USER_DATA::TestHelpCandidate() {
    DEFENSE_HELP_PLAN* plan = DefenseHelp_GetPlan();
    const uint32_t h = DefenseHelp_NodeHelpIndex(candidate);
    if (h > DEFENSE_HELP_MAX_INDEX || !(plan->candidateMask & (1u << h))) return false;
    const int32_t preferred = plan->targetIndex;
    if (preferred != 0 && static_cast<int32_t>(h) != preferred) return false;
    float cost = 0.0f;
    if (static_cast<int32_t>(h) != preferred) {
        AI_ACTOR* defender = plan->defenders[h];
        const int32_t slot = DefenseHelp_DefenderSlotIndex(defender);
        const float distance_term = 0.1f * DefenseHelp_DistanceToDefensiveTarget(defender);
        const DEFENSE_HELP_SET* current = DefenseHelp_GetSet(plan->kind);
        const float keep_bonus = current && defender && current->actors[2] == defender ? -182.88f : 0.0f;
        const DEFENSE_HELP_ROTATION& rotation = plan->rotations[h];
        uint32_t first = 0, second = 0;
        if (rotation.node) DefenseHelp_NodeRotators(rotation.node, &first, &second);
        const float slot_term = plan->costFactor[slot] + (first == 0 ? 121.92f : 0.0f);
        const float weight = DefenseHelp_NodeWeight(candidate);
        cost = 0.5f * plan->ballLineWeight[slot] + keep_bonus + distance_term + (1.0f - weight) * 1219.2f + slot_term;
    }
    if (!(cost < plan->bestHelpCost)) return false;
    plan->bestHelpCost = cost;
    return true;
}

int32_t AI_DEFENSE_HELP_USER_DATA::Collect(const MVS_MOTION_CANDIDATE** out, int32_t count, int32_t) {
    // The best node so far may come round again with a later batch: it
    // keeps its place without being scored against itself.
    if (DefenseHelp_GetPlan()->bestHelpNode == candidate) return HelpGraphAccept(candidate, out);
    if (!TestHelpCandidate()) return count;
    DefenseHelp_GetPlan()->bestHelpNode = candidate;
    return HelpGraphAccept(candidate, out);
}

bool AI_DEFENSE_ROTATE_USER_DATA::TestRotationCandidate() {
    DEFENSE_HELP_PLAN* plan = DefenseHelp_GetPlan();
    const int32_t t = plan->targetIndex;
    if (t < 0 || t >= DEFENSE_HELP_INDEXES) return false;
    DEFENSE_HELP_ROTATION& record = plan->rotations[t];
    uint32_t i1 = 0, i2 = 0;
    DefenseHelp_NodeRotators(candidate, &i1, &i2);
    if (i1 > DEFENSE_HELP_MAX_INDEX || i2 > DEFENSE_HELP_MAX_INDEX) return false;
    if (i1 == 0 && record.firstRotator && record.secondRotator) return false;
    const float c1 = i1 != 0 ? plan->cost[i1][t] : 1524.0f;
    const float c2 = i2 != 0 ? plan->cost[i2][t] : 1524.0f;
    if (!(c1 + c2 + 30.48f * static_cast<float>(record.acceptedCount) < record.bestCost)) return false;
    record.bestCost = c1 + c2;
    record.firstRotator = i1 != 0 ? plan->defenders[i1] : nullptr;
    record.secondRotator = i2 != 0 ? plan->defenders[i2] : nullptr;
    record.node = candidate;
    ++record.acceptedCount;
    return true;
}

int32_t AI_DEFENSE_ROTATE_USER_DATA::Collect(const MVS_MOTION_CANDIDATE** out, int32_t count, int32_t) {
    const DEFENSE_HELP_PLAN* plan = DefenseHelp_GetPlan();
    const int32_t t = plan->targetIndex;
    if (t >= 0 && t < DEFENSE_HELP_INDEXES && plan->rotations[t].node == candidate) return HelpGraphAccept(candidate, out);
    return TestRotationCandidate() ? HelpGraphAccept(candidate, out) : count;
}

void DefenseHelp_CreateNodeUserData(const MVS_MOTION_CANDIDATE* node) {
    MVS_MOTION_USER_DATA* record = nullptr;
    if (node->kind == DEFENSE_HELP_NODE_KIND) record = AI_New<AI_DEFENSE_HELP_USER_DATA>(node);
    else if (node->kind == DEFENSE_ROTATE_NODE_KIND) record = AI_New<AI_DEFENSE_ROTATE_USER_DATA>(node);
    else return;
    *HelpGraphUserSlot(node) = reinterpret_cast<uintptr_t>(record);
}

bool DefenseHelp_UseGraph(const MVS_MOTION_HEADER* resource) {
    DefenseHelp_ReleaseGraph();
    if (!resource || resource->modelCount <= 0) {
        HelpGraphReportOnce(u"The help graph is not loaded: the team defence plans no help.");
        return false;
    }
    const MVS_MOTION_CANDIDATE* nodes = HelpGraphCandidates(resource);
    for (int32_t i = 0; i < resource->candidateCount; ++i) {
        if (HelpGraphIsGraphNode(&nodes[i]) && !HelpGraphNodeIsSound(resource, &nodes[i])) {
            HelpGraphReportOnce(u"The help graph names a help index above 9: the team defence plans no help.");
            return false;
        }
    }
    for (int32_t i = 0; i < resource->candidateCount; ++i) {
        if (nodes[i].kind == MVS_KIND_GROUP) HelpGraphCreateGroupData(resource, &nodes[i]);
        else if (HelpGraphIsGraphNode(&nodes[i])) DefenseHelp_CreateNodeUserData(&nodes[i]);
    }
    g_help_graph.resource = resource;
    g_help_graph.models = HelpGraphAt<const MVS_MOTION_MODEL_ENTRY>(resource->models);
    g_help_graph.modelCount = resource->modelCount;
    return true;
}

bool DefenseHelp_LoadGraph() {
    // The game reset's trace shows the load.
    AiTrace_Record("DefenseHelp_LoadGraph");
    const void* item = KZResource_GetGlobal()->FindResource(KZRESOURCE_SECTION::DRAM, MVS_MOTION_CONTEXT,
                                                            DEFENSE_HELP_GRAPH_NAME, MVS_MOTION_TYPE, nullptr, nullptr);
    if (item && item == g_help_graph.resource) return true;
    return DefenseHelp_UseGraph(static_cast<const MVS_MOTION_HEADER*>(item));
}

void DefenseHelp_ReleaseGraph() {
    const MVS_MOTION_HEADER* resource = g_help_graph.resource;
    if (!resource) return;
    const MVS_MOTION_CANDIDATE* nodes = HelpGraphCandidates(resource);
    for (int32_t i = 0; i < resource->candidateCount; ++i) {
        if (!HelpGraphOwnsObject(&nodes[i])) continue;
        uint64_t* slot = HelpGraphUserSlot(&nodes[i]);
        delete HelpGraphAt<MVS_MOTION_USER_DATA>(*slot);
        *slot = 0;
    }
    g_help_graph = DEFENSE_HELP_GRAPH{};
}

const DEFENSE_HELP_GRAPH* DefenseHelp_GetGraph() { return g_help_graph.resource ? &g_help_graph : nullptr; }

int32_t DefenseHelp_GetLoadFailureCount() { return g_help_graph_failures; }
