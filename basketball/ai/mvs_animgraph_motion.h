// The anim-graph motion state's pure rules: which direction class a heading
// difference falls in (the graphs' transitions test these bits) and the
// speed level the stick asks for.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_anim_graph_state.h"

struct ANIM_GRAPH;

// An actor walking or running through one of the four motion graphs.
class MVS_ANIMGRAPH_MOTION_STATE : public MVS_ANIM_GRAPH_BASE_STATE {
    MVS_STATE_IDENTITY(MVS_ANIMGRAPH_MOTION_STATE, MVS_ANIM_GRAPH_BASE_STATE)
    MVS_ANIMGRAPH_MOTION_STATE(AI_ACTOR* owner, uint32_t graph_id) : MVS_ANIM_GRAPH_BASE_STATE(owner), graphId(graph_id) {
        switchTime = 99.0f;
    }
    uint32_t GetStateNameHash() const override { return 0x1395fe20u; }
    int32_t GetStateType() const override { return 1; }
    // Takes the facing and the motion level of the playing clip and enters
    // the requested graph at the slot of that level (a fast runner turning
    // away enters the forward graph through the bridge).
    void Start() override;
    // Turns the stick into a speed level and request bits, hands the actor
    // on when his motion leaves the motion graphs and steps the graph.
    void Update() override;
    const uint32_t* GetKindTable(int32_t* count) const override;
    uint32_t GetKindMask(int32_t kind) const override;
    void EnterNode(const ANIM_GRAPH_SLOT* entered, int32_t id, const ANIM_GRAPH_SLOT* previous) override;

    // Enters graph g at the slot of the level (0: the motion level); the
    // start flag also makes it the state's level.
    void StartMotionGraph(int32_t g, int32_t keep_level, int32_t start);
    // The level wanted this frame (with its hysteresis) and the request
    // bits it gives; sets the target heading.
    uint32_t DecideSpeedLevel(int32_t wanted, int32_t motion_level, uint32_t stick_direction,
                              uint32_t desired_heading, bool turning);
    // Moves to another motion graph; false when refused.
    bool SwitchMotionGraph(uint32_t graph_id, int32_t forced, int32_t keep_level);
    // Whether the playing clip may be left without a visible break.
    bool AtCleanExitPoint() const;

    uint32_t graphId = 0;
    int32_t graphIndex = 0;
    int32_t level = 0;
    int32_t wantedLevel = 0;
    float levelTime = 99.0f;
    float wantedTime = 99.0f;
    uint32_t directionClass = 0;
    int32_t smoothedHeading = 0;
    int32_t targetHeading = 0;
    // The body-class profile word: transitions and slots excluded for it.
    uint32_t profileFlags = 0;
};

// The four motion graphs: directional off and on the ball, the forward
// graph of a hard run and the bridge that carries a runner into it.
struct MVS_MOTION_GRAPH_ENTRY {
    uint32_t id;
    uint32_t resource;
    uint32_t forward;
    const ANIM_GRAPH* graph;
};
constexpr int32_t MVS_MOTION_GRAPH_COUNT = 4;
constexpr int32_t MVS_MOTION_GRAPH_BRIDGE = 3;
MVS_MOTION_GRAPH_ENTRY* Mvs_GetMotionGraphTable();
// The table index of a graph id; an unknown id plays graph 0.
int32_t Mvs_GetMotionGraphIndex(uint32_t graph_id);
// Looks the four graphs up among the loaded packages.
void Mvs_LoadMotionGraphs();
// The request bits of a requested move 146..161 and their secondary bits;
// 0 for other moves.
uint32_t Mvs_GetMotionGraphMoveBits(int32_t move, uint32_t* secondary);
// The request bit of a speed level: 0x8 for 2-3, 0x4 for 4, 0x2 for 5,
// 0x10 for 6, else 0x1.
uint32_t Mvs_GetSpeedLevelRequestBits(int32_t level);
// The motion level of a clip's root speed: 5 above 304.8 cm/s, 4 from
// 121.92, else 1.
int32_t Mvs_GetMotionLevelForRootSpeed(float speed);
// A motion slot's speed level: its kind for kinds 4 and 5, else from its
// clip's gait bits (0x40 6, 0x20 5, 0x10 4, 0x8 3, 0x4 2, else 1).
int32_t Mvs_GetMotionSlotLevel(const ANIM_GRAPH_SLOT* slot);
// Creates the state on the actor with the graph and makes it current.
MVS_STATE* Mvs_CreateAnimgraphMotionState(AI_ACTOR* actor, uint32_t graph_id);
bool Mvs_IsAnimgraphMotionState(AI_ACTOR* actor);

// The direction-class table a slot uses: 0 for kinds 0, 1 and 12 at level
// 1, 1 for those kinds above it, 2 for the other kinds.
int32_t Mvs_GetDirectionClassTable(int32_t slot_kind, int32_t level);
// The class bit of a heading difference, keeping the previous class while
// the difference stays within 910 of its range; mirrored slots swap the
// left and right bits.
uint32_t Mvs_GetDirectionClass(int32_t table, int32_t difference, uint32_t previous, int32_t mirrored);
// The level the stick asks for: 1 below 0.4, 6 with turbo (5 while the
// controller's flag 0x2000 holds it back), 4 from 0.625, else 3.
int32_t Mvs_GetWantedSpeedLevel(float stick_magnitude, int32_t turbo, uint32_t controller_flags);
