// Test readers for the stat query: stored values by (subject, stat, scope)
// for every scope the game presentation answers.
#pragma once

#include <map>
#include <tuple>

#include "common/stat/statreaders.h"

class StatTestReaders {
public:
    StatTestReaders();
    ~StatTestReaders();
    void Set(const void* subject, STAT_ID stat, STAT_SCOPE scope, float value) { m_Values[{subject, stat, scope}] = value; }
    // Calls of the per-scope readers (the stores behind the cache).
    int ComputeCalls() const { return m_ComputeCalls; }

private:
    static float Read(const void* subject, STAT_ID stat, STAT_SCOPE scope);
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

inline StatTestReaders::StatTestReaders() : m_Readers(Stat_GetStandInReaders()) {
    s_Current = this;
    m_Readers.ComputePlayerStat = [](const PLAYERDATA* p, STAT_ID s, STAT_SCOPE c, int32_t) { return Read(p, s, c); };
    m_Readers.ComputeTeamStat = [](const TEAMDATA* t, STAT_ID s, STAT_SCOPE c, int32_t) { return Read(t, s, c); };
    Stat_SetGameReaders(&m_Readers);
}

inline StatTestReaders::~StatTestReaders() {
    Stat_SetGameReaders(nullptr);
    s_Current = nullptr;
}
