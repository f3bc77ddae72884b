// Numbered text-parameter slots. Menus bind a player, team or coach to a slot
// ({PLAYER_SLOT3:NAME}, {TEAM_SLOT0:CITY}) before a text is printed, so the
// text itself never changes. Binding a slot registers its handler (once);
// the clearers unregister them. A slot number outside a family's range is a
// caller's mistake and is ignored.
#pragma once

#include <cstdint>

#include "common/textparameters/localizeparameterhandler.h"
#include "kzlibrary/text/kzlocalize.h"

struct PLAYERDATA;
struct TEAMDATA;
struct COACHDATA;
class MENUKIT_MENU_STACK;

constexpr int32_t PARAMETER_PLAYER_SLOTS = 18;
constexpr int32_t PARAMETER_TEAM_SLOTS = 12;
constexpr int32_t PARAMETER_COACH_SLOTS = 10;
constexpr int32_t PARAMETER_TREE_SLOTS = 15;
constexpr int32_t PARAMETER_GROUP_PLAYOFF_SLOTS = 16;
constexpr int32_t PARAMETER_PICK_SLOTS = 4;
constexpr int32_t PARAMETER_PROPOSAL_SLOTS = 4;

// A handler registered by flag: linked while the flag is 1.
class FLAGGED_PARAMETER_HANDLER : public KZLOCALIZE_PARAMETER_HANDLER {
    KZ_CLASS("FLAGGED_PARAMETER_HANDLER", KZLOCALIZE_PARAMETER_HANDLER)

    explicit FLAGGED_PARAMETER_HANDLER(const char* name);
    uint32_t registered = 0;
};

class PLAYER_PARAMETER_HANDLER : public FLAGGED_PARAMETER_HANDLER {
    KZ_CLASS("PLAYER_PARAMETER_HANDLER", FLAGGED_PARAMETER_HANDLER)

    using FLAGGED_PARAMETER_HANDLER::FLAGGED_PARAMETER_HANDLER;
    void ProcessParameter(KZLOCALIZE_PARAMETER_HANDLER* list, KZSTRINGBUFFER* buffer,
                          const kzwchar** cursor) override;
    PLAYERDATA* player = nullptr;
};

class TEAM_PARAMETER_HANDLER : public FLAGGED_PARAMETER_HANDLER {
    KZ_CLASS("TEAM_PARAMETER_HANDLER", FLAGGED_PARAMETER_HANDLER)

    using FLAGGED_PARAMETER_HANDLER::FLAGGED_PARAMETER_HANDLER;
    void ProcessParameter(KZLOCALIZE_PARAMETER_HANDLER* list, KZSTRINGBUFFER* buffer,
                          const kzwchar** cursor) override;
    TEAMDATA* team = nullptr;
};

class COACH_PARAMETER_HANDLER : public FLAGGED_PARAMETER_HANDLER {
    KZ_CLASS("COACH_PARAMETER_HANDLER", FLAGGED_PARAMETER_HANDLER)

    using FLAGGED_PARAMETER_HANDLER::FLAGGED_PARAMETER_HANDLER;
    void ProcessParameter(KZLOCALIZE_PARAMETER_HANDLER* list, KZSTRINGBUFFER* buffer,
                          const kzwchar** cursor) override;
    COACHDATA* coach = nullptr;
};

// A bracket game: both sides' teams, scores (-1 none) and ranks (0 none).
struct TREE_GAME_RECORD {
    TEAMDATA* home_team;
    TEAMDATA* away_team;
    int32_t home_score;
    int32_t away_score;
    int32_t home_rank;
    int32_t away_rank;
    uint32_t open;  // the away side is not known yet
};

// The bracket-game writer: HOME_NAME, AWAY_NAME (the rest of the chain goes
// to the team formatter), HOME_SCORE, AWAY_SCORE, HOME_RANK, AWAY_RANK.
void ParameterHandler_WriteTreeGame(KZSTRINGBUFFER* buffer, const TREE_GAME_RECORD* game, const kzwchar** cursor);

class TREE_PARAMETER_HANDLER : public FLAGGED_PARAMETER_HANDLER {
    KZ_CLASS("TREE_PARAMETER_HANDLER", FLAGGED_PARAMETER_HANDLER)

