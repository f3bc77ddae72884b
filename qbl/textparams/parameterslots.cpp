#include "qbl/textparams/parameterslots.h"

#include "common/conversation/gamestate.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/text/kzlocalize.h"
#include "qbl/gamemodes/careermode.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/textparams/textparamtexts.h"
#include "qbl/textparams/tokenformatters.h"

FLAGGED_PARAMETER_HANDLER::FLAGGED_PARAMETER_HANDLER(const char* name)
    : KZLOCALIZE_PARAMETER_HANDLER(KZString_CrcNarrowUpper(name, KZCRC_MAX_TEXT_LENGTH)) {}

TREE_PARAMETER_HANDLER::TREE_PARAMETER_HANDLER(const char* name)
    : FLAGGED_PARAMETER_HANDLER(name), game{nullptr, nullptr, -1, -1, 0, 0, 0} {}

namespace {
constexpr TREE_GAME_RECORD kSlotClearedTreeGame{nullptr, nullptr, -1, -1, 0, 0, 0};

// The handlers are built once, on first use, with their slot names; none is
// ever destroyed while the game runs.
template <class HANDLER, int32_t COUNT>
struct SLOT_FAMILY {
    HANDLER* handlers[COUNT];
    SLOT_FAMILY(const char* prefix, int32_t first_number) {
        for (int32_t i = 0; i < COUNT; ++i) {
            char name[40] = {};
            SlotName(name, sizeof(name), prefix, first_number + i);
            handlers[i] = new HANDLER(name);
        }
    }
    static void SlotName(char* out, int32_t size, const char* prefix, int32_t number) {
        int32_t n = 0;
        while (prefix[n] && n < size - 4) {
            out[n] = prefix[n];
            ++n;
        }
        if (number >= 10) out[n++] = static_cast<char>('0' + number / 10);
        out[n++] = static_cast<char>('0' + number % 10);
        out[n] = 0;
    }
};

struct SLOT_TABLES {
    SLOT_FAMILY<PLAYER_PARAMETER_HANDLER, PARAMETER_PLAYER_SLOTS> players{"PLAYER_SLOT", 0};
    SLOT_FAMILY<TEAM_PARAMETER_HANDLER, PARAMETER_TEAM_SLOTS> teams{"TEAM_SLOT", 0};
    SLOT_FAMILY<COACH_PARAMETER_HANDLER, PARAMETER_COACH_SLOTS> coaches{"COACH_SLOT", 0};
    SLOT_FAMILY<TREE_PARAMETER_HANDLER, PARAMETER_TREE_SLOTS> trees{"TREE_GAME_SLOT", 1};
    SLOT_FAMILY<GROUP_PLAYOFF_PARAMETER_HANDLER, PARAMETER_GROUP_PLAYOFF_SLOTS> groups{"GROUP_PLAYOFF_SLOT", 1};
    SLOT_FAMILY<PICK_PARAMETER_HANDLER, PARAMETER_PICK_SLOTS> picks{"PICK_SLOT", 0};
    SLOT_FAMILY<PROPOSAL_PARAMETER_HANDLER, PARAMETER_PROPOSAL_SLOTS> proposals{"PROPOSAL_SLOT", 0};
    PLAYERDATA* bound_players[PARAMETER_PLAYER_SLOTS] = {};
    const void* bound_uniforms[PARAMETER_PLAYER_SLOTS] = {};
    TEAMDATA* bound_teams[PARAMETER_TEAM_SLOTS] = {};
    COACHDATA* bound_coaches[PARAMETER_COACH_SLOTS] = {};
};

SLOT_TABLES& SlotTables() {
    static SLOT_TABLES* const tables = new SLOT_TABLES();
    return *tables;
}

bool SlotInRange(int32_t slot, int32_t count) { return slot >= 0 && slot < count; }

TREE_GAME_RECORD* SlotTreeGame(int32_t slot) {
    if (!SlotInRange(slot, PARAMETER_TREE_SLOTS)) return nullptr;
    TREE_PARAMETER_HANDLER* handler = SlotTables().trees.handlers[slot];
    ParameterHandler_RegisterFlagged(handler);
    return &handler->game;
}

void SlotWriteTreeScore(KZSTRINGBUFFER* buffer, int32_t score) {
    if (score >= 0) TextParams_AppendNumber(buffer, score);
}

void SlotWriteTreeRank(KZSTRINGBUFFER* buffer, int32_t rank) {
    if (rank > 0) TextParams_AppendNumber(buffer, rank);
}
}  // namespace

void PLAYER_PARAMETER_HANDLER::ProcessParameter(KZLOCALIZE_PARAMETER_HANDLER*, KZSTRINGBUFFER* buffer,
                                                const kzwchar** cursor) {
    if (player) ParameterHandler_FormatPlayerToken(buffer, player, cursor);
}

void TEAM_PARAMETER_HANDLER::ProcessParameter(KZLOCALIZE_PARAMETER_HANDLER*, KZSTRINGBUFFER* buffer,
                                              const kzwchar** cursor) {
    if (team) ParameterHandler_FormatTeamToken(buffer, team, cursor);
}

