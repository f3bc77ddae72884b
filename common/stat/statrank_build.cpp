// Building the leader boards: at once for one rank scope (the league-leaders
// screen), in frame-sized slices on the main thread, or whole on the rank
// task's worker while a game loads.
#include <atomic>

#include "common/director/backgroundtask.h"
#include "common/history/history_hooks.h"
#include "common/main/displayframetime.h"
#include "common/media/globaldata.h"
#include "common/online/onlinestatservice.h"
#include "common/presentation/presentationhold.h"
#include "common/season/schedulecache.h"
#include "common/stat/statavailability.h"
#include "common/stat/statcache.h"
#include "common/stat/statquery.h"
#include "common/stat/statrank.h"
#include "common/stat/statrank_storage.h"
#include "common/stat/statranktask.h"
#include "common/stat/statreaders.h"
#include "kzlibrary/report/kzreport.h"
#include "kzlibrary/system/kzframepacing.h"
#include "kzlibrary/thread/kzticks.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/rosterlists.h"
#include "qbl/roster/rosterrecords.h"
#include "qbl/roster/team.h"

namespace {

// Rank scopes whose boards leave out the players of the extra (free-agent) list.
constexpr bool kStatRankNoExtraList[STAT_RANK_SCOPES] = {false, false, false, true, true, true, true, false, true};
// Work units of one evaluation by rank scope (spans of games cost more).
constexpr int kStatRankWorkCost[STAT_RANK_SCOPES] = {1, 1, 1, 100, 200, 200, 800, 1, 800};
constexpr int kStatRankOnlineWorkPerFrame = 500;

// Shared with the task's worker: the main thread asks it to stop and watches
// it end; the worker marks the span of its body.
std::atomic<int> g_stat_rank_task_active{0};
std::atomic<int> g_stat_rank_task_running{0};
std::atomic<int> g_stat_rank_abort{0};
STATRANK_TASK g_stat_rank_task;

// The team whose games count for the players of the extra list: the mode
// team with the most games played this season.
TEAMDATA* StatRank_GetReferenceTeam() {
    TEAMDATA* best = nullptr;
    float best_games = 0.0f;
    for (int t = 0; t < GameMode_GetLeagueTeamCount(); ++t) {
        TEAMDATA* team = GameMode_GetTeam(t);
        const float games = team ? Stat_GetTeamStat(team, STAT_GAMES_PLAYED, STAT_SCOPE_THIS_SEASON_ONLY, 0) : 0.0f;
        if (games > best_games) {
            best = team;
            best_games = games;
        }
    }
    return best;
}

void StatRank_ListTeam(STAT_RANK_CATEGORY& record, int category, int rank_scope, TEAMDATA* team, float value) {
    const STAT_GAME_READERS& readers = Stat_GetGameReaders();
    for (int slot = 0; slot < STAT_RANK_TEAM_SLOTS; ++slot) {
        uint32_t* list = StatRankStorage_TeamList(record, slot, rank_scope);
        if (list && readers.IsTeamInTeamSlot(team, slot))
            StatRank_InsertTeam(list, STAT_RANK_TEAM_PLACES, category, team, value);
    }
}

// Career boards (rank scope 2) list players in the league slot only.
void StatRank_ListPlayer(STAT_RANK_CATEGORY& record, int category, int rank_scope, const PLAYERDATA* player,
                         const TEAMDATA* team, float value) {
    const STAT_GAME_READERS& readers = Stat_GetGameReaders();
    const TEAMDATA* group_team = rank_scope == 2 ? nullptr : team;
    for (int slot = 0; slot < STAT_RANK_PLAYER_SLOTS; ++slot) {
        if (!readers.IsTeamInPlayerSlot(group_team, slot)) continue;
        for (int group = 0; group < STAT_RANK_GROUPS; ++group)
            if (readers.IsPlayerInGroup(player, group))
                StatRank_InsertPlayer(StatRankStorage_PlayerList(record, slot, rank_scope, group),
                                      STAT_RANK_PLAYER_PLACES, category, player, value);
    }
}

bool StatRank_IsPlayerQualified(int category, int rank_scope, const PLAYERDATA* player, const TEAMDATA* team) {
    return Stat_GetGameReaders().IsPlayerQualified(player, team, StatRank_GetCategoryStat(category),
                                                   StatRank_GetRankScope(rank_scope)) != 0;
}

void StatRank_RankPlayer(STAT_RANK_CATEGORY& record, int category, int rank_scope, const PLAYERDATA* player,
                         const TEAMDATA* team) {
    if (!player || !Stat_IsPlayerStatAvailable(StatRank_GetCategoryStat(category), StatRank_GetRankScope(rank_scope)))
        return;
    if (!StatRank_IsPlayerQualified(category, rank_scope, player, team)) return;
    const float value = StatRank_GetPlayerValue(player, category, rank_scope);
    if (value != 0.0f) StatRank_ListPlayer(record, category, rank_scope, player, team, value);
}

// Every team and its players, then the players of the extra list, for one
// rank scope. A team without a value (or without the stat) is skipped with
// its players.
void StatRank_BuildScope(STAT_RANK_CATEGORY& record, int category, int rank_scope) {
    const STAT_ID stat = StatRank_GetCategoryStat(category);
    const STAT_SCOPE scope = StatRank_GetRankScope(rank_scope);
    const int league = GameMode_GetLeagueTeamCount();
    for (int t = 0; t < league; ++t) {
        TEAMDATA* team = GameMode_GetTeam(t);
        if (!team || !StatRank_IsListedTeam(team) || !Stat_IsTeamStatAvailable(stat, scope)) continue;
        const float value = StatRank_GetTeamValue(team, category, rank_scope);
        if (value == 0.0f && !StatRank_IsAscending(category)) continue;
        StatRank_ListTeam(record, category, rank_scope, team, value);
        for (int p = 0; p < StatRank_TeamPlayerCount(team); ++p)
            StatRank_RankPlayer(record, category, rank_scope, team->Roster[p], team);
    }
    if (league == 0 || kStatRankNoExtraList[rank_scope]) return;
    if (TEAMDATA* reference = StatRank_GetReferenceTeam())
        for (int p = 0; p < Roster_GetPlayerListCount(); ++p)
            StatRank_RankPlayer(record, category, rank_scope, Roster_GetPlayerListEntry(p), reference);
}

void StatRank_MarkComplete(STAT_RANK_CATEGORY& record) {
    for (STAT_RANK_PLAYER_SLOT& slot : record.PlayerSlots) slot.State = STAT_RANK_STATE_COMPLETE;
    for (STAT_RANK_TEAM_SLOT& slot : record.TeamSlots) slot.State = STAT_RANK_STATE_COMPLETE;
    record.State = STAT_RANK_STATE_COMPLETE;
}

float StatRank_SecondsSince(uint64_t tick) {
    return static_cast<float>(KZSystem_GetTicks() - tick) * KZSystem_GetSecondsPerTick();
}

// Whether the main thread's slice is used up; the task is never sliced.
bool StatRank_IsOutOfTime() {
    const STAT_RANK_CONTROL& control = StatRankStorage_Control();
    if (g_stat_rank_task_running.load()) return false;
    if (Main_IsGlobalDataReady() || Presentation_GetHoldFlag()) return true;
    if (GameType_IsOnline()) return control.WorkCounter >= kStatRankOnlineWorkPerFrame;
    return StatRank_SecondsSince(control.PumpStartTick) >= control.Budget;
}

// ---------------------------------------------------------------------------
// The sliced build: each step remembers where it stands (team, player, rank
// scope), so the next call goes on from there. A step repeated after a stop
// is harmless, since a listed entity is not inserted again.

class STAT_RANK_SLICED_BUILD {
public:
    STAT_RANK_SLICED_BUILD(STAT_RANK_CATEGORY& record, int category, int last)
        : m_Record(record), m_Category(category), m_Last(last), m_Stat(StatRank_GetCategoryStat(category)) {}