    explicit TREE_PARAMETER_HANDLER(const char* name);
    void ProcessParameter(KZLOCALIZE_PARAMETER_HANDLER* list, KZSTRINGBUFFER* buffer,
                          const kzwchar** cursor) override;
    TREE_GAME_RECORD game;
};

// Nothing fills the group slots yet: a record without a group writes nothing.
class GROUP_PLAYOFF_PARAMETER_HANDLER : public FLAGGED_PARAMETER_HANDLER {
    KZ_CLASS("GROUP_PLAYOFF_PARAMETER_HANDLER", FLAGGED_PARAMETER_HANDLER)

    using FLAGGED_PARAMETER_HANDLER::FLAGGED_PARAMETER_HANDLER;
    void ProcessParameter(KZLOCALIZE_PARAMETER_HANDLER* list, KZSTRINGBUFFER* buffer,
                          const kzwchar** cursor) override;
    const void* standing = nullptr;
    const void* group = nullptr;
};

// Pick and proposal slots register by count; nothing binds them yet.
class PICK_PARAMETER_HANDLER : public LOCALIZE_PARAMETER_HANDLER {
    KZ_CLASS("PICK_PARAMETER_HANDLER", LOCALIZE_PARAMETER_HANDLER)

    using LOCALIZE_PARAMETER_HANDLER::LOCALIZE_PARAMETER_HANDLER;
    void ProcessParameter(KZLOCALIZE_PARAMETER_HANDLER* list, KZSTRINGBUFFER* buffer,
                          const kzwchar** cursor) override;
    const void* pick = nullptr;
};

class PROPOSAL_PARAMETER_HANDLER : public LOCALIZE_PARAMETER_HANDLER {
    KZ_CLASS("PROPOSAL_PARAMETER_HANDLER", LOCALIZE_PARAMETER_HANDLER)

    using LOCALIZE_PARAMETER_HANDLER::LOCALIZE_PARAMETER_HANDLER;
};

// Flag registration: links a handler whose flag is 0 and sets it; unlinks one
// whose flag is 1 and clears it.
void ParameterHandler_RegisterFlagged(FLAGGED_PARAMETER_HANDLER* handler);
void ParameterHandler_UnregisterFlagged(FLAGGED_PARAMETER_HANDLER* handler);

// The handlers of each family in slot order.
PLAYER_PARAMETER_HANDLER* ParameterHandler_GetPlayerHandler(int32_t slot);
TEAM_PARAMETER_HANDLER* ParameterHandler_GetTeamHandler(int32_t slot);
COACH_PARAMETER_HANDLER* ParameterHandler_GetCoachHandler(int32_t slot);
TREE_PARAMETER_HANDLER* ParameterHandler_GetTreeHandler(int32_t slot);  // slot 0 is "TREE_GAME_SLOT1"

void ParameterHandler_SetPlayer(MENUKIT_MENU_STACK* menu, int32_t slot, PLAYERDATA* player, const void* uniform);
void ParameterHandler_SetTeam(MENUKIT_MENU_STACK* menu, int32_t slot, TEAMDATA* team);
void ParameterHandler_SetCoach(MENUKIT_MENU_STACK* menu, int32_t slot, COACHDATA* coach);
PLAYERDATA* ParameterHandler_GetPlayer(int32_t slot);
const void* ParameterHandler_GetUniform(int32_t slot);
TEAMDATA* ParameterHandler_GetTeam(int32_t slot);
COACHDATA* ParameterHandler_GetCoach(int32_t slot);

// Side 0 home, 1 away.
void ParameterHandler_SetTreeGameTeam(int32_t slot, int32_t side, TEAMDATA* team);
void ParameterHandler_SetTreeGameScore(int32_t slot, int32_t side, int32_t score);
void ParameterHandler_SetTreeGameRank(int32_t slot, int32_t side, int32_t rank);

void ParameterHandler_ClearCoaches();
void ParameterHandler_ClearTeams();
void ParameterHandler_ClearTeamsLate();
void ParameterHandler_ResetPlayers();
void ParameterHandler_ClearPlayers();
void ParameterHandler_ClearTreeGames();
void ParameterHandler_ResetTreeGames();

// Objects by slot code: a slot from 0 up, or a negative code naming a
// mode's object (-1 the display team; -4 and -5 the game's home and away
// teams); unknown codes give null.
PLAYERDATA* ParameterHandler_ResolvePlayer(int32_t code);
TEAMDATA* ParameterHandler_ResolveTeam(int32_t code);
