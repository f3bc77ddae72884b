#include "common/textparameters/gametextformatters.h"

#include "common/kzui/kzuitextdescription.h"
#include "common/lockstep/lockstep.h"
#include "common/menus/dialog.h"
#include "common/season/seasongame.h"
#include "common/season/seasonschedule.h"
#include "common/textparameters/gametextappend.h"
#include "common/textparameters/gametextrecordwriters.h"
#include "common/textparameters/gametextwriters.h"
#include "common/textparameters/localizeparameterhandler.h"
#include "common/userdata/userprofile.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/text/kzgametext.h"
#include "kzlibrary/text/kzlocalize.h"
#include "kzlibrary/text/kzstringbuffer.h"
#include "qbl/gamemodes/careermode.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/playoffbracket.h"
#include "qbl/roster/gamedate.h"
#include "qbl/roster/player.h"
#include "qbl/roster/recordkinds.h"
#include "qbl/roster/rosterdb.h"

namespace {

string_crc NextWord(const kzwchar** cursor) { return KZText_ReadTokenCrc(cursor); }

// The entry's date with the year text (year_only) or the full date text.
void GameTextFmtAppendRecordEntryDate(KZSTRINGBUFFER* buffer, const RECORD_BOOK_ENTRY& entry, bool year_only);

}  // namespace

// ---------------------------------------------------------------------------
// Dates

namespace {

GAMETEXT_DATE GameTextFmtUnpackDate(GAMEDATE date) {
    return {Date_GetMinute(date), Date_GetHour(date), Date_GetDay(date), Date_GetMonth(date), Date_GetYear(date)};
}

// A date as a format argument whose words come from the text's token.
struct GAMETEXTFMT_DATE_ARGUMENT {
    GAMETEXT_DATE date;
    KZFORMAT_ARGUMENT entry{&date, GameText_WriteDate, sizeof(GAMETEXT_DATE), KZFORMAT_VALUE_UNSIGNED};
    KZFORMAT_ARGUMENT_PACK pack{0, 1, &entry};
    explicit GAMETEXTFMT_DATE_ARGUMENT(const GAMETEXT_DATE& value) : date(value) {}
    GAMETEXTFMT_DATE_ARGUMENT(const GAMETEXTFMT_DATE_ARGUMENT&) = delete;
};

void GameTextFmtAppendTextWithDate(KZSTRINGBUFFER* buffer, uint32_t text_id, const GAMETEXT_DATE& date) {
    GAMETEXTFMT_DATE_ARGUMENT argument(date);
    KZLocalize_AppendText(buffer, text_id, &argument.pack);
}

}  // namespace

void GameText_ProcessDateParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar** cursor) {
    if (!buffer || !value || !cursor) return;
    const GAMEDATE packed = *static_cast<const GAMEDATE*>(value);
    if (packed == 0) return;  // no date
    const GAMETEXT_DATE date = GameTextFmtUnpackDate(packed);
    GameText_WriteDate(buffer, &date, *cursor);
}

void GameText_WriteGameDate(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    GameText_ProcessDateParameter(buffer, value, &cursor);
}

namespace {

void GameTextFmtAppendRecordEntryDate(KZSTRINGBUFFER* buffer, const RECORD_BOOK_ENTRY& entry, bool year_only) {
    const int32_t day = static_cast<int32_t>(entry.packed & 0x1F);
    const int32_t month = static_cast<int32_t>((entry.packed >> 5) & 0xF) - 1;
    const int32_t year = static_cast<int32_t>((entry.packed >> 9) & 0xFFF);
    if (year == 0) return;
    const bool has_day = month > 0 || day != 0;
    const uint32_t text = year_only || !has_day ? GAMETEXT_TEXT::RecordDateYear : GAMETEXT_TEXT::RecordDate;
    GameTextFmtAppendTextWithDate(buffer, text, GAMETEXT_DATE{0, 0, day, month, year});
}

}  // namespace