    // True when the ranked stat is complete.
    bool Run() {
        const int league = GameMode_GetLeagueTeamCount();
        while (m_Record.ResumeTeam <= league) {
            if (!RunTeam(m_Record.ResumeTeam == league)) return false;
            ++m_Record.ResumeTeam;
            m_Record.ResumePlayer = 0;
            m_Record.TeamPartDone = 0;
            if (StatRank_IsOutOfTime()) return false;
        }
        StatRank_MarkComplete(m_Record);
        return true;
    }

private:
    // False when the slice ran out inside the team.
    bool RunTeam(bool extra_pass) {
        TEAMDATA* team = extra_pass ? StatRank_GetReferenceTeam() : GameMode_GetTeam(m_Record.ResumeTeam);
        if (!team || !StatRank_IsListedTeam(team)) return true;
        if (!extra_pass && !m_Record.TeamPartDone) {
            if (!RunTeamPart(team)) return false;
            m_Record.TeamPartDone = 1;
            m_Record.ResumeRankScope = 0;
        }
        const int count = extra_pass ? Roster_GetPlayerListCount() : StatRank_TeamPlayerCount(team);
        for (; m_Record.ResumePlayer < count; ++m_Record.ResumePlayer, m_Record.ResumeRankScope = 0) {
            const PLAYERDATA* player =
                extra_pass ? Roster_GetPlayerListEntry(m_Record.ResumePlayer) : team->Roster[m_Record.ResumePlayer];
            if (player && !RunPlayer(player, team, extra_pass)) return false;
        }
        return true;
    }

