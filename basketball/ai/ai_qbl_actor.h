// Court actors: every person of a basketball scene. Actors live in the
// process-wide actor lists (0 active, 1 inactive) and in their class's
// groups, through which game code walks them; the world object does not own
// them.
#pragma once

#include <cstdint>

#include "basketball/ai/ai_actor.h"
#include "common/ai/ai_clock.h"

class AI_PLAYER;
class AI_OFFICIAL;
class AI_TEAM;
class AI_WORLD_FULL;
class BHV_ACTOR_DATA;
class MOTION_ACTOR_INTERFACE;
struct COL_ACTOR_DATA;

enum AI_ACTOR_KIND : int32_t {
    AI_KIND_COURT_PLAYER = 1,
    AI_KIND_BENCH_PLAYER = 2,
    AI_KIND_OFFICIAL = 3,
    AI_KIND_COACH = 4,
    AI_KIND_ASSISTANT_COACH = 5,
    AI_KIND_CHEERLEADER = 6,
    AI_KIND_MASCOT = 7,
    AI_KIND_CAMERAMAN = 8,
    AI_KIND_MOPBOY = 9,
    AI_KIND_BALLBOY = 10,
    AI_KIND_SIDEREP = 11,
    AI_KIND_ANNOUNCER = 12,
    AI_KIND_EXTRA = 13,
    AI_KIND_CROWD_DUDE = 14,
};

// A link of a circular actor list or class group; a sentinel has no actor.
struct AI_ACTOR_LINK {
    AI_ACTOR_LINK* previous;
    AI_ACTOR_LINK* next;
    AI_QBL_ACTOR* actor;
};

constexpr int32_t AI_LIST_COUNT = 4;
constexpr uint32_t AIACTOR_FLAG_INACTIVE = 1u << 0;
// Kept in the world but not drawn.
constexpr uint32_t AIACTOR_FLAG_HIDDEN = 1u << 2;
constexpr int32_t AI_UNNUMBERED_ACTOR = 0x7fffffff;

class AI_QBL_ACTOR : public AI_ACTOR {
    KZ_CLASS("AI_QBL_ACTOR", AI_ACTOR)

    // Joins the front of actor list 0, with a controller and the null state;
    // not yet in any class group.
    AI_QBL_ACTOR(int32_t kind, AI_ACTOR_LINK* group_heads, AI_WORLD_FULL* world);
    ~AI_QBL_ACTOR() override;

    AI_QBL_ACTOR* AsQblActor() override { return this; }
    virtual AI_PLAYER* AsPlayer() { return nullptr; }
    virtual AI_OFFICIAL* AsOfficial() { return nullptr; }
    virtual void RemoveFromWorld();
    virtual void SetTeam(AI_TEAM* new_team) { team = new_team; }
    virtual int32_t HasFacialAnimation() { return 0; }
    virtual int32_t GetMotionInterfaceKind() { return 0; }
    virtual void SetRangeValue(float value) { (void)value; }
    virtual float GetRangeValue() { return 365.76f; }
    virtual int32_t CanTakeMoveRequest() { return 0; }
    // Links the actor at the front of the group of its class.
    virtual void JoinGroup(int32_t group);
    virtual void LeaveGroup();
    // Lets go of every ball the actor holds.
    virtual void OnDeactivated();
    // Releases every ball this actor carries as a dead ball with its motion.
    virtual void ReleaseBalls();
    virtual void OnReactivated();

    // The head of the group the actor is in.
    AI_ACTOR_LINK* GetGroupSentinel() const { return &group_heads[group_index]; }
    bool IsActive() const { return !(flags & AIACTOR_FLAG_INACTIVE); }

    AI_ACTOR_LINK list_link{};
    AI_ACTOR_LINK group_link{};
    AI_ACTOR_LINK* group_heads;
    AI_QBL_ACTOR* attachment = nullptr;
    AI_TEAM* team = nullptr;
    AI_WORLD_FULL* world;
    float active_time = 0.0f;
    uint32_t flags = 0;
    uint32_t spawn_flags = 0;
    int32_t actor_id = AI_UNNUMBERED_ACTOR;
    int32_t group_index = 0;
    int32_t kind;
    // The game ball as the ball set-up handed it to the active actors.
    AI_BALL* game_ball = nullptr;
    // One bit per ball index: the actor takes only balls whose bit is set.
    uint32_t ball_mask = 0xFFFFFFFFu;
    // Body proportions (2 width, 5 height, 6 build), 1.0 for a default body.
    float body[7] = {1, 1, 1, 1, 1, 1, 1};
    COL_ACTOR_DATA* collision = nullptr;
    BHV_ACTOR_DATA* behaviour_data = nullptr;
    // The locomotion's policy for this kind of actor (AI_InitMotionInterface).
    MOTION_ACTOR_INTERFACE* motion_interface = nullptr;
    // The actor's own time, a child of its world's game clock once it is
    // first paused or resumed (not in use before).
    AI_CLOCK clock{};
};

