#include "basketball/ai/sideline_actors.h"

#include <algorithm>
#include <iterator>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/camera_props.h"
#include "basketball/ai/collision_data.h"
#include "basketball/arena/arena_hooks.h"
#include "common/ai/ai_object.h"
#include "common/ai/ai_report.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/team.h"

namespace {

constexpr int32_t kFirstSidelineKind = AI_KIND_COACH;
constexpr int32_t kLastSidelineKind = AI_KIND_CROWD_DUDE;
constexpr int32_t kSidelineKindCount = kLastSidelineKind - kFirstSidelineKind + 1;

// One set of class groups per sideline kind, made empty on first use.
struct KIND_GROUPS {
    AI_ACTOR_LINK heads[kSidelineKindCount][AI_LIST_COUNT];
    KIND_GROUPS() {
        for (auto& kind : heads) {
            for (AI_ACTOR_LINK& head : kind) head = {&head, &head, nullptr};
        }
    }
};

KIND_GROUPS& Groups() {
    static KIND_GROUPS groups;
    return groups;
}

AI_ACTOR_LINK* HeadsOf(int32_t kind) {
    if (kind < kFirstSidelineKind || kind > kLastSidelineKind) return nullptr;
    return Groups().heads[kind - kFirstSidelineKind];
}

// A sideline actor joins the active group of its kind.
template <class T>
T* MakeActor(AI_WORLD_FULL* world, int32_t& next_id) {
    T* actor = AI_New<T>(world);
    if (!actor) {
        AI_Report(u"A sideline actor could not be made: the AI heap has no room");
        return nullptr;
    }
    actor->actor_id = next_id++;
    Col_CreateActorCollisionData(actor);
    return actor;
}

// Makes count actors of a class, numbering their index 0.. in spawn order.
template <class T>
int32_t SpawnIndexed(int32_t count, int32_t next_id, AI_WORLD_FULL* world) {
    for (int32_t i = 0; i < count; ++i) {
        if (T* actor = MakeActor<T>(world, next_id)) actor->index = i;
    }
    return next_id;
}

// Deletes every actor in the kind's groups.
void DestroyKind(int32_t kind) {
    AI_ACTOR_LINK* heads = HeadsOf(kind);
    for (int32_t group = 0; group < AI_LIST_COUNT; ++group) {
        while (heads[group].next != &heads[group]) delete heads[group].next->actor;
    }
}

struct PLAYER_POOL {
    AI_PLAYER* entries[AI_PLAYER_POOL_CAPACITY] = {};
    int32_t court_count = 0;
    int32_t count = 0;
    int32_t created = 0;
};
PLAYER_POOL g_players;

struct EXTRA_POOL {
    AI_EXTRA* entries[AI_EXTRA_POOL_CAPACITY] = {};
    int32_t count = 0;
    int32_t created = 0;
    void* heap_owner = nullptr;
};
EXTRA_POOL g_extras;

AI_COACH* g_coaches[2] = {};
AI_ASSISTANT_COACH_DATA* g_assistant_data = nullptr;
AI_OFFICIAL* g_officials[3] = {};

// Makes players of the kind into the pool after its current entries.
int32_t AddPlayers(int32_t kind, int32_t count, int32_t next_id, AI_WORLD_FULL* world) {
    AI_SetNewPlayerKind(kind);
    for (int32_t i = 0; i < count; ++i) {
        if (g_players.count >= AI_PLAYER_POOL_CAPACITY) {
            AI_Report(u"The player pool is full: no further player is made");
            break;
        }
        AI_PLAYER* player = AI_New<AI_PLAYER>(world);
        if (!player) {
            AI_Report(u"A player could not be made: the AI heap has no room");
            continue;
        }
        player->actor_id = next_id++;
        Col_CreateActorCollisionData(player);
        g_players.entries[g_players.count++] = player;
    }
    AI_SetNewPlayerKind(AI_KIND_COURT_PLAYER);
    return next_id;
}

void DestroyPoolRange(int32_t first, int32_t end) {
    for (int32_t i = first; i < end; ++i) {
        delete g_players.entries[i];
        g_players.entries[i] = nullptr;
    }
}

bool InTrainingSituation() {
    const int32_t mode = GameMode_GetSetupMode();
    return mode == 5 || mode == 6 || mode == 12;
}

}  // namespace

#define AI_SIDELINE_CONSTRUCTOR(CLASS, KIND) \
    CLASS::CLASS(AI_WORLD_FULL* owning_world) : AI_QBL_ACTOR(KIND, HeadsOf(KIND), owning_world) { JoinGroup(0); }
