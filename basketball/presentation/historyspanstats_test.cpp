#include "basketball/presentation/historyspanstats.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>

#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gameflow/gamestatblock.h"
#include "basketball/gameflow/scoringruns.h"
#include "basketball/history/historyeventdata.h"
#include "basketball/history/historyeventtypesgame.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/conversation/gamestate.h"
#include "common/history/history.h"
#include "common/newmenus/ingame/playerslotid.h"
#include "qbl/roster/rosterrecords.h"

namespace {

constexpr uint32_t kHome0 = 0x00000000u;
constexpr uint32_t kHome1 = 0x00000001u;
constexpr uint32_t kAway0 = 0x00010000u;
constexpr uint32_t kNobody = 0x00000009u;  // beyond the roster: resolves to no player

// A game of two three-player teams with an empty history; free throws worth
// 1, twos 2, threes 3.
class HistorySpanStats : public testing::Test {
protected:
    HistorySpanStats() : saved_flow_(*GameFlow_GetState()) {
        for (int i = 0; i < 3; ++i) {
            home_.Roster[i] = &home_players_[i];
            away_.Roster[i] = &away_players_[i];
        }
        home_.RosterCount = 3;
        away_.RosterCount = 3;
        Game_SetTeams(&home_, &away_);
        SetValues(1, 2, 3);
        ScoringRun_Reset();
        History_DeinitModule(true);
        History_InitModule();
        History_SetTime(0.0f);
    }
    ~HistorySpanStats() override {
        History_DeinitModule(true);
        History_SetTime(0.0f);
        ScoringRun_Reset();
        GameRules_SetShotValue(2);
        *GameFlow_GetState() = saved_flow_;
        Game_SetTeams(nullptr, nullptr);
    }

    static void SetValues(int free_throw, int shot, int long_shot) {
        GAME_FLOW_STATE& state = *GameFlow_GetState();
        state.free_throw_value = free_throw;
        state.shot_value = shot;
        state.long_shot_value = long_shot;
        GameRules_SetShotValue(shot);
    }

    template <typename DATA>
    static void Record(int32_t type, const DATA& data) {
        HISTORY_EVENT event{};
        event.type = type;
        event.data = const_cast<DATA*>(&data);
        ASSERT_EQ(History_RecordEvent(&event), 1);
    }
    static void RecordBare(int32_t type) {
        HISTORY_EVENT event{};
        event.type = type;
        ASSERT_EQ(History_RecordEvent(&event), 1);
    }

    // A play start and the side on offence.
    static void Possession(int32_t side) {
        unsigned char snapshot[88] = {};
        Record(HISTORY_EVENT_PLAY_MARKER, snapshot);
        Record(HISTORY_EVENT_PLAY_START, side);
    }
    static void Shot(uint32_t shooter, bool made, uint8_t points, uint8_t kind = 0, uint32_t bits = 0,
                     float x = 0.0f, float z = 0.0f) {
        HISTORY_SHOT_RESULT_DATA shot{};
        shot.shooter = shooter;
        shot.made = made ? 1 : 0;
        shot.points = points;
        shot.shotKind = kind;
        shot.classification = bits;
        shot.position[0] = x;
        shot.position[2] = z;
        Record(HISTORY_EVENT_SHOT_OUTCOME, shot);
    }
    // A free-throw trip: its attempt record and one free throw per result.
    static void Trip(uint32_t shooter, std::initializer_list<bool> results) {
        HISTORY_SHOT_ATTEMPT_DATA attempt{};
        attempt.shooter = shooter;
        attempt.kind = HISTORY_SHOT_ATTEMPT_FREE_THROWS;
        Record(HISTORY_EVENT_SHOT_ATTEMPT, attempt);
        int32_t type = HISTORY_EVENT_FT1;
        for (bool made : results) Record(type++, HISTORY_FREE_THROW_DATA{shooter, made ? 1 : 0, 0});
    }
    static void Foul(uint32_t player, int32_t sub_kind) {
        HISTORY_FOUL_DATA foul{};
        foul.player = player;
        foul.subKind = sub_kind;
        Record(HISTORY_EVENT_FOUL, foul);
    }
    static void Rebound(uint32_t player, bool flag) {
        HISTORY_REBOUND_DATA rebound{};
        rebound.player = player;
        rebound.flag = flag ? 1 : 0;
        Record(HISTORY_EVENT_REBOUND, rebound);
    }
    static void Play(uint32_t first, uint32_t second, float value, int32_t c0 = 0, int32_t c1 = 0, int32_t c2 = 0) {
        HISTORY_SHOOT_DATA play{};
        play.first = first;
        play.second = second;
        play.value = value;
        play.conditions[0] = c0;
        play.conditions[1] = c1;
        play.conditions[2] = c2;
        Record(HISTORY_EVENT_SHOOT, play);
    }

