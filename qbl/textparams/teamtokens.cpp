// The team token formatter: names, city, records, history counts and money of
// a team, by the words of a placeholder.
#include <cstdint>

#include "common/conversation/gamestate.h"
#include "common/stat/statquery.h"
#include "common/textparameters/gametextappend.h"
#include "common/textparameters/gametextwriters.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/text/kzlocalize.h"
#include "qbl/roster/rosterrecords.h"
#include "qbl/roster/team.h"
#include "qbl/roster/teamrecord.h"
#include "qbl/textparams/textparamtexts.h"
#include "qbl/textparams/tokenformatters.h"

namespace {
constexpr int kTeamKindNameFirst = 24;
constexpr int kTeamClinchLow = 6;

bool TeamHasNoCityInLongForm(const TEAMDATA* team) {
    const uint16_t id = Team_GetTeamId(team);
    return id >= 600 && id <= 603;
}

int TeamClinchState(const TEAMDATA* team) { return static_cast<int>((team->KindWord >> kTeamClinchLow) & 7u); }

void TeamWriteClinchMark(KZSTRINGBUFFER* buffer, const TEAMDATA* team) {
    switch (TeamClinchState(team)) {
    case 1: return TextParams_AppendText(buffer, TEXTPARAM_TEXT::ClinchMark1);
    case 2: return TextParams_AppendText(buffer, TEXTPARAM_TEXT::ClinchMark2);
    case 3:
    case 4: return TextParams_AppendText(buffer, TEXTPARAM_TEXT::ClinchMark3);
    default: return;
    }
}

const kzwchar* TeamNameText(const TEAMDATA* team) { return team->TeamName; }
const kzwchar* TeamCityText(const TEAMDATA* team) {
    static const kzwchar kNoCity[] = u"";
    return TeamHasNoCityInLongForm(team) ? kNoCity : team->CityName;
}

// The city and the name in one text; kind-24 teams put the name first.
void TeamWriteCityAndName(KZSTRINGBUFFER* buffer, const TEAMDATA* team, const kzwchar** cursor) {
    const kzwchar* name = TeamNameText(team);
    const kzwchar* city = TeamCityText(team);
    if (!name || !city) return;
    if (Team_GetKind(team) == kTeamKindNameFirst)
        GameText_AppendText(buffer, TEXTPARAM_TEXT::CityAndName, name, city);
    else
        GameText_AppendText(buffer, TEXTPARAM_TEXT::CityAndName, city, name);
    TextParams_CheckPossessive(buffer, name, cursor);
}

void TeamWriteFullName(KZSTRINGBUFFER* buffer, const TEAMDATA* team, const kzwchar** cursor) {
    TextParams_AppendIdOrString(buffer, 0, TeamNameText(team));
    TextParams_CheckPossessive(buffer, TeamNameText(team), cursor);
}

void TeamWritePart(KZSTRINGBUFFER* buffer, const kzwchar* text, const kzwchar** cursor) {
    TextParams_AppendIdOrString(buffer, 0, text);
    TextParams_CheckPossessive(buffer, text, cursor);
}

void TeamWriteName(KZSTRINGBUFFER* buffer, const TEAMDATA* team, const kzwchar** cursor) {
    string_crc word = TextParams_NextWord(cursor);
    if (word == KZStringCrcConst("CLINCHED")) {
        TeamWriteClinchMark(buffer, team);
        word = TextParams_NextWord(cursor);
    }
    // FIRST and LAST name one part alone: the city first, except for kind-24 teams.
    const bool name_first = Team_GetKind(team) == kTeamKindNameFirst;
    switch (word) {
    case 0:
    case KZStringCrcConst("LONG"): return TeamWriteFullName(buffer, team, cursor);
    case KZStringCrcConst("FIRST"): return TeamWritePart(buffer, name_first ? team->TeamName : team->CityName, cursor);
    case KZStringCrcConst("LAST"): return TeamWritePart(buffer, name_first ? team->CityName : team->TeamName, cursor);
    case KZStringCrcConst("SHORT"): return TeamWritePart(buffer, team->Abbreviation, cursor);
    case KZStringCrcConst("CITY_LONG"): return TeamWriteCityAndName(buffer, team, cursor);
    default: return;
    }
}

void TeamWriteCity(KZSTRINGBUFFER* buffer, const TEAMDATA* team, const kzwchar** cursor) {
    switch (TextParams_NextWord(cursor)) {
    case 0:
    case KZStringCrcConst("LONG"):
    case KZStringCrcConst("NAME"): return TeamWritePart(buffer, team->CityName, cursor);
    case KZStringCrcConst("SHORT"): return TeamWritePart(buffer, team->Abbreviation, cursor);
    default: return;
    }
}

int32_t TeamSeasonWins(const TEAMDATA* team) {
    return static_cast<int32_t>(Stat_GetTeamStat(team, STAT_TEAM_WINS, STAT_SCOPE_SEASON, 0));
}
int32_t TeamSeasonLosses(const TEAMDATA* team) {
    return static_cast<int32_t>(Stat_GetTeamStat(team, STAT_TEAM_LOSSES, STAT_SCOPE_SEASON, 0));
}

// Exhibition-like kinds keep no season record of their own.
bool TeamKeepsNoRecord(const TEAMDATA* team) {
    const int kind = Team_GetKind(team);
    return kind == 5 || kind == 6;
}

void TeamWriteWinsLosses(KZSTRINGBUFFER* buffer, uint32_t text, int32_t wins, int32_t losses) {
    GameText_AppendText(buffer, text, wins, losses);
}

// The season record; a following second-form word picks the other wording.
void TeamWriteSeasonRecord(KZSTRINGBUFFER* buffer, const TEAMDATA* team, const kzwchar** cursor) {
    const bool second_form = TextParams_NextWord(cursor) == 0xC4E70700u;
    TeamWriteWinsLosses(buffer, second_form ? TEXTPARAM_TEXT::RecordSecondForm : TEXTPARAM_TEXT::Record,
                        TeamSeasonWins(team), TeamSeasonLosses(team));
}

void TeamWriteLastTen(KZSTRINGBUFFER* buffer, const TEAMDATA* team, const kzwchar** cursor) {
    int window = TEAM_WINDOW_ALL;
    switch (TextParams_NextWord(cursor)) {
    case KZStringCrcConst("HOME"): window = TEAM_WINDOW_HOME; break;
    case KZStringCrcConst("ROAD"): window = TEAM_WINDOW_AWAY; break;
    default: break;
    }
    TeamWriteWinsLosses(buffer, TEXTPARAM_TEXT::Record, Team_GetLastTenWins(team, window),
                        Team_GetLastTenLosses(team, window));
}

// Positive streaks are wins, negative ones losses.
int32_t TeamStreakOfKind(const TEAMDATA* team, string_crc kind) {
    switch (kind) {
    case KZStringCrcConst("HOME"): return team->HomeStreak;
    case KZStringCrcConst("ROAD"): return team->AwayStreak;
    case KZStringCrcConst("WIN"): return Team_GetWinStreak(team);
    case KZStringCrcConst("LOSS"): return -Team_GetLosingStreak(team);
    default: return Team_GetStreak(team);
    }
}

void TeamWriteRecordStreak(KZSTRINGBUFFER* buffer, const TEAMDATA* team, const kzwchar** cursor) {
    string_crc word = TextParams_NextWord(cursor);
    const int32_t streak = TeamStreakOfKind(team, word);
    // The kind word is optional: a first word that names no kind is the form word.
    if (word == KZStringCrcConst("HOME") || word == KZStringCrcConst("ROAD") || word == KZStringCrcConst("WIN") ||
        word == KZStringCrcConst("LOSS") || word == KZStringCrcConst("SEASON"))
        word = TextParams_NextWord(cursor);
    if (word == KZStringCrcConst("SEASON")) word = TextParams_NextWord(cursor);
    if (word == KZStringCrcConst("NUM_ONLY")) return GameText_AppendText(buffer, TEXTPARAM_TEXT::Single, streak);
    if (streak > 0) return GameText_AppendText(buffer, TEXTPARAM_TEXT::StreakWon, streak);
    if (streak < 0) return GameText_AppendText(buffer, TEXTPARAM_TEXT::StreakLost, -streak);
    GameText_AppendText(buffer, TEXTPARAM_TEXT::NoStreak, streak);
}

void TeamWriteRecord(KZSTRINGBUFFER* buffer, const TEAMDATA* team, const kzwchar** cursor) {
    const string_crc word = TextParams_NextWord(cursor);
    switch (word) {
    case KZStringCrcConst("HOME"): {
        const int32_t wins = team->HomeWins, losses = team->HomeLosses;
        return GameText_AppendText(buffer, TEXTPARAM_TEXT::Record, wins, losses);
    }
    case KZStringCrcConst("LAST10"): return TeamWriteLastTen(buffer, team, cursor);
    case KZStringCrcConst("STREAK"): return TeamWriteRecordStreak(buffer, team, cursor);
    case 0:
        if (TeamKeepsNoRecord(team)) return;
        return TeamWriteWinsLosses(buffer, TEXTPARAM_TEXT::Record, TeamSeasonWins(team), TeamSeasonLosses(team));
    case KZStringCrcConst("OVERALL"):
        if (TeamKeepsNoRecord(team)) return;
        return TeamWriteSeasonRecord(buffer, team, cursor);
    default:
        // The situational records come with the season records' team statistics.
        return;
    }
}

void TeamWriteCurrentStreak(KZSTRINGBUFFER* buffer, const TEAMDATA* team) {
    if (const int32_t won = Team_GetWinStreak(team); won > 0)
        return GameText_AppendText(buffer, TEXTPARAM_TEXT::WinningStreak, won);
    if (const int32_t lost = Team_GetLosingStreak(team); lost > 0)
        return GameText_AppendText(buffer, TEXTPARAM_TEXT::LosingStreak, lost);
    TextParams_AppendText(buffer, TEXTPARAM_TEXT::Dash);
}

void TeamWriteRank(KZSTRINGBUFFER* buffer, int32_t rank, bool tied, const kzwchar** cursor) {
    const bool ordinal = TextParams_NextWord(cursor) == KZStringCrcConst("ORDINAL");
    const uint32_t text = ordinal ? (tied ? TEXTPARAM_TEXT::RankTiedOrdinal : TEXTPARAM_TEXT::RankSoleOrdinal)
                                  : (tied ? TEXTPARAM_TEXT::RankTied : TEXTPARAM_TEXT::RankSole);
    const KZFORMAT_ARGUMENT place{&rank, GameText_WriteOrdinal, 4, KZFORMAT_VALUE_SIGNED};
    GameText_AppendText(buffer, text, place);
}

void TeamWriteDivisionRank(KZSTRINGBUFFER* buffer, const TEAMDATA* team, const kzwchar** cursor) {
    int rank = 0, tied = 0;
    Team_GetDivisionRank(team, &rank, &tied, 0);
    TeamWriteRank(buffer, rank, tied != 0, cursor);
}

void TeamWriteOtherTeam(KZSTRINGBUFFER* buffer, const TEAMDATA* team, const kzwchar** cursor) {
    const TEAMDATA* home = Game_GetHomeTeam();
    const TEAMDATA* away = Game_GetAwayTeam();
    if (!home || !away) return;
    const TEAMDATA* other = Team_GetTeamId(team) == Team_GetTeamId(home) ? away : home;
    ParameterHandler_FormatTeamToken(buffer, other, cursor);
}
}  // namespace