AI_SIDELINE_CONSTRUCTOR(AI_COACH, AI_KIND_COACH)
AI_SIDELINE_CONSTRUCTOR(AI_ASSISTANT_COACH, AI_KIND_ASSISTANT_COACH)
AI_SIDELINE_CONSTRUCTOR(AI_CHEERLEADER, AI_KIND_CHEERLEADER)
AI_SIDELINE_CONSTRUCTOR(AI_MASCOT, AI_KIND_MASCOT)
AI_SIDELINE_CONSTRUCTOR(AI_CAMERAMAN, AI_KIND_CAMERAMAN)
AI_SIDELINE_CONSTRUCTOR(AI_MOPBOY, AI_KIND_MOPBOY)
AI_SIDELINE_CONSTRUCTOR(AI_BALLBOY, AI_KIND_BALLBOY)
AI_SIDELINE_CONSTRUCTOR(AI_SIDEREP, AI_KIND_SIDEREP)
AI_SIDELINE_CONSTRUCTOR(AI_ANNOUNCER, AI_KIND_ANNOUNCER)
AI_SIDELINE_CONSTRUCTOR(AI_CROWD_DUDE, AI_KIND_CROWD_DUDE)
#undef AI_SIDELINE_CONSTRUCTOR

// Extras are kept in their pool only: they join the extras' groups so that
// deactivation still has somewhere to put them.
AI_EXTRA::AI_EXTRA(AI_WORLD_FULL* owning_world)
    : AI_QBL_ACTOR(AI_KIND_EXTRA, HeadsOf(AI_KIND_EXTRA), owning_world) {}

AI_ACTOR_LINK* AI_GetKindGroups(int32_t kind) { return HeadsOf(kind); }

int32_t AI_GetSidelineIndex(const AI_QBL_ACTOR* actor) {
    if (!actor) return 0;
    switch (actor->kind) {
        case AI_KIND_COACH: return static_cast<const AI_COACH*>(actor)->side == 1 ? 1 : 0;
        case AI_KIND_ASSISTANT_COACH: return static_cast<const AI_ASSISTANT_COACH*>(actor)->side == 1 ? 1 : 0;
        case AI_KIND_CHEERLEADER: return static_cast<const AI_CHEERLEADER*>(actor)->index;
        case AI_KIND_MASCOT: return static_cast<const AI_MASCOT*>(actor)->index;
        case AI_KIND_CAMERAMAN: return static_cast<const AI_CAMERAMAN*>(actor)->index;
        case AI_KIND_MOPBOY: return static_cast<const AI_MOPBOY*>(actor)->index;
        case AI_KIND_BALLBOY: return static_cast<const AI_BALLBOY*>(actor)->index;
        case AI_KIND_SIDEREP: return static_cast<const AI_SIDEREP*>(actor)->index;
        case AI_KIND_ANNOUNCER: return static_cast<const AI_ANNOUNCER*>(actor)->index;
        case AI_KIND_CROWD_DUDE: return static_cast<const AI_CROWD_DUDE*>(actor)->index;
        default: return 0;
    }
}

AI_QBL_ACTOR* AI_GetFirstOfKind(int32_t kind, int32_t group) {
    AI_ACTOR_LINK* heads = HeadsOf(kind);
    if (!heads || group < 0 || group >= AI_LIST_COUNT) return nullptr;
    return heads[group].next->actor;
}

int32_t AI_CountOfKind(int32_t kind, int32_t group) {
    AI_ACTOR_LINK* heads = HeadsOf(kind);
    if (!heads || group < 0 || group >= AI_LIST_COUNT) return 0;
    return AI_CountLinks(&heads[group]);
}

// Players.

int32_t AI_CreatePlayerPool(int32_t count, int32_t next_id, AI_WORLD_FULL* world) {
    AI_DestroyCourtPlayers();
    AI_DestroyBenchPlayers();
    g_players = PLAYER_POOL{};
    next_id = AddPlayers(AI_KIND_COURT_PLAYER, count, next_id, world);
    g_players.court_count = g_players.count;
    g_players.created = 1;
    return next_id;
}

int32_t AI_CreatePlayers(int32_t count, int32_t next_id, AI_WORLD_FULL* world) {
    return AI_CreatePlayerPool(count, next_id, world);
}

int32_t AI_SpawnBenchPlayers(int32_t count, int32_t next_id, AI_WORLD_FULL* world) {
    return AddPlayers(AI_KIND_BENCH_PLAYER, count, next_id, world);
}

int32_t AI_GetPlayerPoolCount() { return g_players.count; }

AI_PLAYER* AI_GetPoolPlayer(int32_t index) {
    return index >= 0 && index < g_players.count ? g_players.entries[index] : nullptr;
}

void AI_DestroyCourtPlayers() {
    DestroyPoolRange(0, g_players.court_count);
    g_players.court_count = 0;
    AI_SetNewPlayerKind(0);
}

