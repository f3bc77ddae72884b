#include "qbl/roster/rostergenschedule.h"

#include <array>
#include <cstddef>
#include <vector>

#include "common/season/seasonschedule.h"

namespace {

constexpr int kScheduleRoundGames = ROSTERGEN_SCHEDULE_TEAMS / 2;
constexpr int kScheduleRounds = ROSTERGEN_SCHEDULE_GAMES_PER_TEAM;
constexpr int kScheduleSingleRounds = ROSTERGEN_SCHEDULE_TEAMS - 1;  // one meeting of every pair
constexpr int kScheduleExtraRounds = (kScheduleRounds - 2 * kScheduleSingleRounds) / 2;
// Games of the first evening of a round; the rest play the next evening.
constexpr int kScheduleFirstEvening = 8;
// Tip-off times (hour, minute) of an evening's games in order.
constexpr int kScheduleTipOffs[kScheduleFirstEvening][2] = {{19, 0},  {19, 0},  {19, 30}, {19, 30},
                                                            {20, 0},  {20, 0},  {20, 30}, {22, 30}};
// Rounds are played in this stride through the list of rounds, so that the
// return meetings and the extra rounds spread over the whole season.
constexpr int kScheduleRoundStride = 31;

struct SCHEDULE_PAIRING {
    int16_t home;
    int16_t away;
};
using SCHEDULE_ROUND = std::array<SCHEDULE_PAIRING, kScheduleRoundGames>;

// Round r of a single round robin by the circle method: team 29 stays put,
// the others turn around it.
SCHEDULE_ROUND CircleRound(int r) {
    constexpr int kTurning = kScheduleSingleRounds;
    SCHEDULE_ROUND round;
    round[0] = r % 2 == 0 ? SCHEDULE_PAIRING{kTurning, static_cast<int16_t>(r)}
                          : SCHEDULE_PAIRING{static_cast<int16_t>(r), kTurning};
    for (int i = 1; i < kScheduleRoundGames; ++i) {
        const auto a = static_cast<int16_t>((r + i) % kTurning);
        const auto b = static_cast<int16_t>((r - i + kTurning) % kTurning);
        round[i] = i % 2 == 0 ? SCHEDULE_PAIRING{a, b} : SCHEDULE_PAIRING{b, a};
    }
    return round;
}

SCHEDULE_ROUND Reversed(SCHEDULE_ROUND round) {
    for (SCHEDULE_PAIRING& game : round) game = {game.away, game.home};
    return round;
}

// The season's rounds: a round robin, twelve extra rounds, then both again
// with home and away exchanged, so that every team is at home 29 + 12 times.
std::vector<SCHEDULE_ROUND> SeasonRounds() {
    std::vector<SCHEDULE_ROUND> rounds;
    for (int r = 0; r < kScheduleSingleRounds; ++r) rounds.push_back(CircleRound(r));
    for (int e = 0; e < kScheduleExtraRounds; ++e) rounds.push_back(CircleRound(2 * e + 1));
    for (int r = 0; r < kScheduleSingleRounds + kScheduleExtraRounds; ++r) rounds.push_back(Reversed(rounds[r]));
    return rounds;
}

// The season's evenings: 28 October 2014 to 15 April 2015 without Christmas
// Eve and a five-day break in mid-February.
std::vector<GAMEDATE> SeasonEvenings() {
    std::vector<GAMEDATE> days;
    for (GAMEDATE day = Date_Make(2014, 9, 28, 0, 0); day <= Date_Make(2015, 3, 15, 0, 0); day = Date_NextDay(day)) {
        const int month = Date_GetMonth(day), date = Date_GetDay(day);
        if ((month == 11 && date == 24) || (month == 1 && date >= 13 && date <= 17)) continue;
        days.push_back(day);
    }
    return days;
}

}  // namespace

void RosterGen_WriteSeasonSchedule(ROSTER_SCHEDULE_GAME* games) {
    const std::vector<SCHEDULE_ROUND> rounds = SeasonRounds();
    const std::vector<GAMEDATE> evenings = SeasonEvenings();
    int n = 0;
    for (int p = 0; p < kScheduleRounds; ++p) {
        const SCHEDULE_ROUND& round = rounds[static_cast<size_t>(p * kScheduleRoundStride % kScheduleRounds)];
        for (int g = 0; g < kScheduleRoundGames; ++g) {
            const int evening = g < kScheduleFirstEvening ? 0 : 1;
            const int slot = evening == 0 ? g : g - kScheduleFirstEvening;
            GAMEDATE date = evenings[static_cast<size_t>(2 * p + evening)];
            Date_SetTime(&date, kScheduleTipOffs[slot][0], kScheduleTipOffs[slot][1]);
            // Games sharing a minute are numbered 1, 2, ... in their low bits.
            const bool shares_minute = slot > 0 && kScheduleTipOffs[slot][0] == kScheduleTipOffs[slot - 1][0] &&
                                       kScheduleTipOffs[slot][1] == kScheduleTipOffs[slot - 1][1];
            Date_SetLowBits(&date, shares_minute ? 2 : 1);
            games[n++] = {date, round[static_cast<size_t>(g)].home, round[static_cast<size_t>(g)].away, 0};
        }
    }
}
