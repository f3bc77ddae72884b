#include "common/textparameters/gametextformatters.h"
#include "common/textparameters/gametextappend.h"

#include "common/season/seasongame.h"
#include "common/textparameters/gametextwriters.h"
#include "common/textparameters/localizeparameterhandler.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/text/kzlocalize.h"
#include "kzlibrary/text/kzstringbuffer.h"
#include "qbl/gamemodes/gamemode.h"

namespace {

string_crc NextWord(const kzwchar** cursor) { return KZText_ReadTokenCrc(cursor); }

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
    case KZStringCrcConst("VALUE"): KZString_ProcessFloatParameter(buffer, &entry.value, *cursor); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// Season games

namespace {

int32_t SideOf(const SEASON_GAME& game, const TEAMDATA* team) {
    if (!team) return -1;
    return team == game.home ? 0 : team == game.away ? 1 : -1;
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

TEAMDATA* TeamOfSide(const SEASON_GAME& game, int32_t side) { return side == 0 ? game.home : side == 1 ? game.away : nullptr; }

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

void WriteResultForDisplayTeam(KZSTRINGBUFFER* buffer, const SEASON_GAME& game) {
    const int32_t side = SideOf(game, GameMode_GetDisplayTeam());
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
    if (!buffer || !value || !cursor) return;
    const auto& game = *static_cast<const SEASON_GAME*>(value);
    switch (NextWord(cursor)) {
    case KZStringCrcConst("VERSUS_OPPONENT"): WriteOpponent(buffer, game, true, cursor); break;
    case KZStringCrcConst("OPPONENT"): WriteOpponent(buffer, game, false, cursor); break;
    case KZStringCrcConst("SCORE"): WriteScore(buffer, game, cursor); break;
    case 0xD417E547u: WriteResultForDisplayTeam(buffer, game); break;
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
    if (NextWord(cursor) == KZStringCrcConst("UPDATE")) KZLocalize_AppendText(buffer, item.text_id, nullptr);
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
