// Test readers for the stat query: stored values by (subject, stat, scope),
// and records of the record-bound scopes as small maps of their own.
#pragma once

#include <map>
#include <tuple>

#include "common/stat/statreaders.h"

struct STAT_TEST_RECORD {
    std::map<int, float> Values;
};

class StatTestReaders {
public:
    StatTestReaders();
    ~StatTestReaders();
    void Set(const void* subject, STAT_ID stat, STAT_SCOPE scope, float value) { m_Values[{subject, stat, scope}] = value; }
    // Calls of the per-scope readers (the stores behind the cache).
    int ComputeCalls() const { return m_ComputeCalls; }

private:
    static float Read(const void* subject, STAT_ID stat, STAT_SCOPE scope);
    static float Record(const void* record, STAT_ID stat);
    std::map<std::tuple<const void*, int, int>, float> m_Values;
    int m_ComputeCalls = 0;
    STAT_GAME_READERS m_Readers;
    static StatTestReaders* s_Current;
};

inline StatTestReaders* StatTestReaders::s_Current = nullptr;

inline float StatTestReaders::Read(const void* subject, STAT_ID stat, STAT_SCOPE scope) {
    ++s_Current->m_ComputeCalls;
    auto it = s_Current->m_Values.find({subject, stat, scope});
    return it == s_Current->m_Values.end() ? 0.0f : it->second;
}

inline float StatTestReaders::Record(const void* record, STAT_ID stat) {
    const auto& values = static_cast<const STAT_TEST_RECORD*>(record)->Values;
    auto it = values.find(stat);
    return it == values.end() ? 0.0f : it->second;
}

inline StatTestReaders::StatTestReaders() : m_Readers(Stat_GetStandInReaders()) {
    s_Current = this;
    m_Readers.ComputePlayerStat = [](const PLAYERDATA* p, STAT_ID s, STAT_SCOPE c, int32_t) { return Read(p, s, c); };
    m_Readers.ComputeTeamStat = [](const TEAMDATA* t, STAT_ID s, STAT_SCOPE c, int32_t) { return Read(t, s, c); };
    m_Readers.BoxScoreLineValue = [](const SEASON_BOXSCORE_LINE* r, STAT_ID s) { return Record(r, s); };
    m_Readers.GameTeamValue = [](SEASON_GAME* g, SEASON_BOXSCORE_STORE*, const TEAMDATA* t, STAT_ID s) {
        return Read(g, s, t ? 1 : 0);
    };
    m_Readers.PlayerTotalsValue = [](const SEASON_PLAYER_TOTALS* r, STAT_ID s) { return Record(r, s); };
    m_Readers.TeamTotalsValue = [](const SEASON_TEAM_TOTALS* r, STAT_ID s) { return Record(r, s); };
    m_Readers.PlayerSplitValue = [](const PLAYER_SPLIT_SLOT* r, STAT_ID s) { return Record(r, s); };
    m_Readers.TeamSplitValue = [](const TEAM_SPLIT_SLOT* r, STAT_ID s) { return Record(r, s); };
    Stat_SetGameReaders(&m_Readers);
}

inline StatTestReaders::~StatTestReaders() {
    Stat_SetGameReaders(nullptr);
    s_Current = nullptr;
}
