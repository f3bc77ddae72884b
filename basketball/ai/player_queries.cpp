#include "basketball/ai/player_queries.h"

namespace {

struct FACT_TABLE {
    AI_PLAYER_FACTS Entries[AI_MAX_FACT_ACTORS];
    int Count;
    bool TeamDunks[2];
};

FACT_TABLE g_Facts = {};

}  // namespace

const AI_PLAYER_FACTS* AiPlayerFacts_Find(const AI_ACTOR* actor) {
    if (!actor) return nullptr;
    for (int i = 0; i < g_Facts.Count; ++i) {
        if (g_Facts.Entries[i].Actor == actor) return &g_Facts.Entries[i];
    }
    return nullptr;
}

void AiPlayerFacts_Set(const AI_PLAYER_FACTS& facts) {
    for (int i = 0; i < g_Facts.Count; ++i) {
        if (g_Facts.Entries[i].Actor == facts.Actor) {
            g_Facts.Entries[i] = facts;
            return;
        }
    }
    if (g_Facts.Count < AI_MAX_FACT_ACTORS) g_Facts.Entries[g_Facts.Count++] = facts;
}

AI_PLAYER_FACTS AiPlayerFacts_Make(AI_ACTOR* actor, PLAYERDATA* player, int team) {
    AI_PLAYER_FACTS facts = {};
    facts.Actor = actor;
    facts.Player = player;
    facts.Team = team;
    return facts;
}

void AiPlayerFacts_SetTeamDunks(int team, bool allowed) {
    if (team == 0 || team == 1) g_Facts.TeamDunks[team] = allowed;
}

void AiPlayerFacts_Clear() { g_Facts = {}; }

PLAYERDATA* AI_GetActorPlayerData(const AI_ACTOR* actor) {
    const AI_PLAYER_FACTS* facts = AiPlayerFacts_Find(actor);
    return facts ? facts->Player : nullptr;
}

int AI_GetActorTeamIndex(const AI_ACTOR* actor) {
    const AI_PLAYER_FACTS* facts = AiPlayerFacts_Find(actor);
    return facts ? facts->Team : -1;
}

float AiPlayerFacts_GetRating(const AI_ACTOR* actor, int attribute) {
    const AI_PLAYER_FACTS* facts = AiPlayerFacts_Find(actor);
    if (!facts) return -1.0f;
    if (attribute < 0 || attribute >= AI_PLAYER_ATTRIBUTE_COUNT) return 0.0f;
    return facts->Attributes[attribute];
}

int Mvs_GetStateType(const AI_ACTOR* actor) {
    const AI_PLAYER_FACTS* facts = AiPlayerFacts_Find(actor);
    return facts ? facts->StateType : 0;
}

int Player_GetFouls(const PLAYERDATA* player) {
    if (!player) return 0;
    for (int i = 0; i < g_Facts.Count; ++i) {
        if (g_Facts.Entries[i].Player == player) return g_Facts.Entries[i].Fouls;
    }
    return 0;
}

bool AiTeam_AllowsDunks(int team) { return (team == 0 || team == 1) && g_Facts.TeamDunks[team]; }

int AI_GetCourtPlayerCount() { return g_Facts.Count; }

AI_ACTOR* AI_GetCourtPlayer(int index) {
    return index >= 0 && index < g_Facts.Count ? g_Facts.Entries[index].Actor : nullptr;
}