// The head of actor list n (0 active, 1 inactive, 2 and 3 kept for the end
// of a game).
AI_ACTOR_LINK* AI_GetActorList(int32_t n);
AI_QBL_ACTOR* AI_GetFirstActorInList(int32_t n);
// The next actor of the list or group link, or null at its sentinel.
AI_QBL_ACTOR* AI_NextInList(const AI_QBL_ACTOR* actor);
AI_QBL_ACTOR* AI_NextInGroup(const AI_QBL_ACTOR* actor);
int32_t AI_CountLinks(const AI_ACTOR_LINK* sentinel);

// The actor's own clock: a player on the bench has it paused, one on the
// court running. The first call hangs it under the world's game clock (an
// actor without a world keeps a clock of its own, outside any tree).
void AI_PauseActorClock(AI_QBL_ACTOR* actor);
void AI_ResumeActorClock(AI_QBL_ACTOR* actor);
bool AI_IsActorClockRunning(const AI_QBL_ACTOR* actor);

void AI_DeactivateActor(AI_QBL_ACTOR* actor);
void AI_ReactivateActor(AI_QBL_ACTOR* actor);
void AI_SetOfficialsActive(int32_t active);

int32_t AI_GetActorAttackDirection(AI_QBL_ACTOR* actor);
bool AI_IsNotTeamCourtPlayer(AI_QBL_ACTOR* actor);

// Floor geometry between actors and points (y and w ignored).
KZVECTOR4 Actor_GetOffsetTo(const AI_ACTOR* actor, const KZVECTOR4& point);
uint32_t Actor_GetHeadingTo(const AI_ACTOR* actor, const KZVECTOR4& point);
float Actor_GetDistanceTo(const AI_ACTOR* actor, const KZVECTOR4& point);
float Actor_GetDistanceSquaredTo(const AI_ACTOR* actor, const KZVECTOR4& point);
// 1 when the actor is no further from other than the point is (plus 4 ft
// squared) and within arc of the heading from other to the point.
int32_t AI_IsInCone(const AI_ACTOR* actor, const AI_ACTOR* other, const KZVECTOR4& point, int32_t arc);
int32_t AI_IsInConeOfAttachment(AI_QBL_ACTOR* actor, const AI_ACTOR* other, int32_t arc);
int32_t AI_IsInConeToBasket(const AI_ACTOR* actor, const AI_ACTOR* other, int32_t arc);
int32_t AI_IsFacingPoint(AI_ACTOR* actor, const KZVECTOR4& point, int32_t arc);
// The basket the actor's team attacks (direction 1 without a team).
KZVECTOR4 AI_GetTeamBasketPosition(AI_QBL_ACTOR* actor);
// The basket the offense attacks.
KZVECTOR4 AI_GetOffenseBasketPosition();
KZVECTOR4 AI_GetOffsetToTeamBasket(const AI_ACTOR* actor, const AI_TEAM* team);
float AI_GetDistanceSquaredToBasket(const AI_ACTOR* actor);
float AI_GetDistanceToBasket(const AI_ACTOR* actor);
uint32_t AI_GetHeadingToBasket(const AI_ACTOR* actor);
uint32_t AI_GetHeadingFromBasket(const AI_ACTOR* actor);
// The next court teammate, then the bench; for a bench player the next on the bench.
AI_QBL_ACTOR* AI_GetNextTeammate(AI_QBL_ACTOR* actor);
bool AI_HasMotionCountdown(const AI_ACTOR* actor);
bool AI_IsMotionFlagSet(const AI_ACTOR* actor);

// The base of the per-game records attached to actors or to the game: each
// lives in the process-wide list of AI objects from construction to its end.
class AI_OBJECT : public AI_DYNAMICALLY_ALLOCATED_OBJECT {
    KZ_CLASS("AI_OBJECT", AI_DYNAMICALLY_ALLOCATED_OBJECT)

    AI_OBJECT();
    ~AI_OBJECT() override;
    AI_OBJECT(const AI_OBJECT&) = delete;
    AI_OBJECT& operator=(const AI_OBJECT&) = delete;

    AI_OBJECT* previous_object;
    AI_OBJECT* next_object;
};

// The oldest AI object, and how many there are.
AI_OBJECT* AI_GetFirstObject();
int32_t AI_CountObjects();