    bool RunTeamPart(TEAMDATA* team) {
        while (m_Record.ResumeRankScope <= m_Last) {
            const int rank_scope = m_Record.ResumeRankScope++;
            if (!Stat_IsTeamStatAvailable(m_Stat, StatRank_GetRankScope(rank_scope))) continue;
            const float value = StatRank_GetTeamValue(team, m_Category, rank_scope);
            if (value != 0.0f || StatRank_IsAscending(m_Category)) StatRank_ListTeam(m_Record, m_Category, rank_scope, team, value);
            StatRankStorage_Control().WorkCounter += kStatRankWorkCost[rank_scope];
            if (StatRank_IsOutOfTime()) return false;
        }
        return true;
    }

    bool RunPlayer(const PLAYERDATA* player, const TEAMDATA* team, bool extra_pass) {
        STAT_RANK_CONTROL& control = StatRankStorage_Control();
        while (m_Record.ResumeRankScope <= m_Last) {
            const int rank_scope = m_Record.ResumeRankScope++;
            if (extra_pass && kStatRankNoExtraList[rank_scope]) continue;
            if (!Stat_IsPlayerStatAvailable(m_Stat, StatRank_GetRankScope(rank_scope))) continue;
            const bool qualified = StatRank_IsPlayerQualified(m_Category, rank_scope, player, team);
            control.WorkCounter += kStatRankWorkCost[rank_scope];
            if (qualified) {
                const float value = StatRank_GetPlayerValue(player, m_Category, rank_scope);
                if (value == 0.0f) continue;
                StatRank_ListPlayer(m_Record, m_Category, rank_scope, player, team, value);
                control.WorkCounter += kStatRankWorkCost[rank_scope];
            }
            if (StatRank_IsOutOfTime()) return false;
        }
        return true;
    }

