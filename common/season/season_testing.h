// Test helper: a season of its own, made current for the test's lifetime,
// with games added between given teams (teams must be found by id).
#pragma once

#include "common/season/season.h"
#include "common/season/seasonschedule.h"
#include "qbl/roster/rosterrecords.h"

class TEST_SEASON {
public:
    TEST_SEASON() : m_Season(Season_Create()) {
        Season_Release(nullptr);
        Season_Attach(m_Season);
        Season_SetLoaded(m_Season, true);
    }
    ~TEST_SEASON() {
        Season_Release(m_Season);
        Season_Destroy(m_Season);
    }
    TEST_SEASON(const TEST_SEASON&) = delete;
    TEST_SEASON& operator=(const TEST_SEASON&) = delete;

    SEASON* Get() const { return m_Season; }
    SEASON_SCHEDULE* Schedule() const { return &m_Season->schedule; }
    // A game inserted at the date (of the given phase), or null.
    SEASON_GAME* AddGame(GAMEDATE date, const TEAMDATA* home, const TEAMDATA* away, int phase = SEASON_PHASE_REGULAR) {
        SEASON_GAME* game = Season_InsertGame(m_Season, date);
        if (!game) return nullptr;
        Season_SetGameHomeTeam(Schedule(), game, home);
        Season_SetGameAwayTeam(Schedule(), game, away);
        SeasonGame_SetStatus(game, phase);
        return game;
    }
    // Writes a final result from quarter scores (home, then away) and marks it played.
    static void SetResult(SEASON_GAME* game, const int (&home)[4], const int (&away)[4]) {
        for (int q = 0; q < 4; ++q) {
            SeasonGame_SetPeriodScore(game, 0, q, home[q]);
            SeasonGame_SetPeriodScore(game, 1, q, away[q]);
        }
        SeasonGame_SetKindFlag(game, true);
    }

private:
    SEASON* m_Season;
};
