// The player token formatter: a player's identity, biography, team, draft
// history, contract and condition, by the words of a placeholder.
#include <cstdint>
#include <initializer_list>

#include "common/conversation/gamestate.h"
#include "common/textparameters/gametextappend.h"
#include "common/textparameters/gametextwriters.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "qbl/roster/bodymeasures.h"
#include "qbl/roster/contracts.h"
#include "qbl/roster/injuries.h"
#include "qbl/roster/player.h"
#include "qbl/roster/playerlinks.h"
#include "qbl/roster/rosterrecords.h"
#include "qbl/textparams/nicknames.h"
#include "qbl/textparams/textparamtexts.h"
#include "qbl/textparams/tokenformatters.h"

namespace {
constexpr int kPlayerJerseyDoubleZero = 100;
constexpr uint32_t kPlayerRookieBit = 1u << 11;
constexpr int kPlayerContractYears = 7;
constexpr int kPlayerFatigueBounds[] = {0, 20, 40, 60, 80};
constexpr int32_t kPlayerNoPosition = 5;

bool PlayerIsRookie(const PLAYERDATA* player) { return (player->StatusWord & kPlayerRookieBit) != 0; }

void PlayerWriteName(KZSTRINGBUFFER* buffer, const PLAYERDATA* player, const kzwchar** cursor) {
    GAMETEXT_PLAYER_NAME name{};
    name.last_id = player->LastNameTextId;
    name.first = player->FirstName;
    name.last = player->LastName;
    name.nickname = player->ThirdName;
    GameText_WritePlayerName(buffer, &name, *cursor);
}

void PlayerWriteJersey(KZSTRINGBUFFER* buffer, const PLAYERDATA* player, bool with_hash) {
    if (with_hash) TextParams_AppendText(buffer, TEXTPARAM_TEXT::NumberSign);
    const int number = Player_GetJerseyNumber(player);
    if (number == kPlayerJerseyDoubleZero) return TextParams_AppendText(buffer, TEXTPARAM_TEXT::DoubleZero);
    TextParams_AppendNumber(buffer, number);
}

bool PlayerWasDrafted(const PLAYERDATA* player) { return Player_GetDraftRound(player) != 0; }

// The draft line's year: the stored byte counts from 1900, and bytes below 47
// are the years from 2000 on.
int32_t PlayerDraftLineYear(const PLAYERDATA* player) {
    const int byte = Player_GetDraftYear(player);
    return 1900 + byte + (byte < 47 ? 100 : 0);
}

void PlayerWriteDraftInfo(KZSTRINGBUFFER* buffer, const PLAYERDATA* player, const kzwchar** cursor) {
    if (!PlayerWasDrafted(player)) return TextParams_AppendText(buffer, TEXTPARAM_TEXT::Undrafted);
    string_crc word = TextParams_NextWord(cursor);
    const bool short_form = word == 0x2CCC7395u;
    if (short_form) word = TextParams_NextWord(cursor);
    const int32_t round = Player_GetDraftRound(player);
    const int32_t pick = Player_GetDraftPick(player);
    const int32_t year = PlayerDraftLineYear(player);
    const void* team = player->DraftTeam;
    if (!team || word == KZStringCrcConst("NO_TEAM")) {
        const uint32_t text = short_form ? TEXTPARAM_TEXT::DraftLineShortNoTeam : TEXTPARAM_TEXT::DraftLineNoTeam;
        return GameText_AppendText(buffer, text, round, pick, year);
    }
    const uint32_t text = short_form ? TEXTPARAM_TEXT::DraftLineShort : TEXTPARAM_TEXT::DraftLine;
    GameText_AppendText(buffer, text, TextParams_TeamArgument(team), round, pick, year);
}

int32_t PlayerContractTotal(const PLAYERDATA* player);

void PlayerWriteWage(KZSTRINGBUFFER* buffer, const PLAYERDATA* player, const kzwchar** cursor) {
    const string_crc word = TextParams_NextWord(cursor);
    if (word == 0) return TextParams_AppendMoney(buffer, TEXTPARAM_TEXT::Money, player->ContractSalary[0]);
    if (word == KZStringCrcConst("TOTAL")) return TextParams_AppendMoney(buffer, TEXTPARAM_TEXT::Wage, PlayerContractTotal(player));
    // Only the words "0" to "6" name a contract year ("0" reads as 0 like any other word).
    const int32_t year = GameText_ParseNumberToken(word);
    if (word != KZStringCrcConst("0") && (year <= 0 || year >= kPlayerContractYears)) return;
    TextParams_AppendMoney(buffer, TEXTPARAM_TEXT::Wage, Player_GetContractSalary(player, year));
}

// A position through the position name writer with the rest of the chain.
void PlayerWritePosition(KZSTRINGBUFFER* buffer, int32_t position, const kzwchar** cursor) {
    TextParams_WritePositionName(buffer, &position, *cursor);
}

void PlayerWriteBothPositions(KZSTRINGBUFFER* buffer, const PLAYERDATA* player) {
    const int32_t primary = Player_GetPosition(player);
    const int32_t secondary = Player_GetSecondPosition(player);
    const KZFORMAT_ARGUMENT first{&primary, TextParams_WritePositionName, 4, KZFORMAT_VALUE_SIGNED};
    if (secondary == kPlayerNoPosition) return GameText_AppendText(buffer, TEXTPARAM_TEXT::PositionSingle, first);
    const KZFORMAT_ARGUMENT second{&secondary, TextParams_WritePositionName, 4, KZFORMAT_VALUE_SIGNED};
    GameText_AppendText(buffer, TEXTPARAM_TEXT::PositionPair, first, second);
}

void PlayerWritePlayerType(KZSTRINGBUFFER* buffer, const PLAYERDATA* player, const kzwchar** cursor) {
    const string_crc word = TextParams_NextWord(cursor);
    if (word == KZStringCrcConst("LONG")) {
        const void* self = player;
        return GameText_AppendText(buffer, TEXTPARAM_TEXT::PlayerTypeLong, TextParams_PlayerArgument(self));
    }
    if (word != 0 && word != KZStringCrcConst("SHORT")) return;
    if (const uint32_t text = TextParams_GetPlayerTypeText(Player_GetPlayerType(player)))
        TextParams_AppendText(buffer, text);
}

void PlayerWriteTitle(KZSTRINGBUFFER* buffer, const kzwchar** cursor) {
    switch (TextParams_NextWord(cursor)) {
    case KZStringCrcConst("SHORT"): return TextParams_AppendText(buffer, TEXTPARAM_TEXT::TitleShort);
    case KZStringCrcConst("LONG"): return TextParams_AppendText(buffer, TEXTPARAM_TEXT::TitleLong);
    default: return;
    }
}

void PlayerWriteCollege(KZSTRINGBUFFER* buffer, const PLAYERDATA* player, const kzwchar** cursor) {
    if (!player->College || !player->College->Name) return;
    TextParams_AppendIdOrString(buffer, 0, player->College->Name);
    TextParams_CheckPossessive(buffer, player->College->Name, cursor);
}

int32_t PlayerContractTotal(const PLAYERDATA* player) {
    int32_t total = 0;
    for (int year = 0; year < Player_GetContractYearsLeft(player); ++year) total += Player_GetContractSalary(player, year);
    return total;
}

void PlayerWriteFatigue(KZSTRINGBUFFER* buffer, const PLAYERDATA* player) {
    const int fatigue = Player_GetFatigue(player);
    int tier = 0;
    for (int i = 0; i < 5; ++i)
        if (fatigue >= kPlayerFatigueBounds[i]) tier = i;
    TextParams_AppendText(buffer, TEXTPARAM_TEXT::Fatigue[tier]);
}

// The month goes out as its index (0-11), as the month-name texts count.
void PlayerWriteBirthDate(KZSTRINGBUFFER* buffer, const PLAYERDATA* player) {
    const int32_t day = Player_GetBirthDay(player);
    const int32_t month = Player_GetBirthMonth(player) - 1;
    const int32_t year = Player_GetBirthYear(player);
    GameText_AppendText(buffer, TEXTPARAM_TEXT::BirthDate, day, month, year);
}

// A year below the birth-year floor is an age kept in place of a birth date.
void PlayerWriteBirthYear(KZSTRINGBUFFER* buffer, const PLAYERDATA* player) {
    const int32_t year = Player_GetBirthYear(player);
    if (year < PLAYER_BIRTH_YEAR_IS_AGE_BELOW) return TextParams_AppendText(buffer, TEXTPARAM_TEXT::BirthYearUnknown);
    GameText_AppendText(buffer, TEXTPARAM_TEXT::BirthYear, year);
}

// A looked-up name inside the single-parameter text; a missing id writes nothing.
void PlayerWriteTextId(KZSTRINGBUFFER* buffer, uint32_t text_id) {
    if (text_id) TextParams_AppendIdOrString(buffer, text_id, nullptr);
}

void PlayerWriteNickname(KZSTRINGBUFFER* buffer, const PLAYERDATA* player) {
    if (const uint32_t text = Nickname_GetTextId(Player_GetNickname(player))) TextParams_AppendText(buffer, text);
}

// Two tests decide: whether he can play, then whether he plays hurt (when
// he can) or is still available (when he cannot). A healthy player shows
// no icon.
void PlayerWriteInjuryStatus(KZSTRINGBUFFER* buffer, const PLAYERDATA* player, const kzwchar** cursor) {
    const bool icon = TextParams_NextWord(cursor) == KZStringCrcConst("ICON");
    if (Player_IsAvailableToPlay(player)) {
        if (Player_IsPlayingThroughInjury(player))
            return TextParams_AppendText(buffer, icon ? TEXTPARAM_TEXT::PlaysInjuredIcon : TEXTPARAM_TEXT::PlaysInjured);
        if (!icon) TextParams_AppendText(buffer, TEXTPARAM_TEXT::Healthy);
        return;
    }
    if (Player_IsAvailable(player))
        return TextParams_AppendText(buffer,
                                     icon ? TEXTPARAM_TEXT::InjuredButAvailableIcon : TEXTPARAM_TEXT::InjuredButAvailable);
    TextParams_AppendText(buffer, icon ? TEXTPARAM_TEXT::InjuredOutIcon : TEXTPARAM_TEXT::InjuredOut);
}

// A player without a team has no contract to show: he is a free agent.
void PlayerWriteContract(KZSTRINGBUFFER* buffer, const PLAYERDATA* player) {
    if (!player->Team) return TextParams_AppendText(buffer, TEXTPARAM_TEXT::FreeAgent);
    const int32_t total = PlayerContractTotal(player);
    const int32_t years = Player_GetContractYearsLeft(player);
    if (years == 1) return GameText_AppendText(buffer, TEXTPARAM_TEXT::ContractOneYear, TextParams_MoneyArgument(total));
    GameText_AppendText(buffer, TEXTPARAM_TEXT::ContractYearsAndTotal, years, TextParams_MoneyArgument(total));
}

void PlayerWriteContractOptionName(KZSTRINGBUFFER* buffer, const PLAYERDATA* player) {
    if (!player->Team) return TextParams_AppendText(buffer, TEXTPARAM_TEXT::FreeAgent);
    if (const uint32_t text = Contract_GetOptionTextId(Player_GetContractOption(player))) TextParams_AppendText(buffer, text);
}

void PlayerWriteContractOption(KZSTRINGBUFFER* buffer, const PLAYERDATA* player, const kzwchar** cursor) {
    switch (TextParams_NextWord(cursor)) {
    case 0:
    case KZStringCrcConst("NAME"): return PlayerWriteContractOptionName(buffer, player);
    default: return;
    }
}

// While a game runs the player plays for the game team whose roster holds
// him; otherwise for his own team.
const TEAMDATA* PlayerGameTeam(const PLAYERDATA* player) {
    for (const TEAMDATA* team : {Game_GetHomeTeam(), Game_GetAwayTeam()}) {
        if (!team) continue;
        for (const PLAYERDATA* member : team->Roster)
            if (member == player) return team;
    }
    return nullptr;
}

void PlayerWriteTeam(KZSTRINGBUFFER* buffer, const PLAYERDATA* player, const kzwchar** cursor, bool roster_first) {
    const TEAMDATA* team = roster_first ? player->Team : nullptr;
    if (!team && Game_IsActive()) team = PlayerGameTeam(player);
    if (!team) team = player->Team;
    if (team) ParameterHandler_FormatTeamToken(buffer, team, cursor);
}
}  // namespace

