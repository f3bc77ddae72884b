#include "qbl/game/gamerunner_boxscore.h"

#include <cmath>
#include <cstdio>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/stats_module.h"
#include "basketball/gameflow/gamestatblock.h"
#include "qbl/roster/playerfields.h"

namespace {

GAMERUNNER_BOX_SCORE g_last_box_score{};

// A frame's worth of slack per player for the seconds each one played.
constexpr double kBoxScoreSecondsSlack = 1.0 / 60.0;

std::string BoxScoreName(const AI_ACTOR* actor, int32_t index) {
    const AI_PLAYER* player = actor ? const_cast<AI_ACTOR*>(actor)->AsQblActor()->AsPlayer() : nullptr;
    const kzwchar* wide = player && player->roster_record ? Player_GetLastName(player->roster_record) : nullptr;
    std::string name;
    for (; wide && *wide && name.size() < 16; ++wide) name += *wide < 128 ? static_cast<char>(*wide) : '?';
    return name.empty() ? "player " + std::to_string(index + 1) : name;
}

void BoxScoreFill(GAMERUNNER_BOX_LINE* line, const GAME_STAT_BLOCK& block) {
    const PERIOD_SCORING_RECORD& scoring = block.scoring[0];
    const PERIOD_PLAY_RECORD& play = block.play[0];
    line->points = scoring.points;
    line->twos_made = scoring.twos_made;
    line->twos_attempted = scoring.twos_attempted;
    line->threes_made = scoring.threes_made;
    line->threes_attempted = scoring.threes_attempted;
    line->free_throws_made = scoring.free_throws_made;
    line->free_throws_attempted = scoring.free_throws_attempted;
    line->rebounds = block.rebounds[0].offensive + block.rebounds[0].defensive;
    line->assists = play.assists;
    line->steals = play.steals;
    line->blocks = play.blocks;
    line->turnovers = play.turnovers;
    line->fouls = play.personal_fouls;
}

std::string BoxScoreFormat(const GAMERUNNER_BOX_LINE& line) {
    char text[192];
    const int minutes = static_cast<int>(line.seconds / 60.0);
    const int seconds = static_cast<int>(line.seconds) % 60;
    std::snprintf(text, sizeof text, "%-16s %3d:%02d %3d %3d-%-3d %3d-%-3d %3d-%-3d %3d %3d %3d %3d %3d %3d",
                  line.name.c_str(), minutes, seconds, line.points, line.twos_made + line.threes_made,
                  line.twos_attempted + line.threes_attempted, line.threes_made, line.threes_attempted,
                  line.free_throws_made, line.free_throws_attempted, line.rebounds, line.assists, line.steals,
                  line.blocks, line.turnovers, line.fouls);
    return text;
}

}  // namespace

void GameRunner_TakeBoxScore(GAMERUNNER_BOX_SCORE* box, double game_seconds) {
    *box = GAMERUNNER_BOX_SCORE{};
    box->game_seconds = game_seconds;
    for (int32_t side = 0; side < 2; ++side) {
        GAMERUNNER_BOX_LINE& team = box->teams[side];
        team.side = side;
        team.name = side == 0 ? "home" : "away";
        if (const GAME_TEAM_STAT_BLOCK* block = GameStats_GetTeamBlock(side)) {
            BoxScoreFill(&team, *block);
            box->final_score[side] = block->scoring[0].points + block->score_adjustment;
        }
        for (int32_t index = 0; index < GameStats_GetSidePlayerCount(side); ++index) {
            const AI_ACTOR* actor = GameStats_GetSidePlayer(side, index);
            const GAME_PLAYER_STAT_BLOCK* block = GameStats_GetPeriodStats(actor);
            if (!block) continue;
            GAMERUNNER_BOX_LINE line{};
            line.side = side;
            line.name = BoxScoreName(actor, index);
            // The statistics module's minutes clock runs while the player is
            // on the court and the period clock runs.
            const STATS_PLAYER_BLOCK* minutes = Stats_GetBoxScoreBlock(const_cast<AI_ACTOR*>(actor)->AsQblActor());
            line.seconds = minutes ? minutes->seconds_played : block->total_seconds_played;
            BoxScoreFill(&line, *block);
            team.seconds += line.seconds;
            box->players.push_back(line);
        }
    }
    g_last_box_score = *box;
}

const GAMERUNNER_BOX_SCORE* GameRunner_GetLastBoxScore() { return &g_last_box_score; }
void GameRunner_ClearBoxScore() { g_last_box_score = GAMERUNNER_BOX_SCORE{}; }

void GameRunner_WriteBoxScore(const GAMERUNNER_BOX_SCORE& box, void (*write_line)(const char* text)) {
    if (!write_line) return;
    const std::string header = "qbl: box " + std::string("                    MIN PTS   FGM-A   3PM-A   FTM-A REB AST STL BLK TOV  PF");
    for (int32_t side = 0; side < 2; ++side) {
        write_line(header.c_str());
        for (const GAMERUNNER_BOX_LINE& line : box.players)
            if (line.side == side) write_line(("qbl: box " + BoxScoreFormat(line)).c_str());
        write_line(("qbl: box " + BoxScoreFormat(box.teams[side])).c_str());
    }
}

std::string GameRunner_CheckBoxScore(const GAMERUNNER_BOX_SCORE& box) {
    std::string problems;
    for (int32_t side = 0; side < 2; ++side) {
        const GAMERUNNER_BOX_LINE& team = box.teams[side];
        const std::string who = side == 0 ? "home" : "away";
        const int32_t by_shots = 2 * team.twos_made + 3 * team.threes_made + team.free_throws_made;
        int32_t by_players = 0;
        int32_t players = 0;
        for (const GAMERUNNER_BOX_LINE& line : box.players) {
            if (line.side != side) continue;
            by_players += line.points;
            ++players;
        }
        if (team.points != by_shots) problems += who + ": points " + std::to_string(team.points) + " by shots " + std::to_string(by_shots) + "; ";
        if (team.points != by_players)
            problems += who + ": points " + std::to_string(team.points) + " by players " + std::to_string(by_players) + "; ";
        if (team.points != box.final_score[side])
            problems += who + ": points " + std::to_string(team.points) + " final " + std::to_string(box.final_score[side]) + "; ";
        const double expected = 5.0 * box.game_seconds;
        if (std::fabs(team.seconds - expected) > kBoxScoreSecondsSlack * players)
            problems += who + ": seconds " + std::to_string(team.seconds) + " of " + std::to_string(expected) + "; ";
    }
    return problems;
}
