#include "common/textparameters/gametextformatters.h"

#include "common/menus/dialog.h"
#include "common/season/seasongame.h"
#include "common/textparameters/gametextappend.h"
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

// ---------------------------------------------------------------------------
// Dialog parameter blocks

namespace {

constexpr uint32_t kValueTextWords[18] = {0x4E84C4BDu, 0x3983F42Bu, 0xA08AA591u, 0xD78D9507u, 0x49E900A4u, 0x3EEE3032u,
                                          0xA7E76188u, 0xD0E0511Eu, 0x73B797C5u, 0x04B0A753u, 0x9DB9F6E9u, 0xEABEC67Fu,
                                          0x74DA53DCu, 0x03DD634Au, 0x9AD432F0u, 0xEDD30266u, 0x7D6C1FF7u, 0x0A6B2F61u};
constexpr uint32_t kNumberWords[4] = {0x3518CADCu, 0x421FFA4Au, 0xDB16ABF0u, 0xAC119B66u};
constexpr uint32_t kAmountWords[3] = {0x08EB8BECu, 0x7FECBB7Au, 0xE6E5EAC0u};
constexpr uint32_t kOrdinalWords[2] = {0xE15A0FDEu, 0x965D3F48u};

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
    }
}