void ParameterHandler_FormatTeamToken(KZSTRINGBUFFER* buffer, const void* record, const kzwchar** cursor) {
    TextParams_NoteFormattedRecord(record);
    const auto* team = static_cast<const TEAMDATA*>(record);
    if (!buffer || !team || !cursor || !*cursor) return;
    string_crc word = TextParams_NextWord(cursor);
    if (word == KZStringCrcConst("TEAM")) word = TextParams_NextWord(cursor);
    switch (word) {
    case KZStringCrcConst("NAME"): return TeamWriteName(buffer, team, cursor);
    case KZStringCrcConst("CITY"): return TeamWriteCity(buffer, team, cursor);
    case KZStringCrcConst("IS_CREATED"):
        if (Team_GetKind(team) == TEAM_KIND_CUSTOM) ParameterHandler_FormatTeamToken(buffer, team, cursor);
        return;
    case KZStringCrcConst("OTHER_TEAM"): return TeamWriteOtherTeam(buffer, team, cursor);
    case KZStringCrcConst("COACH"):
        if (team->Staff[0]) ParameterHandler_FormatCoachToken(buffer, team->Staff[0], cursor);
        return;
    case KZStringCrcConst("RECORD"): return TeamWriteRecord(buffer, team, cursor);
    case KZStringCrcConst("WINS"): return TextParams_AppendNumber(buffer, TeamSeasonWins(team));
    case KZStringCrcConst("LOSSES"): return TextParams_AppendNumber(buffer, TeamSeasonLosses(team));
    case KZStringCrcConst("AWAY_WINS"): return TextParams_AppendNumber(buffer, TeamSeasonWins(team) - team->HomeWins);
    case KZStringCrcConst("AWAY_LOSSES"):
        return TextParams_AppendNumber(buffer, TeamSeasonLosses(team) - team->HomeLosses);
    case KZStringCrcConst("STREAK"): return TeamWriteCurrentStreak(buffer, team);
    case KZStringCrcConst("CONFERENCE_RANK"): return TeamWriteRank(buffer, Team_GetConferenceRank(team), false, cursor);
    case KZStringCrcConst("DIVISION_RANK"): return TeamWriteDivisionRank(buffer, team, cursor);
    case KZStringCrcConst("HOME_WINS"): return TextParams_AppendNumber(buffer, team->HomeWins);
    case KZStringCrcConst("HOME_LOSSES"): return TextParams_AppendNumber(buffer, team->HomeLosses);
    case KZStringCrcConst("PLAYOFF_APPEARANCES"): return TextParams_AppendNumber(buffer, team->PlayoffAppearances);
    case KZStringCrcConst("QBL_CHAMPIONSHIPS"): return TextParams_AppendNumber(buffer, team->Championships);
    case KZStringCrcConst("NUMBEROF"):
        if (TextParams_NextWord(cursor) == KZStringCrcConst("PLAYERS")) TextParams_AppendNumber(buffer, team->RosterCount);
        return;
    case KZStringCrcConst("TEAM_SALARY"): return TextParams_AppendMoney(buffer, TEXTPARAM_TEXT::Money, team->Payroll);
    default: return;
    }
}