void COACH_PARAMETER_HANDLER::ProcessParameter(KZLOCALIZE_PARAMETER_HANDLER*, KZSTRINGBUFFER* buffer,
                                               const kzwchar** cursor) {
    if (coach) ParameterHandler_FormatCoachToken(buffer, coach, cursor);
}

void TREE_PARAMETER_HANDLER::ProcessParameter(KZLOCALIZE_PARAMETER_HANDLER*, KZSTRINGBUFFER* buffer,
                                              const kzwchar** cursor) {
    if (game.home_team || game.away_team) ParameterHandler_WriteTreeGame(buffer, &game, cursor);
}

void GROUP_PLAYOFF_PARAMETER_HANDLER::ProcessParameter(KZLOCALIZE_PARAMETER_HANDLER*, KZSTRINGBUFFER*,
                                                       const kzwchar**) {
    // The group-standing writer comes with the group playoffs; nothing fills a group yet.
}

void PICK_PARAMETER_HANDLER::ProcessParameter(KZLOCALIZE_PARAMETER_HANDLER*, KZSTRINGBUFFER*, const kzwchar**) {
    // The draft-pick formatter comes with the front-office texts; a pick writes nothing until then.
}

void ParameterHandler_WriteTreeGame(KZSTRINGBUFFER* buffer, const TREE_GAME_RECORD* game, const kzwchar** cursor) {
    if (!buffer || !game || !cursor) return;
    switch (TextParams_NextWord(cursor)) {
    case KZStringCrcConst("HOME_NAME"):
        if (game->home_team) ParameterHandler_FormatTeamToken(buffer, game->home_team, cursor);
        return;
    case KZStringCrcConst("AWAY_NAME"):
        if (game->away_team && !game->open) ParameterHandler_FormatTeamToken(buffer, game->away_team, cursor);
        return;
    case KZStringCrcConst("HOME_SCORE"): return SlotWriteTreeScore(buffer, game->home_score);
    case KZStringCrcConst("AWAY_SCORE"): return SlotWriteTreeScore(buffer, game->away_score);
    case KZStringCrcConst("HOME_RANK"): return SlotWriteTreeRank(buffer, game->home_rank);
    case KZStringCrcConst("AWAY_RANK"): return SlotWriteTreeRank(buffer, game->away_rank);
    default: return;
    }
}

void ParameterHandler_RegisterFlagged(FLAGGED_PARAMETER_HANDLER* handler) {
    if (!handler || handler->registered) return;
    handler->Register();
    handler->registered = 1;
}

void ParameterHandler_UnregisterFlagged(FLAGGED_PARAMETER_HANDLER* handler) {
    if (!handler || !handler->registered) return;
    handler->Unregister();
    handler->registered = 0;
}

PLAYER_PARAMETER_HANDLER* ParameterHandler_GetPlayerHandler(int32_t slot) {
    return SlotInRange(slot, PARAMETER_PLAYER_SLOTS) ? SlotTables().players.handlers[slot] : nullptr;
}
TEAM_PARAMETER_HANDLER* ParameterHandler_GetTeamHandler(int32_t slot) {
    return SlotInRange(slot, PARAMETER_TEAM_SLOTS) ? SlotTables().teams.handlers[slot] : nullptr;
}
COACH_PARAMETER_HANDLER* ParameterHandler_GetCoachHandler(int32_t slot) {
    return SlotInRange(slot, PARAMETER_COACH_SLOTS) ? SlotTables().coaches.handlers[slot] : nullptr;
}
TREE_PARAMETER_HANDLER* ParameterHandler_GetTreeHandler(int32_t slot) {
    return SlotInRange(slot, PARAMETER_TREE_SLOTS) ? SlotTables().trees.handlers[slot] : nullptr;
}

// The 3-D portraits that follow the slots come with the slot views; until
// then binding only stores the objects.
void ParameterHandler_SetPlayer(MENUKIT_MENU_STACK*, int32_t slot, PLAYERDATA* player, const void* uniform) {
    if (!SlotInRange(slot, PARAMETER_PLAYER_SLOTS)) return;
    SLOT_TABLES& tables = SlotTables();
    tables.bound_players[slot] = player;
    tables.bound_uniforms[slot] = uniform;
    tables.players.handlers[slot]->player = player;
    ParameterHandler_RegisterFlagged(tables.players.handlers[slot]);
}

void ParameterHandler_SetTeam(MENUKIT_MENU_STACK*, int32_t slot, TEAMDATA* team) {
    if (!SlotInRange(slot, PARAMETER_TEAM_SLOTS)) return;
    SLOT_TABLES& tables = SlotTables();
    tables.teams.handlers[slot]->team = team;
    ParameterHandler_RegisterFlagged(tables.teams.handlers[slot]);
    tables.bound_teams[slot] = team;
}

void ParameterHandler_SetCoach(MENUKIT_MENU_STACK*, int32_t slot, COACHDATA* coach) {
    if (!SlotInRange(slot, PARAMETER_COACH_SLOTS)) return;
    SLOT_TABLES& tables = SlotTables();
    tables.bound_coaches[slot] = coach;
    tables.coaches.handlers[slot]->coach = coach;
    ParameterHandler_RegisterFlagged(tables.coaches.handlers[slot]);
}

