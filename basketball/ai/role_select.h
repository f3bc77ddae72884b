// Role selection for scripted multi-actor sequences: a sequence names its
// participants by role (the player at a position slot of the leading team,
// a team's best-rated available player, a remembered participant slot) and
// this module turns those roles into actors of the world. It also keeps the
// few world-wide choices roles refer to: each team's featured player, the two
// flank players, the rating-ordered line-ups and ten participant slots.
#pragma once

#include <cstdint>

class AI_PLAYER;
class AI_TEAM;

// One role of a sequence's participant list; a list ends with a selector
// whose kind and team choice are both 0.
struct RoleSelector {
    int32_t kind;
    int32_t team_choice;
    uint32_t flags;
};

// Team choices of a selector.
constexpr int32_t ROLE_TEAM_CALLER = 0;
constexpr int32_t ROLE_TEAM_OFFENSE = 1;
constexpr int32_t ROLE_TEAM_DEFENSE = 2;
constexpr int32_t ROLE_TEAM_LEADING = 3;
constexpr int32_t ROLE_TEAM_TRAILING = 4;
constexpr int32_t ROLE_TEAM_FIRST = 5;
constexpr int32_t ROLE_TEAM_SECOND = 6;

// Selector flags: remember the result as the featured player of the team.
constexpr uint32_t ROLE_FLAG_FEATURE = 0x1;
// Give the ball to the result.
constexpr uint32_t ROLE_FLAG_GIVE_BALL = 0x2;

// Selector kinds this module answers.
constexpr int32_t ROLE_KIND_FEATURED = 7;
constexpr int32_t ROLE_KIND_FIRST_LIST = 8;
constexpr int32_t ROLE_KIND_SECOND_LIST = 9;
constexpr int32_t ROLE_KIND_STOPPAGE_FOCUS = 14;
constexpr int32_t ROLE_KIND_FLANK = 19;
constexpr int32_t ROLE_KIND_BEST_RATED = 23;
constexpr int32_t ROLE_KIND_WORST_RATED = 24;
constexpr int32_t ROLE_KIND_PARTICIPANT_FIRST = 25;
constexpr int32_t ROLE_PARTICIPANT_SLOTS = 10;
constexpr int32_t ROLE_LINEUP_SIZE = 5;

// The actor for the selector, or null; applies the selector's flags (the
// feature flag features him for the caller's team, for both without one). With
// playing_now a player is replaced by whoever now plays his position slot.
AI_PLAYER* RoleSelect_Resolve(const RoleSelector* selector, AI_TEAM* caller_team, int32_t playing_now);
// Whoever now plays the player's position slot of his team.
AI_PLAYER* RoleSelect_PlayerInSlot(AI_PLAYER* player);
// Readies the world for a sequence that will cast from the list (null: any
// role): actors of the kinds the list can name leave their old sequence
// (lose the taken mark); then the flank players (around the stoppage's focus
// actor) and the rated line-ups are worked out afresh.
void RoleSelect_Prepare(const RoleSelector* list);
// Clears the mode, the featured players, the participant slots, the flank
// players and both line-ups.
void RoleSelect_Reset();
void RoleSelect_SetParticipantSlot(AI_PLAYER* player, int32_t slot);
AI_PLAYER* RoleSelect_GetParticipantSlot(int32_t slot);
// The first team's featured player for the first team, else the second's.
AI_PLAYER* RoleSelect_GetFeaturedPlayer(AI_TEAM* team);
void RoleSelect_SetFeaturedPlayer(AI_TEAM* team, AI_PLAYER* player);
// Modes 1 and 2 begin a presentation and forget both featured players.
void RoleSelect_SetMode(int32_t mode);
int32_t RoleSelect_GetMode();
// The two players who flank the focus actor (shorter neighbours by height
// among his team's court list); none without a focus actor.
void RoleSelect_FindFlankPlayers(AI_PLAYER* focus);
AI_PLAYER* RoleSelect_GetFlankPlayer(int32_t index);
// Each team's court list (at most five) ordered by overall rating, best first.
void RoleSelect_SortLineUps();
AI_PLAYER* RoleSelect_GetLineUpPlayer(int32_t side, int32_t rank);
// Whether a player is already in a sequence (and so never chosen).
bool RoleSelect_IsTaken(AI_PLAYER* player);

// Where the flank pair starts among teammates ordered by height difference
// to the focus (larger first): at the first one shorter than the focus
// (difference below 0), or the last pair when none is shorter. -1 below two.
int32_t RoleSelect_FlankPairStart(const float* sorted_differences, int32_t count);
