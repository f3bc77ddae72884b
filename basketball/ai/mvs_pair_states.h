// The two-player contests played as linked states over shared graphs: the
// denial ("animgraph_deny": a defender keeps his man from the ball) and the
// post-up ("animgraph_postup": a player backs his defender down). The
// offense runs the graph; the defender's state follows its slot.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_state_catalogue.h"

class AI_QBL_ACTOR;

class MVS_DENY_OFFENSE_STATE : public MVS_ANIM_GRAPH_BASE_STATE {
    MVS_STATE_IDENTITY(MVS_DENY_OFFENSE_STATE, MVS_ANIM_GRAPH_BASE_STATE)
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("Deny Offense"); }
    int32_t GetStateType() const override { return 6; }
};

class MVS_DENY_DEFENSE_STATE : public MVS_ANIM_GRAPH_MULTI_DEFENSE_BASE_STATE {
    MVS_STATE_IDENTITY(MVS_DENY_DEFENSE_STATE, MVS_ANIM_GRAPH_MULTI_DEFENSE_BASE_STATE)
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("Deny Defense"); }
    int32_t GetStateType() const override { return 6; }
};

class MVS_POSTUP2_OFFENSE_STATE : public MVS_ANIM_GRAPH_BASE_STATE {
    MVS_STATE_IDENTITY(MVS_POSTUP2_OFFENSE_STATE, MVS_ANIM_GRAPH_BASE_STATE)
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("Postup2 Offense"); }
    int32_t GetStateType() const override { return 34; }

    int32_t side = 0;
    int32_t facingSide = 0;
    int32_t farPost = 0;
    int32_t pendingMove = 0;
    int32_t pendingMoveArgument = 0;
    int32_t moveIndex = 0;
    int32_t moveIndexFixed = 0;
    int32_t moveMade = 0;
    int32_t defenderMove = 0;
};

class MVS_POSTUP2_DEFENSE_STATE : public MVS_ANIM_GRAPH_MULTI_DEFENSE_BASE_STATE {
    MVS_STATE_IDENTITY(MVS_POSTUP2_DEFENSE_STATE, MVS_ANIM_GRAPH_MULTI_DEFENSE_BASE_STATE)
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("Postup2 Defense"); }
    int32_t GetStateType() const override { return 35; }
};

// Why a post-up pair did or did not start.
enum MVS_PAIR_CHECK : int32_t {
    MVS_PAIR_READY = 0,
    MVS_PAIR_NO_DEFENDER,
    // The defender is held in another pair and may not react.
    MVS_PAIR_DEFENDER_BUSY,
    // The defender's last post-up ended less than a second ago (kinds 0, 1).
    MVS_PAIR_TOO_SOON,
    // Outside 5-20 ft of his basket (the kinds that care about distance).
    MVS_PAIR_OUT_OF_RANGE,
    // No entry of the post-up graph fits the two players.
    MVS_PAIR_NO_ENTRY,
};

// The opposing court player nearest in front of the actor within 7 ft,
// weighing distance against how far he stands off the line to the basket;
// null when none.
AI_QBL_ACTOR* Mvs_FindPostupDefender(AI_QBL_ACTOR* actor);
// The checks of a post-up start of the kind (0-4) against the defender
// (found when null).
MVS_PAIR_CHECK Mvs_CheckPostupPair(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* defender, int32_t kind);
// Starts a two-player post-up; 0 (both actors left as they are) when a
// check refuses.
int32_t Mvs_TryStartPostupPair(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* defender, int32_t kind);

// The post-up start of the ball handler and the catch states: only in live
// play; the two-player post-up against the given or nearest defender. The
// solo post-up is not played yet, so without a defender nothing starts.
int32_t Mvs_TryStartPostup(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* defender, int32_t kind);
