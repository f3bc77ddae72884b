// The people around the ten players: coaches, assistants, cheerleaders, the
// mascot, cameramen, mop boys, ball boys, the sideline reporter, announcers,
// extras and crowd members. Each is a court actor of its own class and kind,
// so that lists, motion and replay treat them like players while telling
// them apart by kind. Every kind keeps its own class groups (0 active,
// 1 inactive); extras live in the extras pool instead.
//
// Spawners take a count, the next free actor id and the world, give each
// actor they make the next id in turn and return the next free id, so the
// world start can chain them and ids stay consecutive in spawn order.
#pragma once

#include <cstdint>

#include "basketball/ai/ai_qbl_actor.h"

class AI_COACH : public AI_QBL_ACTOR {
    KZ_CLASS("AI_COACH", AI_QBL_ACTOR)
    explicit AI_COACH(AI_WORLD_FULL* world);
    int32_t HasFacialAnimation() override { return 1; }
    // 0 home, 1 away, 2 until assigned.
    int32_t side = 2;
    int32_t spare = 0;
    int32_t third = 0;
};

class AI_ASSISTANT_COACH : public AI_QBL_ACTOR {
    KZ_CLASS("AI_ASSISTANT_COACH", AI_QBL_ACTOR)
    explicit AI_ASSISTANT_COACH(AI_WORLD_FULL* world);
    int32_t HasFacialAnimation() override { return 1; }
    int32_t index = 0;
    int32_t spare = 0;
    int32_t side = 2;
};

class AI_CHEERLEADER : public AI_QBL_ACTOR {
    KZ_CLASS("AI_CHEERLEADER", AI_QBL_ACTOR)
    explicit AI_CHEERLEADER(AI_WORLD_FULL* world);
    int32_t HasFacialAnimation() override { return has_face; }
    int32_t index = 0;
    int32_t spare = 0;
    int32_t has_face = 0;
};

class AI_MASCOT : public AI_QBL_ACTOR {
    KZ_CLASS("AI_MASCOT", AI_QBL_ACTOR)
    explicit AI_MASCOT(AI_WORLD_FULL* world);
    int32_t index = 0;
    int32_t spare[3] = {};
};

class AI_CAMERAMAN : public AI_QBL_ACTOR {
    KZ_CLASS("AI_CAMERAMAN", AI_QBL_ACTOR)
    explicit AI_CAMERAMAN(AI_WORLD_FULL* world);
    int32_t index = 0;
    // Nonzero for a handheld camera.
    int32_t camera_kind = 0;
};

class AI_MOPBOY : public AI_QBL_ACTOR {
    KZ_CLASS("AI_MOPBOY", AI_QBL_ACTOR)
    explicit AI_MOPBOY(AI_WORLD_FULL* world);
    int32_t index = 0;
};

class AI_BALLBOY : public AI_QBL_ACTOR {
    KZ_CLASS("AI_BALLBOY", AI_QBL_ACTOR)
    explicit AI_BALLBOY(AI_WORLD_FULL* world);
    int32_t index = 0;
};

class AI_SIDEREP : public AI_QBL_ACTOR {
    KZ_CLASS("AI_SIDEREP", AI_QBL_ACTOR)
    explicit AI_SIDEREP(AI_WORLD_FULL* world);
    int32_t HasFacialAnimation() override { return 1; }
    int32_t index = 0;
    int32_t spare[3] = {};
};

class AI_ANNOUNCER : public AI_QBL_ACTOR {
    KZ_CLASS("AI_ANNOUNCER", AI_QBL_ACTOR)
    explicit AI_ANNOUNCER(AI_WORLD_FULL* world);
    int32_t index = 0;
};

class AI_EXTRA : public AI_QBL_ACTOR {
    KZ_CLASS("AI_EXTRA", AI_QBL_ACTOR)
    explicit AI_EXTRA(AI_WORLD_FULL* world);
    int32_t HasFacialAnimation() override { return 1; }
    int32_t words[4] = {};
    float pace = 4.0f;
    float blend[2] = {0.0f, 1.0f};
};

class AI_CROWD_DUDE : public AI_QBL_ACTOR {
    KZ_CLASS("AI_CROWD_DUDE", AI_QBL_ACTOR)
    explicit AI_CROWD_DUDE(AI_WORLD_FULL* world);
    int32_t index = 0;
    // The id a crowd system gave the member when it took it into play.
    int32_t crowd_id = 0;
    // The seat the member fills, -1 none.
    int32_t seat = -1;
};

// The world's record of its assistant coaches: the first two in creation
// order and each team's first. One per full world, an AI object.
class AI_ASSISTANT_COACH_DATA : public AI_OBJECT {
    KZ_CLASS("AI_ASSISTANT_COACH_DATA", AI_OBJECT)
    AI_ASSISTANT_COACH_DATA() = default;
    ~AI_ASSISTANT_COACH_DATA() override = default;