void AI_DestroyBenchPlayers() {
    DestroyPoolRange(0, g_players.count);
    g_players = PLAYER_POOL{};
}

// Extras.

int32_t AI_CreateExtraPool(int32_t count, int32_t next_id, AI_WORLD_FULL* world, void* heap_owner) {
    Extras_Destroy();
    g_extras.heap_owner = heap_owner;
    const int32_t wanted = std::clamp(count, 0, AI_EXTRA_POOL_CAPACITY);
    if (count > AI_EXTRA_POOL_CAPACITY) AI_Report(u"More extras asked for than the pool holds: the rest are not made");
    for (int32_t i = 0; i < wanted; ++i) {
        if (AI_EXTRA* extra = MakeActor<AI_EXTRA>(world, next_id)) g_extras.entries[g_extras.count++] = extra;
    }
    g_extras.created = 1;
    return next_id;
}

int32_t AI_GetExtraCount() { return g_extras.count; }
AI_EXTRA* AI_GetExtra(int32_t index) { return index >= 0 && index < g_extras.count ? g_extras.entries[index] : nullptr; }

void Extras_Destroy() {
    for (int32_t i = 0; i < g_extras.count; ++i) delete g_extras.entries[i];
    g_extras = EXTRA_POOL{};
}

// Coaches and officials.

int32_t AI_CreateCoaches(int32_t count, int32_t next_id, AI_WORLD_FULL* world) {
    Coaches_Destroy();
    for (int32_t side = 0; side < std::min(count, 2); ++side) {
        AI_COACH* coach = MakeActor<AI_COACH>(world, next_id);
        if (!coach) continue;
        g_coaches[side] = coach;
        coach->side = side;
        if (AI_TEAM* team = AI_GetTeam(side)) {
            coach->SetTeam(team);
            team->head_coach = coach;
        }
        Col_RefreshActorRadius(coach);
    }
    return next_id;
}

int32_t AI_SpawnCoaches(int32_t count, int32_t next_id, AI_WORLD_FULL* world) {
    return AI_CreateCoaches(count, next_id, world);
}

AI_COACH* AI_GetCoach(int32_t side) { return side == 0 || side == 1 ? g_coaches[side] : nullptr; }

void Coaches_Destroy() {
    // The teams are gone before the coaches at the end of a world: clear
    // their links through the live teams only.
    for (int32_t side = 0; side < 2; ++side) {
        if (AI_TEAM* team = AI_GetTeam(side)) team->head_coach = nullptr;
    }
    std::fill(std::begin(g_coaches), std::end(g_coaches), nullptr);
    DestroyKind(AI_KIND_COACH);
}

int32_t AI_SpawnAssistantCoaches(int32_t count, int32_t next_id, AI_WORLD_FULL* world) {
    AI_DestroyAssistantCoachData();
    g_assistant_data = AI_New<AI_ASSISTANT_COACH_DATA>();
    const int32_t home_count = count / 2;
    for (int32_t i = 0; i < count; ++i) {
        AI_ASSISTANT_COACH* assistant = MakeActor<AI_ASSISTANT_COACH>(world, next_id);
        if (!assistant) continue;
        assistant->index = i;
        assistant->side = i < home_count ? 0 : 1;
        if (AI_TEAM* team = AI_GetTeam(assistant->side)) assistant->SetTeam(team);
        if (!g_assistant_data) continue;
        if (i < 2) g_assistant_data->coaches[i] = assistant;
        AI_ASSISTANT_COACH*& first = assistant->side == 0 ? g_assistant_data->first_home : g_assistant_data->first_away;
        if (!first) first = assistant;
    }
    return next_id;
}

AI_ASSISTANT_COACH_DATA* AI_GetAssistantCoachData() { return g_assistant_data; }

void AI_DestroyAssistantCoachData() {
    delete g_assistant_data;
    g_assistant_data = nullptr;
    DestroyKind(AI_KIND_ASSISTANT_COACH);
}

int32_t AI_CreateOfficials(int32_t count, int32_t next_id, AI_WORLD_FULL* world) {
    AI_DestroyOfficials();
    const bool training = InTrainingSituation();
    for (int32_t i = 0; i < std::min(count, 3); ++i) {
        AI_OFFICIAL* official = AI_New<AI_OFFICIAL>(world);
        if (!official) {
            AI_Report(u"An official could not be made: the AI heap has no room");
            continue;
        }
        g_officials[i] = official;
        official->actor_id = next_id++;
        official->role = i + 1;
        Col_CreateActorCollisionData(official);
        Col_RefreshActorRadius(official);
        if (training) AI_DeactivateActor(official);
    }
    return next_id;
}

int32_t AI_SpawnOfficials(int32_t count, int32_t next_id, AI_WORLD_FULL* world) {
    return AI_CreateOfficials(count, next_id, world);
}