    // The whole game so far: the last ten minutes.
    static constexpr int32_t kWholeGame = 18;

    const PLAYERDATA* H(int i) const { return &home_players_[i]; }
    const PLAYERDATA* A(int i) const { return &away_players_[i]; }

    GAME_FLOW_STATE saved_flow_;
    TEAMDATA home_{};
    TEAMDATA away_{};
    PLAYERDATA home_players_[3]{};
    PLAYERDATA away_players_[3]{};
};

TEST_F(HistorySpanStats, NoSubjectOrAnIndexOutOfRangeAnswersZero) {
    Possession(0);
    Shot(kHome0, true, 2);
    EXPECT_EQ(HistorySpanStat_Player(H(0), 4, kWholeGame), 1.0f);
    EXPECT_EQ(HistorySpanStat_Player(nullptr, 4, kWholeGame), 0.0f);
    EXPECT_EQ(HistorySpanStat_Team(nullptr, 4, kWholeGame), 0.0f);
    EXPECT_EQ(HistorySpanStat_Player(H(0), 68, kWholeGame), 0.0f);
    EXPECT_EQ(HistorySpanStat_Player(H(0), 4, 42), 0.0f);
    EXPECT_EQ(HistorySpanStat_Player(H(0), -1, kWholeGame), 0.0f);
}

TEST_F(HistorySpanStats, ShootingCountsAndRatiosOfPlayersAndTeams) {
    Possession(0);
    Shot(kHome0, true, 2, 3, 1u << HISTORY_SHOT_BIT_MID_RANGE);
    Shot(kHome0, false, 2, 3);
    Shot(kHome1, true, 3);
    Shot(kHome1, false, 3);
    Shot(kNobody, true, 3);  // names no player: nobody's
    Trip(kHome0, {true, false});
    Possession(1);
    Shot(kAway0, true, 2);
    struct Case {
        const char* name;
        int32_t stat;
        bool team;
        int side_or_player;
        float expected;
    };
    const Case cases[] = {
        {"free throws attempted", 0, false, 0, 2.0f},
        {"free throws made", 1, false, 0, 1.0f},
        {"free-throw ratio", 2, false, 0, 0.5f},
        {"twos attempted", 3, false, 0, 2.0f},
        {"twos made", 4, false, 0, 1.0f},
        {"two ratio", 5, false, 0, 0.5f},
        {"threes attempted", 6, false, 1, 2.0f},
        {"threes made", 7, false, 1, 1.0f},
        {"field goals attempted, team", 9, true, 0, 4.0f},
        {"field goals made, team", 10, true, 0, 2.0f},
        {"field-goal ratio, team", 11, true, 0, 0.5f},
        {"kind-3 attempts", 12, false, 0, 2.0f},
        {"kind-3 made", 13, false, 0, 1.0f},
        {"mid-range attempts", 21, false, 0, 1.0f},
        {"mid-range points", 24, false, 0, 2.0f},
        {"points, player", 25, false, 0, 3.0f},
        {"points, home", 25, true, 0, 6.0f},
        {"points, away", 25, true, 1, 2.0f},
        {"made shots again, team", 40, true, 0, 2.0f},
        {"no player's ratio with nothing taken", 8, false, 2, 0.0f},
    };
    for (const Case& c : cases) {
        const float value = c.team ? HistorySpanStat_Team(c.side_or_player == 0 ? &home_ : &away_, c.stat, kWholeGame)
                                   : HistorySpanStat_Player(H(c.side_or_player), c.stat, kWholeGame);
        EXPECT_FLOAT_EQ(value, c.expected) << c.name;
    }
}

TEST_F(HistorySpanStats, WindowsCountPossessionsOrSeconds) {
    History_SetTime(10.0f);
    Possession(0);
    Shot(kHome0, true, 2);  // possession 1 of home: made
    Possession(1);
    Shot(kAway0, true, 3);
    History_SetTime(100.0f);
    Possession(0);
    Shot(kHome0, false, 2);  // possession 2: a miss
    Possession(0);           // possession 3: no shot
    Foul(kHome0, 1);
    History_SetTime(105.0f);
    const PLAYERDATA* h0 = H(0);
    struct Case {
        int32_t window;
        int32_t stat;
        float expected;
    };
    const Case cases[] = {
        {0, 3, 0.0f},   // the last 0 possessions span nothing
        {1, 3, 0.0f},   // the last possession: no shot
        {2, 3, 1.0f},   // the last two: the miss
        {3, 3, 2.0f},   // the last three: both
        {7, 3, 2.0f},   // all but the last one: the make and the miss
        {7, 4, 1.0f},
        {8, 4, 1.0f},   // all but the last two: the make
        {9, 3, 0.0f},   // all but the last three: nothing
        {12, 41, 1.0f},  // the last 10 seconds: the foul
        {12, 3, 1.0f},
        {19, 4, 1.0f},  // before the last 10 seconds: the make
        {19, 41, 0.0f},
        {26, 3, 0.0f},  // the last 0 possessions with a basket
        {27, 3, 1.0f},  // the last possession with a basket: the first
        {34, 3, 1.0f},  // the last possession with a shot: the miss
        {35, 3, 2.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(HistorySpanStat_Player(h0, c.stat, c.window), c.expected)
            << "window " << c.window << " stat " << c.stat;
    EXPECT_FLOAT_EQ(HistorySpanStat_Team(&away_, 25, 1), 3.0f) << "the away side's own possessions";
}

TEST_F(HistorySpanStats, UnderOnesAndTwosTwoPointAttemptsTakeInTripFreeThrows) {
    SetValues(1, 1, 2);
    Possession(0);
    Shot(kHome0, true, 1);
    Trip(kHome0, {true, true, false});
    EXPECT_FLOAT_EQ(HistorySpanStat_Player(H(0), 3, kWholeGame), 4.0f) << "the shot and three free throws";
    EXPECT_FLOAT_EQ(HistorySpanStat_Player(H(0), 4, kWholeGame), 3.0f);
    EXPECT_FLOAT_EQ(HistorySpanStat_Player(H(0), 6, kWholeGame), 0.0f) << "threes are worth 2, not the free throw";
    SetValues(1, 2, 3);
    EXPECT_FLOAT_EQ(HistorySpanStat_Player(H(0), 3, kWholeGame), 0.0f) << "a 1-point shot is no two";
    EXPECT_FLOAT_EQ(HistorySpanStat_Player(H(0), 0, kWholeGame), 4.0f);
}

TEST_F(HistorySpanStats, AFreeThrowOutsideTheSpanIsNotCounted) {
    History_SetTime(10.0f);
    Possession(0);
    HISTORY_SHOT_ATTEMPT_DATA attempt{};
    attempt.shooter = kHome0;
    attempt.kind = HISTORY_SHOT_ATTEMPT_FREE_THROWS;
    Record(HISTORY_EVENT_SHOT_ATTEMPT, attempt);
    Record(HISTORY_EVENT_FT1, HISTORY_FREE_THROW_DATA{kHome0, 1, 0});
    History_SetTime(20.0f);
    Record(HISTORY_EVENT_FT2, HISTORY_FREE_THROW_DATA{kHome0, 1, 0});
    History_SetTime(25.0f);
    EXPECT_FLOAT_EQ(HistorySpanStat_Player(H(0), 1, 19), 1.0f) << "before the last 10 s: the first only";
}

TEST_F(HistorySpanStats, PaintPointsAreTwoPerMadePaintTwoWhateverTheShotValue) {
    CourtGeometry_Set(CourtGeometry_Get(), COURT_KIND_STANDARD);
    const COURT_GEOMETRY& court = *CourtGeometry_Get();
    ASSERT_GT(court.LaneHalfWidth, 0.0f);
    const float lane_z = (court.FreeThrowLineZ + court.HalfLength) * 0.5f;
    SetValues(1, 1, 2);
    Possession(0);
    Shot(kHome0, true, 2, 0, 0, 0.0f, lane_z);
    Shot(kHome0, true, 2, 0, 0, 0.0f, -lane_z);  // the other end
    Shot(kHome0, true, 2, 0, 0, court.LaneHalfWidth + 50.0f, lane_z);  // beside the lane
    Shot(kHome0, false, 2, 0, 0, 0.0f, lane_z);
    Shot(kHome0, true, 3, 0, 0, 0.0f, lane_z);
    EXPECT_FLOAT_EQ(HistorySpanStat_Player(H(0), 26, kWholeGame), 4.0f);
}

TEST_F(HistorySpanStats, PlayAndPossessionContextsOfShots) {
    Possession(0);
    Play(kHome1, kHome0, 1.5f, 1, 0, 13);
    RecordBare(HISTORY_EVENT_FAST_BREAK);
    Shot(kHome0, true, 2);
    Record(HISTORY_EVENT_OFFENSE_REBOUND, std::array<uint32_t, 6>{kHome1});
    Possession(0);
    Play(kHome1, kHome0, 0.0f, 1, 0, 12);
    Shot(kHome0, false, 3);
    Possession(1);
    Shot(kAway0, true, 2);
    Shot(kAway0, true, 2);
    struct Case {
        const char* name;
        int32_t stat;
        int player;
        float expected;
    };
    const Case cases[] = {
        {"plays with a value that led to a shot", 15, 1, 1.0f},
        {"... whose shot went in", 16, 1, 1.0f},
        {"shots set up (1, 0, >= 13)", 18, 1, 1.0f},
        {"... made", 19, 1, 1.0f},
        {"points in plays with an offensive rebound", 27, 0, 2.0f},
        {"points in plays with an assist", 28, 0, 0.0f},
        {"points after a fast break in the possession", 39, 0, 2.0f},
        {"share of the team's points", 37, 0, 1.0f},
        {"points after plays as second player over the opponents' points", 38, 0, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(HistorySpanStat_Player(H(c.player), c.stat, kWholeGame), c.expected) << c.name;
    EXPECT_FLOAT_EQ(HistorySpanStat_Team(&home_, 37, kWholeGame), 0.0f) << "teams have no share";
}

TEST_F(HistorySpanStats, EventsOfOnePlayerByTypeAndFoulsBySubKind) {
    Possession(0);
    Rebound(kHome0, true);
    Rebound(kHome0, false);
    Rebound(kHome0, false);
    Record(HISTORY_EVENT_TURNOVER, std::array<uint32_t, 2>{kHome0});
    Record(HISTORY_EVENT_BLOCK, std::array<uint32_t, 8>{kHome0});
    Record(HISTORY_EVENT_STEAL, std::array<uint32_t, 6>{kHome0});
    Record(HISTORY_EVENT_TEAM_VALUE, HISTORY_TEAM_VALUE_DATA{0, 3.0f});
    Record(HISTORY_EVENT_TEAM_VALUE, HISTORY_TEAM_VALUE_DATA{0, 5.0f});
    Record(HISTORY_EVENT_TEAM_VALUE, HISTORY_TEAM_VALUE_DATA{1, 100.0f});
    for (int32_t sub_kind : {0, 3, 17, 28, 24, 24, 16}) Foul(kHome0, sub_kind);
    Foul(kAway0, 0);
    struct Case {
        int32_t stat;
        float expected;
    };
    const Case cases[] = {{29, 3}, {30, 1}, {31, 2}, {32, 1}, {33, 1}, {34, 1}, {35, 8}, {36, 4},
                          {41, 7}, {42, 1}, {45, 1}, {57, 0}, {58, 1}, {64, 1}, {66, 2}, {67, 0}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(HistorySpanStat_Player(H(0), c.stat, kWholeGame), c.expected) << "stat " << c.stat;
    EXPECT_FLOAT_EQ(HistorySpanStat_Player(H(1), 35, kWholeGame), 8.0f) << "a player stands for his team";
    EXPECT_FLOAT_EQ(HistorySpanStat_Team(&home_, 42, kWholeGame), 1.0f);
    EXPECT_FLOAT_EQ(HistorySpanStat_Team(&away_, 41, kWholeGame), 1.0f);
}

TEST_F(HistorySpanStats, TheScoringRunWindowSpansTheCurrentRun) {
    History_SetTime(50.0f);
    Possession(0);
    Shot(kHome0, true, 2);  // before the run
    EXPECT_FLOAT_EQ(HistorySpanStat_Team(&home_, 25, STAT_WINDOW_SCORING_RUN), 0.0f) << "no run of 8";
    History_SetTime(60.0f);
    Shot(kHome0, true, 3);
    History_SetTime(70.0f);
    Shot(kHome1, true, 3);
    Shot(kHome0, true, 2);
    ScoringRun_AddPoints(0, 8);
    ScoringRun_GetSide(0)->seconds[0] = 10.0f;
    EXPECT_FLOAT_EQ(HistorySpanStat_Team(&home_, 25, STAT_WINDOW_SCORING_RUN), 8.0f)
        << "the team's span takes in the basket that started the run";
    EXPECT_FLOAT_EQ(HistorySpanStat_Player(H(0), 25, STAT_WINDOW_SCORING_RUN), 2.0f)
        << "a player's span starts just after it";
    EXPECT_FLOAT_EQ(HistorySpanStat_Team(&away_, 25, STAT_WINDOW_SCORING_RUN), 0.0f);
}

}  // namespace
