// Motion interfaces: the locomotion's policy per kind of actor. The
// locomotion never asks whether an actor is a player, a coach or a bench
// player; it asks the actor's interface which model class it wants, which
// candidate flags a query must, should and must not carry, and how fast a
// node plays. The three interfaces are stateless singletons chosen by the
// actor's interface kind (0 generic, 1 player in play, 2 bench).
#pragma once

#include <cstdint>

#include "kzlibrary/core/kzbaseclass.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
class AI_QBL_ACTOR;
class AI_PLAYER;
struct MVS_MOTION_SELECTION;

class MOTION_ACTOR_INTERFACE : public KZBASECLASS {
    KZ_CLASS("MOTION_ACTOR_INTERFACE", KZBASECLASS)

    // The 64-bit class mask of the locomotion model the actor uses.
    virtual uint64_t GetModelClass(AI_ACTOR* actor, const void* current_model);
    // Required flags of a general query (16 fresh, 32 tired).
    virtual uint64_t GetGaitClass(AI_ACTOR* actor, int32_t turn);
    // Preferred flags: the stance bits and where the ball is relative to
    // the facing.
    virtual uint64_t GetDirectionClass(AI_ACTOR* actor, uint32_t direction, uint32_t facing);
    // Forbidden base flags.
    virtual uint64_t GetControlClass(AI_ACTOR* actor);
    // Adds to out the flag groups a candidate may carry only when asked for.
    virtual uint64_t CompleteExcludedClasses(AI_ACTOR* actor, uint64_t* out, const uint64_t* given, int32_t force);
    // 2 (players: 1) while the sprint button is held, else 0.
    virtual int32_t GetSprintLevel(AI_ACTOR* actor);
    // The actor's reach, cm.
    virtual float GetRangeValue(AI_ACTOR* actor);
    virtual float GetReachDistance(AI_ACTOR* actor, float time, uint32_t travel, uint32_t facing);
    virtual uint32_t AdjustCutTurn(AI_ACTOR* actor, uint32_t flags, uint32_t turn);
    virtual uint32_t AdjustTurn(AI_ACTOR* actor, uint32_t turn, int32_t allow, uint32_t side_flags);
    // The opponent the actor guards or is guarded by; null for non-players.
    virtual AI_ACTOR* GetMark(AI_ACTOR* actor, int32_t offensive);
    // The facing-mode index 0..16 the actor's mode word resolves to.
    virtual int32_t ResolveFacingMode(AI_ACTOR* actor, int32_t mode);
    virtual int32_t KeepsLocomotion(AI_ACTOR* actor);
    virtual int32_t HasTuneFlag(AI_ACTOR* actor, int32_t index);
    virtual int32_t HasTuneFlagB(AI_ACTOR* actor, int32_t index);
    virtual float GetHandTargetWeight(AI_ACTOR* actor);
    // The heading the guarding hands reach toward (the actor's heading).
    virtual int32_t GetHandTargetHeading(AI_ACTOR* actor);