void ParameterHandler_FormatPlayerToken(KZSTRINGBUFFER* buffer, const void* record, const kzwchar** cursor) {
    TextParams_NoteFormattedRecord(record);
    const auto* player = static_cast<const PLAYERDATA*>(record);
    if (!buffer || !player || !cursor || !*cursor) return;
    string_crc word = TextParams_NextWord(cursor);
    if (word == KZStringCrcConst("PLAYER")) word = TextParams_NextWord(cursor);
    switch (word) {
    case KZStringCrcConst("NAME"): return PlayerWriteName(buffer, player, cursor);
    case KZStringCrcConst("AGE"): return TextParams_AppendNumber(buffer, Player_GetAge(player));
    case KZStringCrcConst("HEIGHT"): {
        const float height = Player_GetHeight(player);
        const KZFORMAT_ARGUMENT value{&height, GameText_WriteHeight, 4, KZFORMAT_VALUE_FLOAT};
        return GameText_AppendText(buffer, TEXTPARAM_TEXT::Single, value);
    }
    case KZStringCrcConst("WEIGHT"): {
        const int32_t pounds = static_cast<int32_t>(player->Weight);
        return GameText_WriteWeight(buffer, &pounds, *cursor);
    }
    case KZStringCrcConst("JERSEY"):
        return PlayerWriteJersey(buffer, player, TextParams_NextWord(cursor) == KZStringCrcConst("HASH"));
    case KZStringCrcConst("JERSEY_HASH_ONLY"): return TextParams_AppendText(buffer, TEXTPARAM_TEXT::NumberSign);
    case KZStringCrcConst("ROOKIE"):
        if (PlayerIsRookie(player)) TextParams_AppendText(buffer, TEXTPARAM_TEXT::Rookie);
        return;
    case KZStringCrcConst("YEARS_PRO"):
        return TextParams_AppendNumber(buffer, PlayerIsRookie(player) ? 0 : Player_GetYearsPro(player));
    case KZStringCrcConst("TEAM"): return PlayerWriteTeam(buffer, player, cursor, false);
    case KZStringCrcConst("ROSTER_TEAM"): return PlayerWriteTeam(buffer, player, cursor, true);
    case KZStringCrcConst("DRAFT_TEAM"):
        if (PlayerWasDrafted(player) && player->DraftTeam) ParameterHandler_FormatTeamToken(buffer, player->DraftTeam, cursor);
        return;
    case KZStringCrcConst("DRAFT_YEAR"):
        if (PlayerWasDrafted(player)) TextParams_AppendNumber(buffer, 1900 + Player_GetDraftYear(player));
        return;
    case KZStringCrcConst("DRAFT_INFO"): return PlayerWriteDraftInfo(buffer, player, cursor);
    case KZStringCrcConst("YEARS"): return TextParams_AppendNumber(buffer, Player_GetContractYearsLeft(player));
    case KZStringCrcConst("WAGE"): return PlayerWriteWage(buffer, player, cursor);
    case KZStringCrcConst("FATIGUE_STRING"): return PlayerWriteFatigue(buffer, player);
    case KZStringCrcConst("POSITION"): return PlayerWritePosition(buffer, Player_GetPosition(player), cursor);
    case KZStringCrcConst("SECONDARY_POSITION"):
        return PlayerWritePosition(buffer, Player_GetSecondPosition(player), cursor);
    case 0xB30347FEu: return PlayerWriteBothPositions(buffer, player);
    case KZStringCrcConst("HAND"):
        return TextParams_AppendText(buffer, Player_IsLeftHanded(player) ? TEXTPARAM_TEXT::HandLeft : TEXTPARAM_TEXT::HandRight);
    case KZStringCrcConst("PLAYER_TYPE"): return PlayerWritePlayerType(buffer, player, cursor);
    case KZStringCrcConst("TITLE"): return PlayerWriteTitle(buffer, cursor);
    case 0x055EFEF9u: {
        const int32_t years = PlayerIsRookie(player) ? 0 : Player_GetYearsPro(player) - 1;
        return TextParams_AppendNumber(buffer, years < 0 ? 0 : years);
    }
    case KZStringCrcConst("BIRTHDATE"): return PlayerWriteBirthDate(buffer, player);
    case KZStringCrcConst("BIRTHDAY"): return GameText_AppendText(buffer, TEXTPARAM_TEXT::BirthDay, int32_t{Player_GetBirthDay(player)});
    case KZStringCrcConst("BIRTHMONTH"):
        return GameText_AppendText(buffer, TEXTPARAM_TEXT::BirthMonth, int32_t{Player_GetBirthMonth(player) - 1});
    case KZStringCrcConst("BIRTHYEAR"): return PlayerWriteBirthYear(buffer, player);
    case KZStringCrcConst("CREATED_NICKNAME"): return PlayerWriteNickname(buffer, player);
    case KZStringCrcConst("INJURY"): return PlayerWriteTextId(buffer, Injury_GetTypeTextId(Player_GetInjuryType(player, 0)));
    case KZStringCrcConst("LAST_INJURY"):
        return PlayerWriteTextId(buffer, Injury_GetTypeTextId(Player_GetLastInjuryType(player, 0)));
    case KZStringCrcConst("MORALE"): return TextParams_AppendNumber(buffer, static_cast<int32_t>(Player_GetMorale(player)));
    case KZStringCrcConst("INJURY_STATUS"): return PlayerWriteInjuryStatus(buffer, player, cursor);
    case KZStringCrcConst("CONTRACT"): return PlayerWriteContract(buffer, player);
    case KZStringCrcConst("CONTRACT_OPTION"): return PlayerWriteContractOption(buffer, player, cursor);
    case KZStringCrcConst("COLLEGE"): return PlayerWriteCollege(buffer, player, cursor);
    case KZStringCrcConst("TOTAL_MONEY"): return TextParams_AppendMoney(buffer, TEXTPARAM_TEXT::Money, PlayerContractTotal(player));
    case KZStringCrcConst("CONTRACT_DATA"):
        if (TextParams_NextWord(cursor) == KZStringCrcConst("CONTRACT_LENGTH"))
            TextParams_AppendNumber(buffer, Player_GetContractYearsLeft(player) + 1);
        return;
    default: return;
    }
}
