// Substitutions: the player who enters stands up from the bench towards the
// scorer's table, waits there, and comes onto the floor walking or, in a
// quick sub, with a short run. Who enters and when is the substitution
// code's business; these behaviours carry the walk.
#pragma once

#include <cstdint>

#include "basketball/ai/bhv_base.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;

// A substitute's walk onto the floor ends after this long at the latest.
constexpr float SUB_MOVE_ONTO_COURT_TIME_LIMIT = 8.0f;
// Seconds of stand-up delay per bench marker between the player and the table.
constexpr float SUB_STAND_UP_DELAY_PER_MARKER = 0.4f;

class BHV_STANDUP_TOWARDS_SCORER_TABLE : public BHV_BASE {
    KZ_CLASS("BHV_STANDUP_TOWARDS_SCORER_TABLE", BHV_BASE)

    BHV_STANDUP_TOWARDS_SCORER_TABLE() = default;
    int32_t Update(AI_QBL_ACTOR* actor) override;
};

class BHV_SUBMOVEONTOCOURT : public BHV_BASE {
    KZ_CLASS("BHV_SUBMOVEONTOCOURT", BHV_BASE)

    explicit BHV_SUBMOVEONTOCOURT(AI_QBL_ACTOR* actor);
    int32_t Update(AI_QBL_ACTOR* actor) override;

    KZVECTOR4 target{0, 0, 0, 1};
    float time_limit = 0.0f;
};

class BHV_QUICK_SUB : public BHV_BASE {
    KZ_CLASS("BHV_QUICK_SUB", BHV_BASE)

    BHV_QUICK_SUB(AI_QBL_ACTOR* actor, int32_t leader);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    // Unlocks the stack the push locked.
    void End(AI_QBL_ACTOR* actor) override;

    float quick_sub_value = 0.0f;
    KZVECTOR4 target{0, 0, 0, 1};
    int32_t started = 0;
};

// The root of the injury behaviours.
class BHV_INJURYBASE : public BHV_BASE {
    KZ_CLASS("BHV_INJURYBASE", BHV_BASE)
};

// An injured player during his stoppage: the worst hurt walks off toward his
// bench end, anybody else keeps clear of the lines.
class BHV_INJURED : public BHV_INJURYBASE {
    KZ_CLASS("BHV_INJURED", BHV_INJURYBASE)
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;
};

// The walk-off point of an injured player of the team: a fixed x of 762 cm,
// not the court's half width.
KZVECTOR4 Injury_GetWalkOffPoint(const AI_QBL_ACTOR* actor);
void Bhv_PushInjured(AI_QBL_ACTOR* actor);
bool Bhv_IsInjured(AI_REF_PTR<BHV_BASE> behaviour);

void Sub_PushMoveOntoCourt(AI_QBL_ACTOR* actor);
void Sub_PushQuickSub(AI_QBL_ACTOR* actor, int32_t leader);
// The bench marker of the actor's team nearest him along the court; -1 without one.
int32_t Sub_GetNearestBenchMarkerIndex(AI_QBL_ACTOR* actor);
bool Sub_IsAiQuickSubbing(AI_QBL_ACTOR* actor);
// The stand-up delay of the actor: none for the career player.
float Sub_GetStandUpDelay(AI_QBL_ACTOR* actor);

bool Bhv_IsSubMoveOntoCourt(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsQuickSub(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsStandUpTowardsScorerTable(AI_REF_PTR<BHV_BASE> behaviour);