    // The reaction a state node plans: the required flags of its query from
    // the gated request and the pending turn; 0 for none. May replace the
    // record's target with the current or the pre-animation-end selection.
    virtual uint64_t GetReactionClass(AI_ACTOR* actor, uint32_t decision_flags, uint64_t* request, KZVECTOR4* point);
    // The turn a reaction query aims at: the selection candidate's own.
    virtual int32_t GetReactionTurn(AI_ACTOR* actor, const MVS_MOTION_SELECTION* selection, const uint64_t* required);
    virtual void OnModeEntered(AI_ACTOR* actor);
    virtual void OnModeExited(AI_ACTOR* actor, uint32_t decision_flags);
    // The longest a node may run (none for generic actors).
    virtual void UpdateNodeTimeLimit(AI_ACTOR* actor);
    virtual void CheckIdleExit(AI_ACTOR* actor, MVS_MOTION_SELECTION* current);
    // The facing a plan keeps: the record's, or toward the ball for a plan
    // that asks to face it.
    virtual int32_t GetPlanFacing(AI_ACTOR* actor, uint32_t selection_flags, int32_t facing);
    virtual int32_t GetStepDirection(AI_ACTOR* actor, uint32_t decision_flags);
    // An idle may start when the selection's clip runs on for more than 0.8 s.
    virtual int32_t MayStartIdle(AI_ACTOR* actor, uint32_t decision_flags, const MVS_MOTION_SELECTION* selection);
    virtual void OnSelectionEntered(AI_ACTOR* actor);
    virtual int32_t IsGuardingBall(AI_ACTOR* actor, int32_t strict, int32_t inbound);
    virtual int32_t WantsToFaceMark(AI_ACTOR* actor);
    // Lets the idle-start permission (move flag bit 20) lapse 5 s after the
    // next idle time.
    virtual void ExpireMoveFlags(AI_ACTOR* actor);
    // The idle candidates an idle query may take: every idle class once 5 s
    // have passed since the next idle time (or when something is asked),
    // the long idles (bit 5) only after 4 s or while the idle timer runs.
    virtual uint64_t GetIdleClass(AI_ACTOR* actor, const uint64_t* given, const uint64_t* request);
    // A reaction query's preferred and forbidden flags for its required mask.
    virtual uint64_t GetReactionPreferred(AI_ACTOR* actor, uint64_t required);
    virtual uint64_t GetReactionForbidden(AI_ACTOR* actor, const uint64_t* required);
    // The reaction candidates an idle class allows: 0 when it allows none.
    virtual uint64_t GetReactionFilter(AI_ACTOR* actor, const uint64_t* given, const uint64_t* request);
    // The turn and cut request pending in the low move flags as candidate
    // classes; point is where the turn aims (none: (0, 0, 0, 1)).
    virtual uint64_t GetTurnRequestClass(AI_ACTOR* actor, const uint64_t* given, KZVECTOR4* point);

    // The three motion triples of the locomotion record: what is asked
    // (desired), the rate-limited form (steered) and what happens (actual).
    // Desired answers the facing.
    virtual int32_t ComputeDesiredMotion(AI_ACTOR* actor, uint32_t decision_flags);
    virtual void ComputeSteeredMotion(AI_ACTOR* actor, uint32_t decision_flags);
    virtual void ComputeActualMotion(AI_ACTOR* actor, uint32_t decision_flags);
    // Actual, desired, steered, in this order.
    virtual void UpdateMotionTriples(AI_ACTOR* actor, uint32_t decision_flags);
    // Steering follows the wish at once (user control, snap to stick, or a
    // full stick agreeing with the move request).
    virtual int32_t IsSteeringImmediate(AI_ACTOR* actor);

    // Facing: each answers a 16-bit angle; Motion_ResolveFacing picks one
    // by the actor's facing mode.
    virtual int32_t GetDefaultFacing(AI_ACTOR* actor, int32_t index);
    virtual int32_t GetExplicitFacing(AI_ACTOR* actor, int32_t index);
    virtual int32_t GetBallFacing(AI_ACTOR* actor, int32_t index);
    virtual int32_t GetTravelFacing(AI_ACTOR* actor, int32_t triple);
    virtual int32_t GetBehaviourFacing(AI_ACTOR* actor, int32_t index);
    virtual int32_t GetHeldFacing(AI_ACTOR* actor, int32_t index);
    virtual int32_t GetOwnFacing(AI_ACTOR* actor, int32_t index);
    virtual int32_t GetBasketFacing(AI_ACTOR* actor, int32_t index);
    // Slots 57-64 (mark, point, centre, spot, team spot, sideline, court,
    // opponent): the default facing unless an interface knows better.
    virtual int32_t GetSituationFacing(AI_ACTOR* actor, int32_t index);
    virtual int32_t ShouldWatchBall(AI_ACTOR* actor);
};

class MOTION_GENERIC_INTERFACE : public MOTION_ACTOR_INTERFACE {
    KZ_CLASS("MOTION_GENERIC_INTERFACE", MOTION_ACTOR_INTERFACE)
};

class MOTION_BENCH_INTERFACE : public MOTION_ACTOR_INTERFACE {
    KZ_CLASS("MOTION_BENCH_INTERFACE", MOTION_ACTOR_INTERFACE)

    uint64_t GetModelClass(AI_ACTOR* actor, const void* current_model) override;
    uint64_t GetGaitClass(AI_ACTOR* actor, int32_t turn) override;
};

class MOTION_PLAYER_INTERFACE : public MOTION_ACTOR_INTERFACE {
    KZ_CLASS("MOTION_PLAYER_INTERFACE", MOTION_ACTOR_INTERFACE)