void AI_DestroyOfficials() {
    for (AI_OFFICIAL*& official : g_officials) {
        if (!official) break;
        delete official;
        official = nullptr;
    }
    std::fill(std::begin(g_officials), std::end(g_officials), nullptr);
}

// The other sideline kinds.

int32_t AI_SpawnCheerleaders(int32_t count, int32_t next_id, AI_WORLD_FULL* world) {
    return SpawnIndexed<AI_CHEERLEADER>(count, next_id, world);
}
void Cheerleaders_Destroy() { DestroyKind(AI_KIND_CHEERLEADER); }

int32_t AI_SpawnMascots(int32_t count, int32_t next_id, AI_WORLD_FULL* world) {
    STADIUMDATA* arena = GameMode_GetArena();
    if (!arena && GameMode_GetHomeTeam()) arena = Team_GetArena(GameMode_GetHomeTeam());
    if (!Arena_HasMascot(arena)) return next_id;
    return SpawnIndexed<AI_MASCOT>(count, next_id, world);
}
void Mascot_Destroy() { DestroyKind(AI_KIND_MASCOT); }

int32_t AI_SpawnCameramen(int32_t count, int32_t next_id, AI_WORLD_FULL* world) {
    if (count > 0) CameraProps_RegisterHandler();
    return SpawnIndexed<AI_CAMERAMAN>(count, next_id, world);
}
void Cameramen_Destroy() {
    CameraProps_UnregisterHandler();
    DestroyKind(AI_KIND_CAMERAMAN);
}

int32_t AI_SpawnMopBoys(int32_t count, int32_t next_id, AI_WORLD_FULL* world) {
    return SpawnIndexed<AI_MOPBOY>(count, next_id, world);
}
void MopBoys_Destroy() { DestroyKind(AI_KIND_MOPBOY); }

int32_t AI_SpawnBallBoys(int32_t count, int32_t next_id, AI_WORLD_FULL* world) {
    for (int32_t i = 0; i < count; ++i) {
        AI_BALLBOY* boy = MakeActor<AI_BALLBOY>(world, next_id);
        if (!boy) continue;
        boy->index = i;
        // Ball boys are a little smaller than the adults around them.
        AI_SetActorBodyScale(boy, 0.9f, 1.0f);
    }
    return next_id;
}
void AI_DestroyBallBoys() { DestroyKind(AI_KIND_BALLBOY); }

int32_t AI_SpawnSideRep(int32_t count, int32_t next_id, AI_WORLD_FULL* world) {
    return SpawnIndexed<AI_SIDEREP>(std::min(count, 1), next_id, world);
}
void AI_DestroySideRep() { DestroyKind(AI_KIND_SIDEREP); }

int32_t AI_SpawnAnnouncers(int32_t count, int32_t next_id, AI_WORLD_FULL* world) {
    return SpawnIndexed<AI_ANNOUNCER>(count, next_id, world);
}
void AI_DestroyAnnouncers() { DestroyKind(AI_KIND_ANNOUNCER); }

int32_t AI_SpawnCrowdMembers(int32_t count, int32_t next_id, AI_WORLD_FULL* world) {
    return SpawnIndexed<AI_CROWD_DUDE>(count, next_id, world);
}
void CrowdMembers_Destroy() { DestroyKind(AI_KIND_CROWD_DUDE); }

AI_CROWD_DUDE* AI_GetFirstCrowdMember(int32_t group) {
    AI_QBL_ACTOR* actor = AI_GetFirstOfKind(AI_KIND_CROWD_DUDE, group);
    return actor ? static_cast<AI_CROWD_DUDE*>(actor) : nullptr;
}

AI_CROWD_DUDE* AI_FindCrowdMember(int32_t id) {
    for (AI_QBL_ACTOR* actor = AI_GetFirstCrowdMember(0); actor; actor = AI_NextInGroup(actor)) {
        if (static_cast<AI_CROWD_DUDE*>(actor)->crowd_id == id) return static_cast<AI_CROWD_DUDE*>(actor);
    }
    return nullptr;
}

AI_CROWD_DUDE* AI_TakeCrowdMember(int32_t id) {
    AI_CROWD_DUDE* member = AI_GetFirstCrowdMember(1);
    if (!member) return nullptr;
    AI_ReactivateActor(member);
    member->crowd_id = id;
    return member;
}

void AI_ReleaseCrowdMember(AI_QBL_ACTOR* actor) {
    if (!actor || actor->kind != AI_KIND_CROWD_DUDE) return;
    AI_DeactivateActor(actor);
    auto* member = static_cast<AI_CROWD_DUDE*>(actor);
    member->crowd_id = 0;
    member->seat = -1;
}