// ---------------------------------------------------------------------------
// Record-book entries

void GameText_FormatRecordEntry(KZSTRINGBUFFER* buffer, const void* value, const kzwchar** cursor) {
    if (!buffer || !value || !cursor) return;
    const auto& entry = *static_cast<const RECORD_BOOK_ENTRY*>(value);
    switch (NextWord(cursor)) {
    case KZStringCrcConst("PLAYER_FIRST_NAME"):
        if (entry.first_name) buffer->AppendWideString(entry.first_name);
        break;
    case KZStringCrcConst("PLAYER_LAST_NAME"):
        if (entry.last_name) buffer->AppendWideString(entry.last_name[0] ? entry.last_name : u"---");
        break;
    case KZStringCrcConst("PLAYER_NAME"): {
        const bool first = entry.first_name && entry.first_name[0];
        const bool last = entry.last_name && entry.last_name[0];
        if (first) buffer->AppendWideString(entry.first_name);
        if (first && last) buffer->AppendWideChar(u' ');
        if (last) buffer->AppendWideString(entry.last_name);
        break;
    }
    case KZStringCrcConst("DATE"): GameTextFmtAppendRecordEntryDate(buffer, entry, false); break;
    case KZStringCrcConst("DATE_YEAR"): GameTextFmtAppendRecordEntryDate(buffer, entry, true); break;
    case KZStringCrcConst("STAT_NAME"):
        KZLocalize_AppendText(buffer, StatKind_GetNameText(static_cast<int32_t>((entry.packed >> 24) & 0x1F)), nullptr);
        break;
    case KZStringCrcConst("VALUE"):
        GameText_AppendText(buffer, StatKind_GetValueText(static_cast<int32_t>((entry.packed >> 24) & 0x1F)),
                            entry.value);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// Season games

namespace {

int32_t SideOf(const SEASON_GAME& game, const TEAMDATA* team) {
    if (!team) return -1;
    return team == SeasonGame_GetHomeTeam(&game) ? 0 : team == SeasonGame_GetAwayTeam(&game) ? 1 : -1;
}

// "HOME", "AWAY", "WINNER", "LOSER": the side (0 home, 1 away), -1 for none.
int32_t ReadSide(const SEASON_GAME& game, const kzwchar** cursor) {
    switch (NextWord(cursor)) {
    case KZStringCrcConst("HOME"): return 0;
    case KZStringCrcConst("AWAY"): return 1;
    case KZStringCrcConst("WINNER"): return SideOf(game, SeasonGame_GetWinningTeam(&game));
    case KZStringCrcConst("LOSER"): return SideOf(game, SeasonGame_GetLosingTeam(&game));
    default: return -1;
    }
}

TEAMDATA* TeamOfSide(const SEASON_GAME& game, int32_t side) { return SeasonGame_GetTeamBySide(&game, side); }

void WriteScore(KZSTRINGBUFFER* buffer, const SEASON_GAME& game, const kzwchar** cursor) {
    const string_crc period_word = NextWord(cursor);
    int32_t period = -1;
    switch (period_word) {
    case KZStringCrcConst("QUARTER_1"): period = 0; break;
    case KZStringCrcConst("QUARTER_2"): period = 1; break;
    case KZStringCrcConst("QUARTER_3"): period = 2; break;
    case KZStringCrcConst("QUARTER_4"): period = 3; break;
    case KZStringCrcConst("OVERTIME"): period = SeasonGame_HasOvertime(&game) ? 4 : -2; break;
    case KZStringCrcConst("TOTAL"): period = 5; break;
    default: return;
    }
    const int32_t side = ReadSide(game, cursor);
    if (side < 0 || period == -2) return;
    const int32_t score = period == 5 ? SeasonGame_GetFinalScore(&game, side) : SeasonGame_GetPeriodScore(&game, side, period);
    GameText_AppendText(buffer, GAMETEXT_TEXT::Score, score);
}

void WriteOpponent(KZSTRINGBUFFER* buffer, const SEASON_GAME& game, bool versus, const kzwchar** cursor) {
    const int32_t side = SideOf(game, GameMode_GetDisplayTeam());
    if (side < 0) {
        KZLocalize_AppendText(buffer, GAMETEXT_TEXT::NoOpponent, nullptr);
        return;
    }
    if (side == 0 && versus) KZLocalize_AppendText(buffer, GAMETEXT_TEXT::VersusAtHome, nullptr);
    if (side == 1) KZLocalize_AppendText(buffer, GAMETEXT_TEXT::VersusAway, nullptr);
    ParameterHandler_FormatTeamToken(buffer, TeamOfSide(game, 1 - side), cursor);
}

// The user's side in the game: the career player's team when a career
// runs, else the mode's user team, else the display team; -1 when neither
// plays.
int32_t GameTextFmtUserSideOf(const SEASON_GAME& game) {
    const PLAYERDATA* player = GameMode_IsCareerMode() ? CareerMode_GetPlayerData() : nullptr;
    if (player) {
        const int32_t career_side = SideOf(game, Player_GetTeamOnDate(player, SeasonGame_GetDate(&game)));
        if (career_side >= 0) return career_side;
    }
    const int32_t user_side = SideOf(game, GameMode_GetUserTeam());
    return user_side >= 0 ? user_side : SideOf(game, GameMode_GetDisplayTeam());
}

void GameTextFmtWriteCareerPlayerStat(KZSTRINGBUFFER* buffer, const SEASON_GAME& game, const kzwchar** cursor) {
    const PLAYERDATA* player = CareerMode_GetPlayerData();
    const kzwchar* before = *cursor;
    float value = 0.0f;
    const void* line = player ? SeasonGame_FindBoxScore(&game, player) : nullptr;
    switch (NextWord(cursor)) {
    case KZStringCrcConst("POINTS"): value = line ? StatRecord_GetValue(line, 60) : 0.0f; break;
    case KZStringCrcConst("REBOUNDS"): value = line ? StatRecord_GetValue(line, 114) : 0.0f; break;
    case KZStringCrcConst("ASSISTS"): value = line ? StatRecord_GetValue(line, 19) : 0.0f; break;
    case KZStringCrcConst("STEALS"): value = line ? StatRecord_GetValue(line, 16) : 0.0f; break;
    case KZStringCrcConst("BLOCKS"): value = line ? StatRecord_GetValue(line, 17) : 0.0f; break;
    case KZStringCrcConst("TURNOVERS"): value = line ? StatRecord_GetValue(line, 20) : 0.0f; break;
    case KZStringCrcConst("FGPERCENTAGE"): value = line ? StatRecord_GetValue(line, 115) * 100.0f : 0.0f; break;
    default:
        // Any other word belongs to the player formatter.
        *cursor = before;
        if (player) ParameterHandler_FormatPlayerToken(buffer, player, cursor);
        return;
    }
    if (!line) return;
    GameText_AppendText(buffer, GAMETEXT_TEXT::CareerStat, static_cast<int32_t>(value));
}

void GameTextFmtWriteResultForUser(KZSTRINGBUFFER* buffer, const SEASON_GAME& game) {
    const int32_t side = GameTextFmtUserSideOf(game);
    if (side < 0) {
        KZLocalize_AppendText(buffer, GAMETEXT_TEXT::NoOpponent, nullptr);
        return;
    }
    const int32_t own = SeasonGame_GetFinalScore(&game, side);
    const int32_t other = SeasonGame_GetFinalScore(&game, 1 - side);
    if (own == other) return;
    GameText_AppendText(buffer, own > other ? GAMETEXT_TEXT::GameWon : GAMETEXT_TEXT::GameLost, own, other);
}

}  // namespace

void GameText_FormatSeasonGame(KZSTRINGBUFFER* buffer, const void* value, const kzwchar** cursor) {
    if (!cursor) return;
    GameText_FormatSeasonGameWord(buffer, value, NextWord(cursor), cursor);
}

void GameText_FormatSeasonGameWord(KZSTRINGBUFFER* buffer, const void* value, string_crc word, const kzwchar** cursor) {
    if (!buffer || !value || !cursor) return;
    const auto& game = *static_cast<const SEASON_GAME*>(value);
    switch (word) {
    case KZStringCrcConst("VERSUS_OPPONENT"): WriteOpponent(buffer, game, true, cursor); break;
    case KZStringCrcConst("OPPONENT"): WriteOpponent(buffer, game, false, cursor); break;
    case KZStringCrcConst("SCORE"): WriteScore(buffer, game, cursor); break;
    case 0xD417E547u: GameTextFmtWriteResultForUser(buffer, game); break;
    case KZStringCrcConst("CAREER_PLAYER"): GameTextFmtWriteCareerPlayerStat(buffer, game, cursor); break;
    case KZStringCrcConst("SCHEDULEDATE"): {
        const GAMEDATE date = SeasonGame_GetDate(&game);
        GameText_ProcessDateParameter(buffer, &date, cursor);
        break;
    }
    case KZStringCrcConst("TEAM"): {
        const int32_t side = ReadSide(game, cursor);
        if (side >= 0) ParameterHandler_FormatTeamToken(buffer, TeamOfSide(game, side), cursor);
        break;
    }
    default: break;
    }
}

// ---------------------------------------------------------------------------
// Other records

void GameText_FormatDatedText(KZSTRINGBUFFER* buffer, const void* value, const kzwchar** cursor) {
    if (!buffer || !value || !cursor) return;
    const auto& item = *static_cast<const DATED_TEXT_ITEM*>(value);
    const string_crc word = NextWord(cursor);
    if (word == KZStringCrcConst("UPDATE")) KZLocalize_AppendText(buffer, item.text_id, nullptr);
    if (word == KZStringCrcConst("DATE")) GameTextFmtAppendTextWithDate(buffer, GAMETEXT_TEXT::DatedTextDate, GameTextFmtUnpackDate(item.date));
}

void GameText_FormatPlainNumber(KZSTRINGBUFFER* buffer, const void* value, const kzwchar** cursor) {
    if (!buffer || !value || !cursor || NextWord(cursor) != 0) return;
    const KZFORMAT_ARGUMENT entry{value, GameText_WriteAmount, 4, KZFORMAT_VALUE_SIGNED};
    KZFORMAT_ARGUMENT_PACK pack{0, 1, &entry};
    KZLocalize_AppendText(buffer, GAMETEXT_TEXT::PlainNumber, &pack);
}

int32_t Localize_FormatToBuffer(kzwchar* out, int32_t capacity, uint32_t text_id, KZFORMAT_ARGUMENT_PACK* pack) {
    if (!out || capacity <= 0) return 0;
    out[0] = 0;
    KZSTRINGBUFFER buffer(out, capacity, 0);
    KZLocalize_AppendText(&buffer, text_id, pack);
    return buffer.GetLength();
}

uint32_t GameText_GetGameWonText() { return GAMETEXT_TEXT::GameWon; }
uint32_t GameText_GetGameLostText() { return GAMETEXT_TEXT::GameLost; }

// ---------------------------------------------------------------------------
// Dialog parameter blocks

namespace {

constexpr uint32_t kValueTextWords[18] = {0x4E84C4BDu, 0x3983F42Bu, 0xA08AA591u, 0xD78D9507u, 0x49E900A4u, 0x3EEE3032u,
                                          0xA7E76188u, 0xD0E0511Eu, 0x73B797C5u, 0x04B0A753u, 0x9DB9F6E9u, 0xEABEC67Fu,
                                          0x74DA53DCu, 0x03DD634Au, 0x9AD432F0u, 0xEDD30266u, 0x7D6C1FF7u, 0x0A6B2F61u};
constexpr uint32_t kNumberWords[4] = {0x3518CADCu, 0x421FFA4Au, 0xDB16ABF0u, 0xAC119B66u};
constexpr uint32_t kAmountWords[3] = {0x08EB8BECu, 0x7FECBB7Au, 0xE6E5EAC0u};
constexpr uint32_t kOrdinalWords[2] = {0xE15A0FDEu, 0x965D3F48u};
constexpr uint32_t kGameTextFmtGameEntryWords[17] = {0x22CF64B4u, 0x55C85422u, 0xCCC10598u, 0xBBC6350Eu, 0x25A2A0ADu, 0x52A5903Bu,
                                          0xCBACC181u, 0xBCABF117u, 0x2C14EC86u, 0x5B13DC10u, 0x21EE5691u, 0x56E96607u,
                                          0xCFE037BDu, 0xB8E7072Bu, 0x26839288u, 0x5184A21Eu, 0xC88DF3A4u};
constexpr uint32_t kGameTextFmtMemberWords[2] = {0x6329A0A8u, 0x142E903Eu};
constexpr uint32_t kGameTextFmtDateWord = 0xAA0CF5B7u;

template <size_t N>
int32_t WordIndex(const uint32_t (&words)[N], string_crc word) {
    for (size_t i = 0; i < N; ++i)
        if (words[i] == word) return static_cast<int32_t>(i);
    return -1;
}

void AppendWithWriter(KZSTRINGBUFFER* buffer, uint32_t text_id, const int32_t* value,
                      void (*writer)(KZSTRINGBUFFER*, const void*, const kzwchar*)) {
    const KZFORMAT_ARGUMENT entry{value, writer, 4, KZFORMAT_VALUE_SIGNED};
    KZFORMAT_ARGUMENT_PACK pack{0, 1, &entry};
    KZLocalize_AppendText(buffer, text_id, &pack);
}

}  // namespace

void DialogParams_FormatToken(KZSTRINGBUFFER* buffer, const void* value, const kzwchar** cursor) {
    if (!cursor) return;
    DialogParams_FormatWord(buffer, value, NextWord(cursor), cursor);
}

void DialogParams_FormatWord(KZSTRINGBUFFER* buffer, const void* value, string_crc word, const kzwchar** cursor) {
    if (!buffer || !value || !cursor) return;
    const auto& block = *static_cast<const DIALOG_TEXT_PARAMETERS*>(value);
    if (int32_t i = WordIndex(kValueTextWords, word); i >= 0) {
        const uint32_t text_id = static_cast<uint32_t>(block.values[DIALOG_TEXT_PARAMETERS::FIRST_TEXT_ID + i]);
        if (text_id) KZLocalize_AppendText(buffer, text_id, nullptr);
    } else if (int32_t n = WordIndex(kNumberWords, word); n >= 0) {
        // The rest of the token is the number's format.
        KZString_ProcessInt32Parameter(buffer, &block.values[n], *cursor);
    } else if (int32_t a = WordIndex(kAmountWords, word); a >= 0) {
        AppendWithWriter(buffer, GAMETEXT_TEXT::DialogAmount, &block.values[a], GameText_WriteAmount);
    } else if (int32_t o = WordIndex(kOrdinalWords, word); o >= 0) {
        AppendWithWriter(buffer, GAMETEXT_TEXT::DialogOrdinal, &block.values[o], GameText_WriteOrdinal);
    } else if (int32_t g = WordIndex(kGameTextFmtGameEntryWords, word); g >= 0) {
        DialogParams_FormatGameEntry(buffer, &block, cursor, g);
    } else if (int32_t m = WordIndex(kGameTextFmtMemberWords, word); m >= 0) {
        if (!block.members[m]) return;
        const KZFORMAT_ARGUMENT entry{block.members[m], GameText_WriteOnlineMember, 8, KZFORMAT_VALUE_UNSIGNED};
        KZFORMAT_ARGUMENT_PACK pack{0, 1, &entry};
        KZLocalize_AppendText(buffer, GAMETEXT_TEXT::DialogMember, &pack);
    } else if (word == kGameTextFmtDateWord) {
        if (block.date) GameText_ProcessDateParameter(buffer, &block.date, cursor);
    }
}


// ---------------------------------------------------------------------------
// Schedule entries

void GameText_FormatScheduleEntry(KZSTRINGBUFFER* buffer, const void* value, const kzwchar** cursor) {
    if (!buffer || !value || !cursor) return;
    const auto& entry = *static_cast<const SCHEDULE_ENTRY_TEXT*>(value);
    constexpr uint16_t kNoTeam = 0x7FFF;
    TEAMDATA* home = Roster_FindTeamById(entry.home_team_id);
    TEAMDATA* away = entry.away_team_id == kNoTeam ? nullptr : Roster_FindTeamById(entry.away_team_id);
    switch (NextWord(cursor)) {
    case KZStringCrcConst("OPPONENT"): {
        if (entry.away_team_id == kNoTeam) break;
        const TEAMDATA* display = GameMode_GetDisplayTeam();
        if (display && display == home) {
            KZLocalize_AppendText(buffer, GAMETEXT_TEXT::ScheduleAtHome, nullptr);
            ParameterHandler_FormatTeamToken(buffer, away, cursor);
        } else if (display && display == away) {
            KZLocalize_AppendText(buffer, GAMETEXT_TEXT::ScheduleAway, nullptr);
            ParameterHandler_FormatTeamToken(buffer, home, cursor);
        } else {
            KZLocalize_AppendText(buffer, GAMETEXT_TEXT::ScheduleNoOpponent, nullptr);
        }
        break;
    }
    case KZStringCrcConst("SCHEDULEDATE"): GameText_ProcessDateParameter(buffer, &entry.date, cursor); break;
    case KZStringCrcConst("TEAM"): {
        const string_crc side = NextWord(cursor);
        TEAMDATA* team = side == KZStringCrcConst("HOME") ? home : side == KZStringCrcConst("AWAY") ? away : nullptr;
        if (team) ParameterHandler_FormatTeamToken(buffer, team, cursor);
        break;
    }
    default: break;
    }
}

// ---------------------------------------------------------------------------
// Users

namespace {

template <void (*FORMATTER)(KZSTRINGBUFFER*, const void*, const kzwchar**)>
void GameTextFmtFormatterAsWriter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    FORMATTER(buffer, value, &cursor);
}

void GameTextFmtWriteUntrustedWide(KZSTRINGBUFFER* buffer, const void* value, const kzwchar*) {
    const kzwchar* text = *static_cast<const kzwchar* const*>(value);
    if (text) GameText_AppendUntrusted(buffer, text, 256);
}

void GameTextFmtAppendWithArgument(KZSTRINGBUFFER* buffer, uint32_t text_id, const KZFORMAT_ARGUMENT& entry) {
    KZFORMAT_ARGUMENT_PACK pack{0, 1, &entry};
    KZLocalize_AppendText(buffer, text_id, &pack);
}

void GameTextFmtAppendDefaultName(KZSTRINGBUFFER* buffer, int32_t index) {
    const kzwchar* name = UserData_GetDefaultUserName(index);
    if (!name) return;
    GameTextFmtAppendWithArgument(buffer, GAMETEXT_TEXT::ControllerDefaultName,
                       {&name, GameTextFmtWriteUntrustedWide, 8, KZFORMAT_VALUE_WIDE_TEXT});
}

}  // namespace

void GameText_FormatPlatformUser(KZSTRINGBUFFER* buffer, const void* value, const kzwchar** cursor) {
    if (!buffer || !value || !cursor) return;
    GameText_WriteMixedCaseName(buffer, value, cursor);
}

void GameText_FormatControllerUserName(KZSTRINGBUFFER* buffer, const void* value, const kzwchar** cursor) {
    if (!buffer || !value || !cursor || NextWord(cursor) != KZStringCrcConst("NAME")) return;
    const int32_t slot = *static_cast<const int32_t*>(value);
    if (slot < 0) return;
    if (Lockstep_IsOnline()) {
        const USER_PROFILE* profile = UserData_GetUserForController(slot);
        const kzwchar* profile_name = profile ? profile->Name : nullptr;
        if (profile_name && profile_name[0] != 0) {
            GameTextFmtAppendWithArgument(buffer, GAMETEXT_TEXT::ControllerProfileName,
                               {&profile_name, GameTextFmtWriteUntrustedWide, 8, KZFORMAT_VALUE_WIDE_TEXT});
        } else {
            GameTextFmtAppendDefaultName(buffer, slot);
        }
        return;
    }
    if (const PLATFORM_USER* user = PlatformUser_GetForSlot(slot)) {
        GameTextFmtAppendWithArgument(buffer, GAMETEXT_TEXT::ControllerPlatformUser,
                           {user, GameTextFmtFormatterAsWriter<GameText_FormatPlatformUser>, 8, KZFORMAT_VALUE_UNSIGNED});
        return;
    }
    GameTextFmtAppendDefaultName(buffer, Lockstep_IsSlotActive(slot) ? Lockstep_GetSlotPadIndex(slot) : slot);
}

// ---------------------------------------------------------------------------
// Dialog game entries

void DialogParams_FormatGameEntry(KZSTRINGBUFFER* buffer, const void* value, const kzwchar** cursor, int32_t k) {
    if (!buffer || !value || !cursor || k < 0 || k >= DIALOG_TEXT_PARAMETERS::GAME_COUNT) return;
    const SEASON_GAME* game = static_cast<const DIALOG_TEXT_PARAMETERS*>(value)->games[k];
    if (!game) return;
    const kzwchar* before = *cursor;
    const KZFORMAT_ARGUMENT entry{game, GameTextFmtFormatterAsWriter<GameText_FormatSeasonGame>, 8, KZFORMAT_VALUE_UNSIGNED};
    switch (NextWord(cursor)) {
    case 0x05678BF0u: GameTextFmtAppendWithArgument(buffer, GAMETEXT_TEXT::GameEntry, entry); break;
    case 0xC4B3CCA9u:
        GameTextFmtAppendWithArgument(buffer, GAMETEXT_TEXT::GameEntryHeading, entry);
        GameTextFmtAppendWithArgument(buffer, GAMETEXT_TEXT::GameEntry, entry);
        break;
    case 0x3F3EFAD7u: {
        GameTextFmtAppendWithArgument(buffer, GAMETEXT_TEXT::GameEntry, entry);
        const PLAYOFF_SERIES* series = Playoffs_FindSeriesOfGame(game);
        if (!series) break;
        KZLocalize_AppendText(buffer, GAMETEXT_TEXT::GameEntrySeries, nullptr);
        const int32_t number = Playoffs_GetGameNumberOfDate(series, SeasonGame_GetDate(game)) + 1;
        GameText_AppendText(buffer, GAMETEXT_TEXT::GameEntrySeriesGame, number);
        break;
    }
    default:
        // The season game's own words.
        *cursor = before;
        GameText_FormatSeasonGame(buffer, game, cursor);
        break;
    }
}

// ---------------------------------------------------------------------------
// Style records

void GameText_SetStyleRecord(KZUITEXT* text, const KZUI_TEXT_DESCRIPTION* style, float scale) {
    if (!text || !style) return;
    KZUI_TEXT_DESCRIPTION scaled = *style;
    scaled.left *= scale;
    scaled.top *= scale;
    scaled.right *= scale;
    scaled.bottom *= scale;
    scaled.shadow[0] *= scale;
    scaled.shadow[1] *= scale;
    GameText_SetupFromElement(text, &scaled);
}
