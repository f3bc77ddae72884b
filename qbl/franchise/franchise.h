// The franchise engine as far as the roster records need it so far: which
// variant runs and the hooks the staff records call. The engine itself comes
// later; until then no franchise runs its general-manager variant unless a
// franchise start says so.
#pragma once

#include <cstdint>

struct COACHDATA;
struct TEAMDATA;

// Game-mode kind 1 running the general-manager (single-team) variant.
bool Franchise_IsFrontOfficeMode();
// Chosen when a franchise starts.
void Franchise_SetFrontOfficeVariant(bool front_office);
// The general manager's team; null outside the variant or without one.
TEAMDATA* Franchise_GetFrontOfficeTeam();
void Franchise_SetFrontOfficeTeam(TEAMDATA* team);
// The franchise's game-mode setting (1 names a save by its own title).
int Franchise_GetGameModeSetting();
void Franchise_SetGameModeSetting(int setting);
// The effect fraction (0-1) of the general manager's special ability, 0 when
// he has none.
float Franchise_GetManagerAbilityEffect(int ability);
void Franchise_SetManagerAbilityEffect(int ability, float effect);
// Called after a staff member's morale changed in the franchise.
void Franchise_OnPersonMoraleChange(COACHDATA* person);

struct PLAYERDATA;

// ---------------------------------------------------------------------------
// What the roster asks of the running franchise. The engine's own rules come
// later; until then these answer as a franchise without bonuses, requests or
// reactions does, and a franchise start (or a test) installs its sources.

// A franchise (kind 1) or career (kind 2) is running.
bool Franchise_IsActive();
// 528,000 outside the franchise and career modes.
int Franchise_GetMinimumSalary();
void Franchise_SetMinimumSalary(int salary);

// Rating bonuses and pending changes. Every member may be null (answers 0).
struct FRANCHISE_RATING_SOURCES {
    int (*AttributeBonus)(const PLAYERDATA* player, int attribute);
    int (*RatingChange)(const PLAYERDATA* player, int attribute, const TEAMDATA* team, int own_team);
    int (*StaffAttributeBonus)(const PLAYERDATA* player, int attribute, const TEAMDATA* team, int own_team);
    float (*TeamStaffRating)(const TEAMDATA* team, int kind);
    // The attribute a franchise roster entry is projected to have for a team.
    int (*ProjectedAttribute)(const struct FRANCHISE_ROSTER_ENTRY* entry, int attribute, const TEAMDATA* team, int mode);
};

// A franchise roster entry: its player record first.
struct FRANCHISE_ROSTER_ENTRY {
    PLAYERDATA* Player;
};
// The projected attribute; without a projection source the player's raw
// rating (0 for an entry without a player).
int Franchise_GetProjectedAttribute(const FRANCHISE_ROSTER_ENTRY* entry, int attribute, const TEAMDATA* team, int mode);
void Franchise_SetRatingSources(const FRANCHISE_RATING_SOURCES* sources);
int Franchise_GetAttributeBonus(const PLAYERDATA* player, int attribute);
// The pending change of one attribute (the rating update) ...
int Franchise_GetRatingChange(const PLAYERDATA* player, int attribute);
// ... and the change the in-game rating adds for a team.
int Franchise_GetRatingChange(const PLAYERDATA* player, int attribute, const TEAMDATA* team, int own_team);
int Franchise_GetStaffAttributeBonus(const PLAYERDATA* player, int attribute, const TEAMDATA* team, int own_team);
float Franchise_GetTeamStaffRating(const TEAMDATA* team, int kind);
// Band 0-4 of a staff member's morale for his role: 0 below 20, then one band
// per 20 points.
int Franchise_GetMoraleBand(int role, int morale);
COACHDATA* Franchise_GetFrontOfficePerson();
void Franchise_SetFrontOfficePerson(COACHDATA* person);
bool Franchise_IsFrontOfficeTeam(const TEAMDATA* team);

