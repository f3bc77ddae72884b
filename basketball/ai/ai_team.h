// Teams of a full game: team 0 (home) and team 1 (away), each keeping its
// players per player group, the line-up's position slots and its records.
#pragma once

#include <cstdint>

#include "common/ai/ai_object.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_PLAYER;
class AI_QBL_ACTOR;
struct TEAMDATA;

// The side's game-flow record: its first word is the attack direction.
struct AI_TEAM_GAME_RECORD {
    int32_t attack_direction;
    int32_t counts[2];
    int32_t full_timeouts;
    int32_t short_timeouts;
    int32_t period_fouls;
    int32_t late_fouls;
    // The team's play mode (4: the designated player's clutch mode; 1 the
    // mode that favours attribute 74) and the player the mode centres on.
    int32_t mode_word = 0;
    AI_PLAYER* designated_player = nullptr;
};

constexpr int32_t AITEAM_SLOT_COUNT = 6;

class AI_TEAM : public AI_DYNAMICALLY_ALLOCATED_OBJECT {
    KZ_CLASS("AI_TEAM", AI_DYNAMICALLY_ALLOCATED_OBJECT)

    AI_TEAM() = default;
    // Leaves the players team-less (team and next link cleared) in their groups.
    ~AI_TEAM() override;
    AI_TEAM(const AI_TEAM&) = delete;
    AI_TEAM& operator=(const AI_TEAM&) = delete;

    AI_PLAYER* player_lists[4] = {};
    KZVECTOR4 reference_point{0, 0, 0, 1};
    AI_TEAM_GAME_RECORD* game_record = nullptr;
    void* opponent_record = nullptr;
    const uint8_t* coaching_record = nullptr;
    int32_t frame_count = 1;
    int32_t mode_count = 0;
    AI_PLAYER* slots[AITEAM_SLOT_COUNT] = {};
    // Set when the world binds the teams at the start of a game.
    AI_TEAM* opponent = nullptr;
    int32_t away = 0;
    int32_t starters = 0;
    KZVECTOR4 sideline_point{0, 0, 0, 1};
    TEAMDATA* roster_team = nullptr;
    AI_QBL_ACTOR* head_coach = nullptr;
    // The column of the bench reaction table the team's bench players use.
    int32_t bench_reaction_column = 1;
};

void AiTeam_AppendPlayer(AI_TEAM* team, int32_t group, AI_PLAYER* player);
void AI_UnlinkPlayerFromSlotList(AI_TEAM* team, int32_t group, AI_PLAYER* player);
// The player in position slot 0..5; null for a bad slot (taken unsigned) or team.
AI_PLAYER* AiTeam_GetPlayerAtSlot(AI_TEAM* team, int32_t slot);
AI_PLAYER* AiTeam_GetNextSlotPlayer(AI_PLAYER* player);
// The slot pointer, null for slots above 5.
AI_PLAYER* AiTeam_GetSlotEntry(AI_TEAM* team, int32_t slot);
// The sum of the two count words of the side's game record (0 without one).
int32_t AiTeam_GetGameRecordTotal(int32_t side);
// The rating points the half-court set-up mode (12) adds to an in-game
// attribute for the team, by its mode count; 0 in other modes, and for
// attribute 30 during a situation 15 above x = 35, else -x.
float AI_GetHalfCourtModeValue(const AI_TEAM* team, int32_t attribute, float x);
// +1 or -1 along z; 1 without a game record.
int32_t AiTeam_GetAttackDirection(const AI_TEAM* team);

// The two teams of the running game (null outside one).
AI_TEAM* AI_GetTeam(int32_t side);
bool AI_CreateTeams();
void AI_DestroyTeams();
