// The help graph: an authored motion resource ("motion.iff", its own name)
// whose help nodes (kind 7) name a help defender and whose rotate nodes
// (kind 8) name the two rotators behind a leaving defender. Each such node
// gets a record object that the motion query's user-data filter asks
// whether the node beats the best answer found so far; the plan the
// records read lives in defense_help_plan.h.
//
// Layout over the motion resource: one model per help kind (its class mask
// is the kind's key 1, 2, 4, ..., 32); the model's node list holds the
// start entries, each node's flag word the ball indexes it serves (bit i
// for index i); tree 0 of a start entry holds its help nodes, tree 1 its
// rotate nodes. A help node's value is its help index and its float the
// weight (1 preferred); a rotate node's value is the first rotator's index
// and its angle word the second's.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_motion_resource.h"

constexpr string_crc DEFENSE_HELP_GRAPH_NAME = 0x91b14fbfu;
constexpr uint16_t DEFENSE_HELP_NODE_KIND = 7;
constexpr uint16_t DEFENSE_ROTATE_NODE_KIND = 8;
constexpr int32_t DEFENSE_HELP_TREE = 0;
constexpr int32_t DEFENSE_ROTATE_TREE = 1;
// Help indexes run 0..9 (0 nobody).
constexpr uint32_t DEFENSE_HELP_MAX_INDEX = 9;

struct DEFENSE_HELP_GRAPH {
    const MVS_MOTION_HEADER* resource = nullptr;
    const MVS_MOTION_MODEL_ENTRY* models = nullptr;
    int32_t modelCount = 0;
};

// The record of a help node; the rotate record derives from it.
class AI_DEFENSE_HELP_USER_DATA : public MVS_MOTION_USER_DATA {
    KZ_CLASS("AI_DEFENSE_HELP_USER_DATA", MVS_MOTION_USER_DATA)

    explicit AI_DEFENSE_HELP_USER_DATA(const MVS_MOTION_CANDIDATE* owner) : MVS_MOTION_USER_DATA(owner) {}
    // The candidate test: the node becomes the single output when it beats
    // the plan's best so far; otherwise the output stays as it was.
    int32_t Collect(const MVS_MOTION_CANDIDATE** out, int32_t count, int32_t capacity) override;
    virtual bool TestHelpCandidate();
};

class AI_DEFENSE_ROTATE_USER_DATA : public AI_DEFENSE_HELP_USER_DATA {
    KZ_CLASS("AI_DEFENSE_ROTATE_USER_DATA", AI_DEFENSE_HELP_USER_DATA)

    using AI_DEFENSE_HELP_USER_DATA::AI_DEFENSE_HELP_USER_DATA;
    int32_t Collect(const MVS_MOTION_CANDIDATE** out, int32_t count, int32_t capacity) override;
    bool TestRotationCandidate();
};

// Node fields.
uint32_t DefenseHelp_NodeHelpIndex(const MVS_MOTION_CANDIDATE* node);
void DefenseHelp_NodeRotators(const MVS_MOTION_CANDIDATE* node, uint32_t* first, uint32_t* second);
float DefenseHelp_NodeWeight(const MVS_MOTION_CANDIDATE* node);
uint32_t DefenseHelp_NodeFlags(const MVS_MOTION_CANDIDATE* node);

// Finds the graph in the loaded resources and gives its help and rotate
// nodes their records. A missing graph or a node naming an index above 9
// leaves no graph (reported once); the planner then plans nothing.
// The team AI's reset for a new game calls this.
bool DefenseHelp_LoadGraph();
// The same over an already relocated resource (tests, tools).
bool DefenseHelp_UseGraph(const MVS_MOTION_HEADER* resource);
// Gives one node its record (kind 7 or 8); other kinds get nothing.
void DefenseHelp_CreateNodeUserData(const MVS_MOTION_CANDIDATE* node);
// Deletes the records and forgets the graph (world end).
void DefenseHelp_ReleaseGraph();
const DEFENSE_HELP_GRAPH* DefenseHelp_GetGraph();
// How often a load found no usable graph (the report is made once).
int32_t DefenseHelp_GetLoadFailureCount();
