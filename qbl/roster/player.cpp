#include "qbl/roster/player.h"

#include <cstddef>
#include <cstring>

#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/rosterdb.h"

namespace {

int StoreClamped(int value, int largest) { return value < 0 ? 0 : value > largest ? largest : value; }

bool IsModeWithCalendar() {
    int kind = GameMode_GetKind();
    return kind == GAMEMODE_FRANCHISE || kind == GAMEMODE_CAREERMODE;
}

bool HasStoredAge(const PLAYERDATA* player) { return Player_GetBirthYear(player) < PLAYER_BIRTH_YEAR_IS_AGE_BELOW; }

// Whether the birthday of the player's year falls on or before month (0-11) and day.
bool HadBirthdayBy(const PLAYERDATA* player, int month, int day) {
    int birth_month = Player_GetBirthMonth(player) - 1;
    return birth_month < month || (birth_month == month && day >= Player_GetBirthDay(player));
}

}  // namespace

uint16_t Player_GetAltId(const PLAYERDATA* player) { return static_cast<uint16_t>(Bits_Get(player->BirthWord, 0, 16)); }
void Player_SetAltId(PLAYERDATA* player, uint16_t id) { Bits_Set(&player->BirthWord, 0, 16, id); }
int Player_GetBirthYear(const PLAYERDATA* player) { return static_cast<int>(Bits_Get(player->BirthWord, 16, 12)); }
int Player_GetBirthMonth(const PLAYERDATA* player) { return static_cast<int>(Bits_Get(player->BirthWord, 28, 4)); }
int Player_GetBirthDay(const PLAYERDATA* player) { return static_cast<int>(Bits_Get(player->StatusWord, 0, 5)); }

void Player_SetBirth(PLAYERDATA* player, int year, int month, int day) {
    Bits_Set(&player->BirthWord, 16, 12, static_cast<uint32_t>(StoreClamped(year, 4095)));
    Bits_Set(&player->BirthWord, 28, 4, static_cast<uint32_t>(StoreClamped(month, 15)));
    Bits_Set(&player->StatusWord, 0, 5, static_cast<uint32_t>(StoreClamped(day, 31)));
}

int Player_GetSlotKind(const PLAYERDATA* player) { return static_cast<int>(Bits_Get(player->StatusWord, 5, 2)); }
bool Player_IsInUse(const PLAYERDATA* player) { return Bits_Get(player->StatusWord, 7, 1) != 0; }
void Player_SetInUse(PLAYERDATA* player, bool in_use) { Bits_Set(&player->StatusWord, 7, 1, in_use ? 1 : 0); }
int Player_GetJerseyNumber(const PLAYERDATA* player) { return static_cast<int>(Bits_Get(player->StatusWord, 13, 7)); }
void Player_SetJerseyNumber(PLAYERDATA* player, int number) {
    Bits_Set(&player->StatusWord, 13, 7, static_cast<uint32_t>(StoreClamped(number, 127)));
}
int Player_GetPosition(const PLAYERDATA* player) { return static_cast<int>(Bits_Get(player->PositionWord, 11, 3)); }
void Player_SetPosition(PLAYERDATA* player, int position) {
    Bits_Set(&player->PositionWord, 11, 3, static_cast<uint32_t>(StoreClamped(position, PLAYER_POSITION_NONE)));
}
int Player_GetSecondPosition(const PLAYERDATA* player) { return static_cast<int>(Bits_Get(player->PositionWord, 14, 3)); }
int Player_GetYearsPro(const PLAYERDATA* player) { return static_cast<int>(Bits_Get(player->CareerWord, 14, 5)); }
void Player_SetYearsPro(PLAYERDATA* player, int years) {
    Bits_Set(&player->CareerWord, 14, 5, static_cast<uint32_t>(StoreClamped(years, 31)));
}
int Player_GetDraftRound(const PLAYERDATA* player) { return static_cast<int>(Bits_Get(player->DraftWord, 12, 4)); }
void Player_SetDraftRound(PLAYERDATA* player, int round) {
    Bits_Set(&player->DraftWord, 12, 4, static_cast<uint32_t>(StoreClamped(round, 15)));
}
int Player_GetDraftPick(const PLAYERDATA* player) { return static_cast<int>(Bits_Get(player->HighWords[6], 0, 6)); }
void Player_SetDraftPick(PLAYERDATA* player, int pick) {
    Bits_Set(&player->HighWords[6], 0, 6, static_cast<uint32_t>(StoreClamped(pick, 63)));
}
int Player_GetDraftYear(const PLAYERDATA* player) { return static_cast<int>(Bits_Get(player->HistoryWord, 11, 8)); }
int Player_GetPlayerType(const PLAYERDATA* player) { return Bits_GetSigned(player->TypeWord, 5, 5); }
void Player_SetPlayerType(PLAYERDATA* player, int type) {
    Bits_Set(&player->TypeWord, 5, 5, static_cast<uint32_t>(type));
}
int Player_GetNickname(const PLAYERDATA* player) { return static_cast<int>(Bits_Get(player->NicknameWord, 0, 7)); }

namespace {
// Word 185 of the record lies inside the style block.
constexpr size_t kPlayerFatigueWordOffset = 185 * 4 - offsetof(PLAYERDATA, StyleWords);
}  // namespace

int Player_GetFatigue(const PLAYERDATA* player) {
    uint32_t word = 0;
    std::memcpy(&word, player->StyleWords + kPlayerFatigueWordOffset, sizeof(word));
    return static_cast<int>(Bits_Get(word, 15, 7));
}

void Player_SetFatigue(PLAYERDATA* player, int fatigue) {
    uint32_t word = 0;
    std::memcpy(&word, player->StyleWords + kPlayerFatigueWordOffset, sizeof(word));
    Bits_Set(&word, 15, 7, static_cast<uint32_t>(fatigue));
    std::memcpy(player->StyleWords + kPlayerFatigueWordOffset, &word, sizeof(word));
}