    STAT_RANK_CATEGORY& m_Record;
    int m_Category;
    int m_Last;
    STAT_ID m_Stat;
};

void StatRank_BuildCategory(int category, int last) {
    STAT_RANK_CATEGORY& record = StatRankStorage_Category(category);
    if (record.State == STAT_RANK_STATE_COMPLETE) return;
    record.State = STAT_RANK_STATE_BUILDING;
    STAT_RANK_SLICED_BUILD(record, category, last).Run();
}

// One step of the whole build: the current ranked stat, then the next.
void StatRank_BuildCurrentCategory() {
    STAT_RANK_CONTROL& control = StatRankStorage_Control();
    StatRank_BuildCategory(control.CurrentCategory, STAT_RANK_SCOPES - 1);
    if (StatRankStorage_Category(control.CurrentCategory).State <= STAT_RANK_STATE_BUILDING) return;
    if (++control.CurrentCategory < STAT_RANK_CATEGORIES) return;
    control.Phase = 3;
    control.CurrentCategory = 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Values

float StatRank_GetPlayerValue(const PLAYERDATA* player, int category, int rank_scope) {
    return Stat_GetPlayerStat(player, StatRank_GetCategoryStat(category), StatRank_GetRankScope(rank_scope), 0);
}
float StatRank_GetTeamValue(const TEAMDATA* team, int category, int rank_scope) {
    return Stat_GetTeamStat(team, StatRank_GetCategoryStat(category), StatRank_GetRankScope(rank_scope), 0);
}

// ---------------------------------------------------------------------------
// Building at once

void StatRank_BuildCategoryScopeNow(int category, int rank_scope) {
    if (category < 0 || category >= STAT_RANK_CATEGORIES || rank_scope < 0 || rank_scope >= STAT_RANK_SCOPES) return;
    STAT_RANK_CATEGORY& record = StatRankStorage_Category(category);
    if (record.State == STAT_RANK_STATE_COMPLETE) return;
    record.State = STAT_RANK_STATE_BUILDING;
    StatRank_BuildScope(record, category, rank_scope);
    StatRank_MarkComplete(record);
    StatRankStorage_Control().WorkCounter = 0;
}

void StatRank_BuildCategoryNow(int category) {
    if (category < 0 || category >= STAT_RANK_CATEGORIES) return;
    while (StatRankStorage_Category(category).State != STAT_RANK_STATE_COMPLETE) {
        StatRank_BuildCategory(category, 2);
        StatRankStorage_Control().WorkCounter = 0;
    }
}

bool StatRank_IsCategoryReady(int category) {
    return category >= 0 && category < STAT_RANK_CATEGORIES &&
           StatRankStorage_Category(category).State == STAT_RANK_STATE_COMPLETE;
}

// ---------------------------------------------------------------------------
// Life cycle

namespace {

// Clears the boards, the build's progress and its requests.
void StatRank_ClearAll() {
    StatRankStorage_Clear();
    g_stat_rank_abort.store(0);
}

}  // namespace

void StatRank_ResetForLeaders() {
    StatRank_ClearAll();
    StatRankStorage_Control().Phase = 2;
}

void StatRank_ResetAtLoad() {
    StatRank_ClearAll();
    StatRankStorage_Control().Phase = 2;
    StatRankStorage_Control().PumpStartTick = KZSystem_GetTicks();
}

void StatRank_ResetForGame() {
    StatRank_ClearAll();
    StatRankStorage_Control().Phase = 1;
}

// While the task runs its phase is 2 and its progress is its own to touch.
void StatRank_RequestStop() {
    if (StatRank_IsTaskRunning()) return g_stat_rank_abort.store(1);
    const int phase = StatRankStorage_Control().Phase;
    if (phase != 0 && phase != 3) g_stat_rank_abort.store(1);
}

bool StatRank_IsTaskRunning() { return g_stat_rank_task_running.load() != 0; }
bool StatRank_IsComplete() { return !StatRank_IsTaskRunning() && StatRankStorage_Control().Phase == 3; }
bool StatRank_IsTaskActive() { return g_stat_rank_task_active.load() != 0; }
int StatRank_GetPhase() { return StatRank_IsTaskRunning() ? 2 : StatRankStorage_Control().Phase; }

void StatRank_StartBackgroundTask() {
    if (g_stat_rank_task_running.load())
        KZReport_Assert(0, 0, KZStringCrcConst("STAT"), KZStringCrcConst("STATRANK"), KZREPORT_WORD_HIGH, nullptr,
                        u"task is already running!", u"StatRank_StartBackgroundTask", u"common/stat/statrank", __LINE__,
                        nullptr);
    g_stat_rank_task_running.store(1);
    BackgroundTask_Start(&g_stat_rank_task);
}

void StatRank_Pump() {
    // A running task owns the build's progress: the pump only watches it end.
    if (g_stat_rank_task_running.load()) {
        if (!BackgroundTask_HasEnded(&g_stat_rank_task)) return;
        BackgroundTask_Wait(&g_stat_rank_task);
        g_stat_rank_task_running.store(0);
        return;
    }
    STAT_RANK_CONTROL& control = StatRankStorage_Control();
    const uint64_t now = KZSystem_GetTicks();
    control.SecondsSincePump = control.PumpStartTick ? StatRank_SecondsSince(control.PumpStartTick) : 0.0f;
    control.PumpStartTick = now;
    control.WorkCounter = 0;
    control.Budget = 0.9f * (Main_GetDisplayFrameTime() * static_cast<float>(Main_GetPresentInterval()) -
                             control.SecondsSincePump);
    while (!g_stat_rank_task_running.load()) {
        if (Main_IsGlobalDataReady() || Presentation_GetHoldFlag() || OnlineService_IsBusy()) break;
        if (GameType_IsOnline() ? control.WorkCounter >= kStatRankOnlineWorkPerFrame
                                : StatRank_SecondsSince(control.PumpStartTick) >= control.Budget)
            break;
        if (control.Phase == 1) {
            control.Phase = 2;
            StatRank_StartBackgroundTask();
        } else if (control.Phase == 2) {
            StatRank_BuildCurrentCategory();
        } else {
            break;
        }
    }
}

// The task builds every board whole, with the stat cache serving only it.
void STATRANK_TASK::Run() {
    g_stat_rank_task_active.store(1);
    StatCache_Init(1, nullptr);
    ScheduleCache_Init(1, nullptr);
    STAT_RANK_CONTROL& control = StatRankStorage_Control();
    while (control.Phase <= 2 && !g_stat_rank_abort.load()) StatRank_BuildCurrentCategory();
    ScheduleCache_Shutdown();
    StatCache_Shutdown();
    // Never leave half-built boards behind.
    if (g_stat_rank_abort.load()) StatRankStorage_Clear();
    g_stat_rank_task_active.store(0);
}

STATRANK_TASK* StatRank_GetTask() { return &g_stat_rank_task; }
