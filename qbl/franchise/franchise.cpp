#include "qbl/franchise/franchise.h"

#include "qbl/roster/ratings.h"
#include "qbl/roster/injuries.h"

#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/rankings.h"
#include "qbl/roster/rosterrecords.h"

namespace {

constexpr int kManagerAbilities = 64;

bool g_FrontOfficeVariant = false;
TEAMDATA* g_FrontOfficeTeam = nullptr;
float g_AbilityEffects[kManagerAbilities] = {};

}  // namespace

bool Franchise_IsFrontOfficeMode() { return GameMode_GetKind() == GAMEMODE_FRANCHISE && g_FrontOfficeVariant; }
void Franchise_SetFrontOfficeVariant(bool front_office) { g_FrontOfficeVariant = front_office; }
TEAMDATA* Franchise_GetFrontOfficeTeam() { return Franchise_IsFrontOfficeMode() ? g_FrontOfficeTeam : nullptr; }
void Franchise_SetFrontOfficeTeam(TEAMDATA* team) { g_FrontOfficeTeam = team; }
float Franchise_GetManagerAbilityEffect(int ability) {
    return ability >= 0 && ability < kManagerAbilities ? g_AbilityEffects[ability] : 0.0f;
}
void Franchise_SetManagerAbilityEffect(int ability, float effect) {
    if (ability >= 0 && ability < kManagerAbilities) g_AbilityEffects[ability] = effect;
}
void Franchise_OnPersonMoraleChange(COACHDATA* person) {}

namespace {

constexpr int kDefaultMinimumSalary = 528000;
int g_MinimumSalary = kDefaultMinimumSalary;
FRANCHISE_RATING_SOURCES g_RatingSources = {};
FRANCHISE_ROSTER_HOOKS g_RosterHooks = {};
COACHDATA* g_FrontOfficePerson = nullptr;

int16_t g_PlayerFree[FRANCHISE_PLAYER_STAT_CAPACITY];
int16_t g_TeamFree[FRANCHISE_TEAM_STAT_CAPACITY];
int16_t g_CoachFree[FRANCHISE_COACH_STAT_CAPACITY];
FRANCHISE_STAT_FREE_LIST g_FreeLists[3] = {
    {0, 0, g_PlayerFree, FRANCHISE_PLAYER_STAT_CAPACITY},
    {0, 0, g_TeamFree, FRANCHISE_TEAM_STAT_CAPACITY},
    {0, 0, g_CoachFree, FRANCHISE_COACH_STAT_CAPACITY},
};

}  // namespace

bool Franchise_IsActive() {
    uint32_t kind = GameMode_GetKind();
    return kind == GAMEMODE_FRANCHISE || kind == GAMEMODE_CAREERMODE;
}

int Franchise_GetMinimumSalary() { return Franchise_IsActive() ? g_MinimumSalary : kDefaultMinimumSalary; }
void Franchise_SetMinimumSalary(int salary) { g_MinimumSalary = salary; }

void Franchise_SetRatingSources(const FRANCHISE_RATING_SOURCES* sources) {
    g_RatingSources = sources ? *sources : FRANCHISE_RATING_SOURCES{};
}
int Franchise_GetAttributeBonus(const PLAYERDATA* player, int attribute) {
    return g_RatingSources.AttributeBonus ? g_RatingSources.AttributeBonus(player, attribute) : 0;
}
int Franchise_GetRatingChange(const PLAYERDATA* player, int attribute) {
    return g_RatingSources.RatingChange ? g_RatingSources.RatingChange(player, attribute, nullptr, 1) : 0;
}
int Franchise_GetRatingChange(const PLAYERDATA* player, int attribute, const TEAMDATA* team, int own_team) {
    return g_RatingSources.RatingChange ? g_RatingSources.RatingChange(player, attribute, team, own_team) : 0;
}
int Franchise_GetStaffAttributeBonus(const PLAYERDATA* player, int attribute, const TEAMDATA* team, int own_team) {
    if (!Franchise_IsFrontOfficeMode() || !g_RatingSources.StaffAttributeBonus) return 0;
    return g_RatingSources.StaffAttributeBonus(player, attribute, team, own_team);
}
float Franchise_GetTeamStaffRating(const TEAMDATA* team, int kind) {
    return g_RatingSources.TeamStaffRating ? g_RatingSources.TeamStaffRating(team, kind) : 0.0f;
}
int Franchise_GetProjectedAttribute(const FRANCHISE_ROSTER_ENTRY* entry, int attribute, const TEAMDATA* team, int mode) {
    if (!entry || !entry->Player) return 0;
    if (g_RatingSources.ProjectedAttribute) return g_RatingSources.ProjectedAttribute(entry, attribute, team, mode);
    return Player_GetRawRating(entry->Player, attribute);
}
int Franchise_GetMoraleBand(int role, int morale) {
    (void)role;
    if (morale < 0) morale = 0;
    int band = morale / 20;
    return band > 4 ? 4 : band;
}
COACHDATA* Franchise_GetFrontOfficePerson() { return Franchise_IsFrontOfficeMode() ? g_FrontOfficePerson : nullptr; }
void Franchise_SetFrontOfficePerson(COACHDATA* person) { g_FrontOfficePerson = person; }
bool Franchise_IsFrontOfficeTeam(const TEAMDATA* team) {
    return team && team == Franchise_GetFrontOfficeTeam();
}