// Reactions to roster changes; every member may be null.
struct FRANCHISE_ROSTER_HOOKS {
    void (*PostPlayerRequest)(PLAYERDATA* player, int kind);
    void (*WithdrawPlayerRequest)(PLAYERDATA* player, int kind);
    void (*PostContractUnrestMessage)(PLAYERDATA* player, TEAMDATA* team);
    void (*OnMoraleChange)(PLAYERDATA* player, int reason);
    void (*ApplyTeamBoosts)(PLAYERDATA* player, TEAMDATA* team);
    void (*RemoveTeamBoosts)(PLAYERDATA* player, TEAMDATA* team);
    void (*OnPlayerLeftFrontOfficeTeam)(PLAYERDATA* player, TEAMDATA* team);
    void (*OnNewFreeAgent)(PLAYERDATA* player);
};
void Franchise_SetRosterHooks(const FRANCHISE_ROSTER_HOOKS* hooks);
void Franchise_PostPlayerRequest(PLAYERDATA* player, int kind);
void Franchise_WithdrawPlayerRequest(PLAYERDATA* player, int kind);
void Franchise_PostContractUnrestMessage(PLAYERDATA* player, TEAMDATA* team);
void Franchise_OnMoraleChange(PLAYERDATA* player, int reason);
void Franchise_ApplyTeamBoosts(PLAYERDATA* player, TEAMDATA* team);
void Franchise_RemoveTeamBoosts(PLAYERDATA* player, TEAMDATA* team);
void Franchise_OnPlayerLeftFrontOfficeTeam(PLAYERDATA* player, TEAMDATA* team);
void Franchise_OnNewFreeAgent(PLAYERDATA* player);
// Gives the player an injury of the type lasting length days from today;
// type 0 heals him.
void Player_ApplyInjury(PLAYERDATA* player, int type, int length);

// The statistics-record free lists of the franchise data block: a stack of
// free indices, its count and the smallest count since the last rebuild.
constexpr int FRANCHISE_PLAYER_STAT_CAPACITY = 12000;
constexpr int FRANCHISE_TEAM_STAT_CAPACITY = 250;
constexpr int FRANCHISE_COACH_STAT_CAPACITY = 400;
struct FRANCHISE_STAT_FREE_LIST {
    int32_t Count;
    int32_t LowWater;
    int16_t* Entries;
    int32_t Capacity;
};
enum FRANCHISE_STAT_POOL : int { FRANCHISE_POOL_PLAYER = 0, FRANCHISE_POOL_TEAM = 1, FRANCHISE_POOL_COACH = 2 };
FRANCHISE_STAT_FREE_LIST* Franchise_GetStatFreeList(int pool);

// A team's home attendance rate as the franchise's economy computes it.
float Franchise_ComputeAttendanceRate(const TEAMDATA* team);
// The franchise's season-plan table: 60 rows of 30 entries of 24 bytes; an
// entry belongs to the team of its mode index.
constexpr int FRANCHISE_PLAN_ROWS = 60;
constexpr int FRANCHISE_PLAN_ENTRIES = 30;
constexpr int FRANCHISE_PLAN_ENTRY_SIZE = 24;
uint8_t* Franchise_GetTeamPlanRow(int row);

// The rankings' area of the franchise data block.
struct RANKING_STORAGE;
RANKING_STORAGE* Franchise_GetRankingStorage();

// The ring cursors of the roster's league history and hall of fame.
enum FRANCHISE_RING : int { FRANCHISE_RING_LEAGUE_HISTORY = 0, FRANCHISE_RING_HALL_OF_FAME = 1 };
uint16_t* Franchise_GetRingCursor(int ring);

// A record-book news item: the team-list form for team records, else the
// league-list form.
struct FRANCHISE_RECORD_NEWS {
    int LeagueForm;
    int RecordIndex;
    int Value;
    const PLAYERDATA* Player;
    const TEAMDATA* Team;
};
void Franchise_PostRecordNews(const FRANCHISE_RECORD_NEWS& news);
// Tests: the items posted since the last reset and the last of them.
int Franchise_GetRecordNewsCount();
FRANCHISE_RECORD_NEWS Franchise_GetLastRecordNews();
void Franchise_ResetRecordNews();

// The team's position (0 first) in one of the franchise's ordered team lists.
int Franchise_GetTeamPositionInList(int list, const TEAMDATA* team);