int Player_GetAgeAt(const PLAYERDATA* player, GAMEDATE date) {
    int birth_year = Player_GetBirthYear(player);
    if (HasStoredAge(player)) return birth_year;
    int age = Date_GetYear(date) - birth_year;
    return HadBirthdayBy(player, Date_GetMonth(date), Date_GetDay(date)) ? age : age - 1;
}

int Player_GetAge(const PLAYERDATA* player) {
    if (HasStoredAge(player)) return Player_GetBirthYear(player);
    if (IsModeWithCalendar()) return Player_GetAgeAt(player, GameMode_GetToday());
    return PLAYER_AGE_BASE_YEAR - Player_GetBirthYear(player);
}

void Player_GetAgeYearsDays(const PLAYERDATA* player, int* years, int* days) {
    *days = 0;
    if (HasStoredAge(player) || !IsModeWithCalendar()) {
        *years = Player_GetAge(player);
        return;
    }
    GAMEDATE today = GameMode_GetToday();
    *years = Player_GetAgeAt(player, today);
    int year = Date_GetYear(today);
    if (!HadBirthdayBy(player, Date_GetMonth(today), Date_GetDay(today))) --year;
    // A birthday on 29 February falls on the 28th in other years.
    int month = Player_GetBirthMonth(player) - 1;
    int day = Player_GetBirthDay(player);
    int length = Date_GetDaysInMonth(year, month);
    GAMEDATE birthday = Date_Make(year, month, day > length ? length : day, 0, 0);
    if (birthday != 0) *days = Date_DaysBetween(birthday, today);
}

bool Player_IsValidBirthDay(const PLAYERDATA* player, int day) {
    return day >= 1 && day <= Date_GetDaysInMonth(Player_GetBirthYear(player), Player_GetBirthMonth(player) - 1);
}

TEAMDATA* Player_GetTeamOnDate(const PLAYERDATA* player, GAMEDATE date) {
    TEAMDATA* team = player->Team;
    if (date == 0) return team;
    for (int i = 0; i < 3 && player->PreviousTeamUntil[i] != 0 && date < player->PreviousTeamUntil[i]; ++i)
        team = player->PreviousTeamId[i] == PLAYER_NO_TEAM_ID ? nullptr : Roster_FindTeamById(player->PreviousTeamId[i]);
    return team;
}

int Player_GetFlagLevel(const PLAYERDATA* player, int flag) {
    if (flag < 0 || flag > 29) return 0;
    return static_cast<int>(Bits_Get(player->FlagMaskA, flag, 1) + Bits_Get(player->FlagMaskB, flag, 1));
}

void Player_SetFlagLevel(PLAYERDATA* player, int flag, int level) {
    if (flag < 0 || flag > 29) return;
    Bits_Set(&player->FlagMaskA, flag, 1, level >= 1 ? 1 : 0);
    Bits_Set(&player->FlagMaskB, flag, 1, level >= 2 ? 1 : 0);
}

void Player_ClearFlagLevels(PLAYERDATA* player) {
    Bits_Set(&player->FlagMaskA, 0, 30, 0);
    Bits_Set(&player->FlagMaskB, 0, 30, 0);
}

int Player_GetPairValue(const PLAYERDATA* player, int kind) {
    return static_cast<int>(Bits_Get(player->PairWord, kind == 0 || kind == 2 ? 0 : 14, 14));
}
void Player_SetPairValue(PLAYERDATA* player, int kind, int value) {
    Bits_Set(&player->PairWord, kind == 0 || kind == 2 ? 0 : 14, 14, static_cast<uint32_t>(StoreClamped(value, 16383)));
}

bool Player_IsLeftHanded(const PLAYERDATA* player) { return Bits_Get(player->PositionWord, 25, 1) != 0; }

int Position_GetGroup(int position) {
    if (position == 0 || position == 1) return 1;
    if (position == 2 || position == 3) return 2;
    return position == 4 ? 3 : 0;
}
int Player_GetPositionGroup(const PLAYERDATA* player) { return Position_GetGroup(Player_GetPosition(player)); }

bool Team_IsLineupPlayer(const TEAMDATA* team, const PLAYERDATA* player) {
    for (int slot = 0; slot < TEAM_LINEUP_SIZE; ++slot)
        if (Team_IsLineupSlotPlayer(team, player, slot)) return true;
    return false;
}

bool Team_IsLineupSlotPlayer(const TEAMDATA* team, const PLAYERDATA* player, int slot) {
    if (slot >= TEAM_LINEUP_SIZE || slot < 0) return player == nullptr;
    return team && player && team->Lineups[0][slot] == player;
}

bool Season_SpanReachesSeasonEnd(int days) {
    constexpr int kEndMonth = 5, kEndDay = 15;
    GAMEDATE today = GameMode_GetToday();
    if (days == 0 || !Date_IsValid(today)) return false;
    GAMEDATE end = Date_Make(Date_GetYear(today), kEndMonth, kEndDay, 0, 0);
    if (Date_GetDateOnly(today) > end) end = Date_NextYear(end);
    return days >= Date_DaysBetween(today, end);
}

int Rating_GetProgressionClass(int attribute) {
    static constexpr uint8_t kClasses[58] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 1, 2, 3,
                                             4, 2, 2, 2, 4, 2, 4, 4, 2, 1, 1, 3, 3, 3, 3, 3, 3, 3, 1, 1,
                                             4, 0, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4};
    return attribute >= 0 && attribute < 58 ? kClasses[attribute] : 0;
}

int CompareInts(int a, int b) { return a < b ? -1 : a > b ? 1 : 0; }