    uint64_t GetGaitClass(AI_ACTOR* actor, int32_t turn) override;
    uint64_t GetControlClass(AI_ACTOR* actor) override;
    uint64_t CompleteExcludedClasses(AI_ACTOR* actor, uint64_t* out, const uint64_t* given, int32_t force) override;
    int32_t GetSprintLevel(AI_ACTOR* actor) override;
    uint64_t GetReactionPreferred(AI_ACTOR* actor, uint64_t required) override;
    uint64_t GetReactionForbidden(AI_ACTOR* actor, const uint64_t* required) override;
    AI_ACTOR* GetMark(AI_ACTOR* actor, int32_t offensive) override;
    // Without the ball the player stays in the locomotion; with it only in
    // game states 8 and 14.
    int32_t KeepsLocomotion(AI_ACTOR* actor) override;
    // A turn reaction aims along the travel while the player moves (or for
    // a turn-in-place request), else at the candidate's own turn.
    int32_t GetReactionTurn(AI_ACTOR* actor, const MVS_MOTION_SELECTION* selection, const uint64_t* required) override;
    // Nodes flagged for it run at most 2, 15 or 3 s; a held sprint uses the
    // time up, a node without sprint flags gives it up at once.
    void UpdateNodeTimeLimit(AI_ACTOR* actor) override;
    // A held player asking to move on clears the hold when his candidate
    // allows leaving.
    void CheckIdleExit(AI_ACTOR* actor, MVS_MOTION_SELECTION* current) override;
    // Outside live play every player watches the ball; in live play only one
    // outside the court lines (an official only well behind the play).
    int32_t ShouldWatchBall(AI_ACTOR* actor) override;
};

// Narrows a locomotion request to what the actor may react to now;
// answers true when the decision flags alone restricted it.
bool Motion_GateRequest(AI_ACTOR* actor, uint32_t decision_flags, uint64_t* request);
// A reaction planned while standing, walking, running or turning keeps the
// current selection, or the stand that an animation end just left.
void Motion_AdoptReaction(AI_ACTOR* actor, MVS_MOTION_SELECTION* target);

// The game-state part of a player's move-request gate.
int32_t AI_PLAYER_CanTakeMoveRequestInGameState(AI_PLAYER* player);

enum MOTION_INTERFACE_KIND : int32_t {
    MOTION_INTERFACE_GENERIC = 0,
    MOTION_INTERFACE_PLAYER = 1,
    MOTION_INTERFACE_BENCH = 2,
};

// The singleton of an interface kind; the generic one for a kind out of range.
MOTION_ACTOR_INTERFACE* Motion_GetInterfaceOfKind(int32_t kind);
// Points the actor at the interface its kind asks for; run again after a
// substitution moves a player between the court and the bench.
void AI_InitMotionInterface(AI_QBL_ACTOR* actor);
// The actor's interface (the generic one for an actor that has none yet).
MOTION_ACTOR_INTERFACE* AI_GetMotionInterface(AI_ACTOR* actor);

// Bits 36-39 of where a heading lies relative to the facing, by octant
// (36 ahead, 38 behind, 37 and 39 the sides; diagonals set two bits).
uint64_t Motion_GetOctantClass(uint32_t heading, uint32_t facing);
// Node playback slows while the actor turns: 1 below 273 per frame, 0.85 at
// 1365 and beyond, linear between.
float Motion_GetTurnRateFactor(int32_t turn_this_frame);
// The facing of the actor's facing mode, through its own interface; stores
// the resolved mode in the locomotion record.
int32_t Motion_ResolveFacing(MOTION_ACTOR_INTERFACE* face, AI_ACTOR* actor);

// Turns the steered facing b toward a by at most 15 degrees a call; a
// latched side (move flags bits 22-23) jumps to a on that side and holds b
// on the other. free: a at once.
int32_t Motion_LimitTurn(AI_ACTOR* actor, int32_t a, int32_t b, int32_t free);
// Makes a the steered facing and latches the side of a change above 3 degrees.
int32_t Motion_NoteFacingChange(AI_ACTOR* actor, int32_t a);
// Snaps a measured speed (0..1 of 457.2 cm/s) to the actor's motion level
// and keeps the level in step with the answer.
float Motion_QuantiseSpeed(AI_ACTOR* actor, float speed);

// x & mask when x is of flag class 1 and keeps a bit above bit 1; else 0.
uint64_t Motion_Restrict(uint64_t flags, uint64_t mask);