    AI_ASSISTANT_COACH* coaches[2] = {};
    int32_t word = 0;
    AI_ASSISTANT_COACH* first_home = nullptr;
    AI_ASSISTANT_COACH* first_away = nullptr;
};

constexpr int32_t AI_EXTRA_POOL_CAPACITY = 32;
constexpr int32_t AI_PLAYER_POOL_CAPACITY = 26;

// The index a sideline actor was spawned with among its kind (its home
// spot and character); the side for coaches and assistant coaches; 0 for
// other kinds.
int32_t AI_GetSidelineIndex(const AI_QBL_ACTOR* actor);

// The class groups of a sideline kind (coach .. crowd member, not extras);
// null for other kinds.
AI_ACTOR_LINK* AI_GetKindGroups(int32_t kind);
AI_QBL_ACTOR* AI_GetFirstOfKind(int32_t kind, int32_t group);
int32_t AI_CountOfKind(int32_t kind, int32_t group);

// The player pool: one table holds the court players, then the bench players.
int32_t AI_CreatePlayerPool(int32_t count, int32_t next_id, AI_WORLD_FULL* world);
int32_t AI_CreatePlayers(int32_t count, int32_t next_id, AI_WORLD_FULL* world);
int32_t AI_SpawnBenchPlayers(int32_t count, int32_t next_id, AI_WORLD_FULL* world);
int32_t AI_GetPlayerPoolCount();
AI_PLAYER* AI_GetPoolPlayer(int32_t index);
// Deletes the court players' entries, frees the table and sets the kind
// given to new players back to 0.
void AI_DestroyCourtPlayers();
void AI_DestroyBenchPlayers();

// Extras: at most AI_EXTRA_POOL_CAPACITY, the rest are not made.
int32_t AI_CreateExtraPool(int32_t count, int32_t next_id, AI_WORLD_FULL* world, void* heap_owner);
int32_t AI_GetExtraCount();
AI_EXTRA* AI_GetExtra(int32_t index);
void Extras_Destroy();

// Coaches: coach 0 home, coach 1 away, each its team's head coach.
int32_t AI_CreateCoaches(int32_t count, int32_t next_id, AI_WORLD_FULL* world);
int32_t AI_SpawnCoaches(int32_t count, int32_t next_id, AI_WORLD_FULL* world);
AI_COACH* AI_GetCoach(int32_t side);
void Coaches_Destroy();
// The first half go to the home side, the rest to the away side.
int32_t AI_SpawnAssistantCoaches(int32_t count, int32_t next_id, AI_WORLD_FULL* world);
AI_ASSISTANT_COACH_DATA* AI_GetAssistantCoachData();
// Deletes the record and the assistant coaches.
void AI_DestroyAssistantCoachData();
// Up to three officials, numbered 1.., deactivated in training situations.
int32_t AI_CreateOfficials(int32_t count, int32_t next_id, AI_WORLD_FULL* world);
int32_t AI_SpawnOfficials(int32_t count, int32_t next_id, AI_WORLD_FULL* world);
void AI_DestroyOfficials();

int32_t AI_SpawnCheerleaders(int32_t count, int32_t next_id, AI_WORLD_FULL* world);
void Cheerleaders_Destroy();
// No mascot is made when the home arena has none.
int32_t AI_SpawnMascots(int32_t count, int32_t next_id, AI_WORLD_FULL* world);
void Mascot_Destroy();
int32_t AI_SpawnCameramen(int32_t count, int32_t next_id, AI_WORLD_FULL* world);
void Cameramen_Destroy();
int32_t AI_SpawnMopBoys(int32_t count, int32_t next_id, AI_WORLD_FULL* world);
void MopBoys_Destroy();
int32_t AI_SpawnBallBoys(int32_t count, int32_t next_id, AI_WORLD_FULL* world);
void AI_DestroyBallBoys();
// At most one reporter.
int32_t AI_SpawnSideRep(int32_t count, int32_t next_id, AI_WORLD_FULL* world);
void AI_DestroySideRep();
int32_t AI_SpawnAnnouncers(int32_t count, int32_t next_id, AI_WORLD_FULL* world);
void AI_DestroyAnnouncers();
int32_t AI_SpawnCrowdMembers(int32_t count, int32_t next_id, AI_WORLD_FULL* world);
void CrowdMembers_Destroy();

// Crowd members: the first of a group, taking one into play and letting it go.
AI_CROWD_DUDE* AI_GetFirstCrowdMember(int32_t group);
AI_CROWD_DUDE* AI_FindCrowdMember(int32_t id);
AI_CROWD_DUDE* AI_TakeCrowdMember(int32_t id);
void AI_ReleaseCrowdMember(AI_QBL_ACTOR* actor);