void Franchise_SetRosterHooks(const FRANCHISE_ROSTER_HOOKS* hooks) {
    g_RosterHooks = hooks ? *hooks : FRANCHISE_ROSTER_HOOKS{};
}
void Franchise_PostPlayerRequest(PLAYERDATA* player, int kind) {
    if (g_RosterHooks.PostPlayerRequest) g_RosterHooks.PostPlayerRequest(player, kind);
}
void Franchise_WithdrawPlayerRequest(PLAYERDATA* player, int kind) {
    if (g_RosterHooks.WithdrawPlayerRequest) g_RosterHooks.WithdrawPlayerRequest(player, kind);
}
void Franchise_PostContractUnrestMessage(PLAYERDATA* player, TEAMDATA* team) {
    if (g_RosterHooks.PostContractUnrestMessage) g_RosterHooks.PostContractUnrestMessage(player, team);
}
void Franchise_OnMoraleChange(PLAYERDATA* player, int reason) {
    if (g_RosterHooks.OnMoraleChange) g_RosterHooks.OnMoraleChange(player, reason);
}
void Franchise_ApplyTeamBoosts(PLAYERDATA* player, TEAMDATA* team) {
    if (g_RosterHooks.ApplyTeamBoosts) g_RosterHooks.ApplyTeamBoosts(player, team);
}
void Franchise_RemoveTeamBoosts(PLAYERDATA* player, TEAMDATA* team) {
    if (g_RosterHooks.RemoveTeamBoosts) g_RosterHooks.RemoveTeamBoosts(player, team);
}
void Franchise_OnPlayerLeftFrontOfficeTeam(PLAYERDATA* player, TEAMDATA* team) {
    if (g_RosterHooks.OnPlayerLeftFrontOfficeTeam) g_RosterHooks.OnPlayerLeftFrontOfficeTeam(player, team);
}
void Franchise_OnNewFreeAgent(PLAYERDATA* player) {
    if (g_RosterHooks.OnNewFreeAgent) g_RosterHooks.OnNewFreeAgent(player);
}

void Player_ApplyInjury(PLAYERDATA* player, int type, int length) {
    if (!player) return;
    Player_SetInjuryType(player, 0, type);
    Player_SetInjuryDuration(player, 0, type == 0 ? 0 : length);
    if (type == 0) Player_SetInjuryState(player, 0, 0);
}

FRANCHISE_STAT_FREE_LIST* Franchise_GetStatFreeList(int pool) {
    return pool >= 0 && pool < 3 ? &g_FreeLists[pool] : nullptr;
}

// Until the franchise economy exists a team keeps the rate stored with it.
float Franchise_ComputeAttendanceRate(const TEAMDATA* team) { return team ? team->AttendanceRate : 0.0f; }

namespace {
uint8_t g_team_plan_table[FRANCHISE_PLAN_ROWS][FRANCHISE_PLAN_ENTRIES * FRANCHISE_PLAN_ENTRY_SIZE];
}  // namespace

uint8_t* Franchise_GetTeamPlanRow(int row) {
    return row >= 0 && row < FRANCHISE_PLAN_ROWS ? g_team_plan_table[row] : nullptr;
}

RANKING_STORAGE* Franchise_GetRankingStorage() {
    static RANKING_STORAGE storage;
    return &storage;
}

uint16_t* Franchise_GetRingCursor(int ring) {
    static uint16_t cursors[2] = {};
    return ring == FRANCHISE_RING_LEAGUE_HISTORY || ring == FRANCHISE_RING_HALL_OF_FAME ? &cursors[ring] : nullptr;
}

namespace {
int g_record_news_count = 0;
FRANCHISE_RECORD_NEWS g_last_record_news = {};
}  // namespace

// The news feed comes with the franchise engine; until then items are counted.
void Franchise_PostRecordNews(const FRANCHISE_RECORD_NEWS& news) {
    ++g_record_news_count;
    g_last_record_news = news;
}
int Franchise_GetRecordNewsCount() { return g_record_news_count; }
FRANCHISE_RECORD_NEWS Franchise_GetLastRecordNews() { return g_last_record_news; }
void Franchise_ResetRecordNews() {
    g_record_news_count = 0;
    g_last_record_news = {};
}

// Until the franchise orders its lists every list keeps the mode's order.
int Franchise_GetTeamPositionInList(int, const TEAMDATA* team) { return GameMode_GetTeamIndex(team); }