PLAYERDATA* ParameterHandler_GetPlayer(int32_t slot) {
    return SlotInRange(slot, PARAMETER_PLAYER_SLOTS) ? SlotTables().bound_players[slot] : nullptr;
}
const void* ParameterHandler_GetUniform(int32_t slot) {
    return SlotInRange(slot, PARAMETER_PLAYER_SLOTS) ? SlotTables().bound_uniforms[slot] : nullptr;
}
TEAMDATA* ParameterHandler_GetTeam(int32_t slot) {
    return SlotInRange(slot, PARAMETER_TEAM_SLOTS) ? SlotTables().bound_teams[slot] : nullptr;
}
COACHDATA* ParameterHandler_GetCoach(int32_t slot) {
    return SlotInRange(slot, PARAMETER_COACH_SLOTS) ? SlotTables().bound_coaches[slot] : nullptr;
}

void ParameterHandler_SetTreeGameTeam(int32_t slot, int32_t side, TEAMDATA* team) {
    if (TREE_GAME_RECORD* game = SlotTreeGame(slot)) (side == 0 ? game->home_team : game->away_team) = team;
}
void ParameterHandler_SetTreeGameScore(int32_t slot, int32_t side, int32_t score) {
    if (TREE_GAME_RECORD* game = SlotTreeGame(slot)) (side == 0 ? game->home_score : game->away_score) = score;
}
void ParameterHandler_SetTreeGameRank(int32_t slot, int32_t side, int32_t rank) {
    if (TREE_GAME_RECORD* game = SlotTreeGame(slot)) (side == 0 ? game->home_rank : game->away_rank) = rank;
}

void ParameterHandler_ClearCoaches() {
    SLOT_TABLES& tables = SlotTables();
    for (int32_t i = 0; i < PARAMETER_COACH_SLOTS; ++i) {
        tables.bound_coaches[i] = nullptr;
        ParameterHandler_UnregisterFlagged(tables.coaches.handlers[i]);
    }
}

void ParameterHandler_ClearTeams() {
    SLOT_TABLES& tables = SlotTables();
    for (TEAMDATA*& team : tables.bound_teams) team = nullptr;
    for (TEAM_PARAMETER_HANDLER* handler : tables.teams.handlers) ParameterHandler_UnregisterFlagged(handler);
}

void ParameterHandler_ClearTeamsLate() {
    SLOT_TABLES& tables = SlotTables();
    for (int32_t i = 0; i < PARAMETER_TEAM_SLOTS; ++i) {
        ParameterHandler_UnregisterFlagged(tables.teams.handlers[i]);
        tables.bound_teams[i] = nullptr;
    }
}

void ParameterHandler_ResetPlayers() {
    SLOT_TABLES& tables = SlotTables();
    for (PLAYER_PARAMETER_HANDLER* handler : tables.players.handlers) ParameterHandler_RegisterFlagged(handler);
    for (int32_t i = 0; i < PARAMETER_PLAYER_SLOTS; ++i) {
        tables.bound_players[i] = nullptr;
        tables.bound_uniforms[i] = nullptr;
    }
}

void ParameterHandler_ClearPlayers() {
    SLOT_TABLES& tables = SlotTables();
    for (PLAYER_PARAMETER_HANDLER* handler : tables.players.handlers) {
        if (!handler->registered) continue;
        handler->player = nullptr;
        ParameterHandler_UnregisterFlagged(handler);
    }
    for (int32_t i = 0; i < PARAMETER_PLAYER_SLOTS; ++i) {
        tables.bound_players[i] = nullptr;
        tables.bound_uniforms[i] = nullptr;
    }
}

void ParameterHandler_ClearTreeGames() {
    for (TREE_PARAMETER_HANDLER* handler : SlotTables().trees.handlers) {
        if (!handler->registered) continue;
        ParameterHandler_UnregisterFlagged(handler);
        handler->game = kSlotClearedTreeGame;
    }
}

void ParameterHandler_ResetTreeGames() {
    ParameterHandler_ClearTreeGames();
    for (TREE_PARAMETER_HANDLER* handler : SlotTables().trees.handlers) ParameterHandler_RegisterFlagged(handler);
}

PLAYERDATA* ParameterHandler_ResolvePlayer(int32_t code) {
    if (code >= 0) return ParameterHandler_GetPlayer(code);
    // -1 (the active spreadsheet's row) comes with the spreadsheet binding.
    if (code == -3 && GameMode_GetKind() == 2) return CareerMode_GetPlayerData();
    return nullptr;
}

TEAMDATA* ParameterHandler_ResolveTeam(int32_t code) {
    if (code >= 0) return ParameterHandler_GetTeam(code);
    switch (code) {
    case -1: return GameMode_GetDisplayTeam();
    case -4: return Game_GetHomeTeam();
    case -5: return Game_GetAwayTeam();
    default: return nullptr;
    }
}
