#include "qbl/roster/injuries.h"

#include <cstring>

#include "basketball/ai/injurytypes.h"
#include "common/conversation/gamestate.h"
#include "kzlibrary/file/kzreporthooks.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/modesettings.h"
#include "qbl/roster/team.h"

namespace {

// Bit fields of the injury: PositionWord side 0, season-ending 1, type 3-10;
// the state word bits 0-2; the days word bits 0-9; the halfword at 0x1BC
// last type 4-11, accessory 12-15; colour A in the style word at 0x2A8.
constexpr int kStyleWordColourA = 8;  // byte offset of the word inside StyleWords

uint32_t StyleWord(const PLAYERDATA* player, int offset) {
    uint32_t word;
    memcpy(&word, player->StyleWords + offset, sizeof word);
    return word;
}
void SetStyleWord(PLAYERDATA* player, int offset, uint32_t word) { memcpy(player->StyleWords + offset, &word, sizeof word); }

bool SlotZero(const PLAYERDATA* player, int slot) { return player && slot == 0; }

uint32_t Halfword(const PLAYERDATA* player) { return player->InjuryHalfword; }
void SetHalfwordBits(PLAYERDATA* player, int low, int width, uint32_t value) {
    uint32_t word = player->InjuryHalfword;
    Bits_Set(&word, low, width, value);
    player->InjuryHalfword = static_cast<uint16_t>(word);
}

GAMEDATE CurrentDate() { return GameMode_GetToday(); }

int Elapsed(GAMEDATE injury_date, GAMEDATE current_date) {
    if (!injury_date || !current_date) return 0;
    int days = Date_DaysBetween(injury_date, current_date);
    return days < 0 ? 0 : days;
}

// Healthy players and the injuries one may play with read the lenient table.
bool UsesSecondTable(int type) {
    if (type == 0) return true;
    return AI_InjuryHasProperty(type, INJURY_PROPERTY_PLAYABLE) && !AI_InjuryHasProperty(type, INJURY_PROPERTY_CANNOT_PLAY);
}

}  // namespace

int Player_GetInjuryType(const PLAYERDATA* player, int slot) {
    if (!SlotZero(player, slot)) return 0;
    int type = static_cast<int>(Bits_Get(player->PositionWord, 3, 8));
    // The field holds 8 bits but the catalogue only 130 types: a damaged
    // record or save reads as healthy instead of indexing past the table.
    if (type >= INJURY_TYPE_COUNT) {
        g_report_print_entry("injury type outside the catalogue", "Player_GetInjuryType", "qbl/roster/injuries", type);
        return 0;
    }
    return type;
}
void Player_SetInjuryType(PLAYERDATA* player, int slot, int type) {
    if (SlotZero(player, slot)) Bits_Set(&player->PositionWord, 3, 8, static_cast<uint32_t>(type));
}
int Player_GetInjuryDuration(const PLAYERDATA* player, int slot) {
    return SlotZero(player, slot) ? static_cast<int>(Bits_Get(player->InjuryDaysWord, 0, 10)) : 0;
}
void Player_SetInjuryDuration(PLAYERDATA* player, int slot, int days) {
    if (!SlotZero(player, slot)) return;
    Bits_Set(&player->InjuryDaysWord, 0, 10, static_cast<uint32_t>(days < 0 ? 0 : (days > 1023 ? 1023 : days)));
}
GAMEDATE Player_GetInjuryDate(const PLAYERDATA* player, int slot) { return SlotZero(player, slot) ? player->InjuryDate : 0; }
void Player_SetInjuryDate(PLAYERDATA* player, int slot, GAMEDATE date) {
    if (SlotZero(player, slot)) player->InjuryDate = date;
}
int Player_GetInjuryState(const PLAYERDATA* player, int slot) {
    return SlotZero(player, slot) ? static_cast<int>(Bits_Get(player->InjuryStateWord, 0, 3)) : 0;
}
void Player_SetInjuryState(PLAYERDATA* player, int slot, int state) {
    if (SlotZero(player, slot)) Bits_Set(&player->InjuryStateWord, 0, 3, static_cast<uint32_t>(state));
}
int Player_GetInjurySideBit(const PLAYERDATA* player, int slot) {
    return SlotZero(player, slot) ? static_cast<int>(Bits_Get(player->PositionWord, 0, 1)) : 0;
}
void Player_SetInjurySideBit(PLAYERDATA* player, int slot, int value) {
    if (SlotZero(player, slot)) Bits_Set(&player->PositionWord, 0, 1, value != 0);
}
int Player_GetLastInjuryType(const PLAYERDATA* player, int slot) {
    return SlotZero(player, slot) ? static_cast<int>(Bits_Get(Halfword(player), 4, 8)) : 0;
}
void Player_SetLastInjuryType(PLAYERDATA* player, int slot, int type) {
    if (SlotZero(player, slot)) SetHalfwordBits(player, 4, 8, static_cast<uint32_t>(type));
}
int Player_GetInjuryAccessory(const PLAYERDATA* player, int slot) {
    return SlotZero(player, slot) ? static_cast<int>(Bits_Get(Halfword(player), 12, 4)) : 0;
}
void Player_SetInjuryAccessory(PLAYERDATA* player, int slot, int index) {
    if (SlotZero(player, slot)) SetHalfwordBits(player, 12, 4, static_cast<uint32_t>(index));
}
int Player_GetInjuryAccessoryStyle(const PLAYERDATA* player, int slot) {
    return SlotZero(player, slot) ? player->InjuryAccessoryStyle & 0x0F : 0;
}
void Player_SetInjuryAccessoryStyle(PLAYERDATA* player, int slot, int style) {
    if (!SlotZero(player, slot)) return;
    uint32_t value = static_cast<uint32_t>(style) > 15 ? 15 : static_cast<uint32_t>(style);
    player->InjuryAccessoryStyle = static_cast<uint8_t>((player->InjuryAccessoryStyle & 0xF0) | value);
}
int Player_GetInjuryAccessoryColourA(const PLAYERDATA* player, int slot) {
    return SlotZero(player, slot) ? static_cast<int>(Bits_Get(StyleWord(player, kStyleWordColourA), 30, 2)) : 0;
}
void Player_SetInjuryAccessoryColourA(PLAYERDATA* player, int slot, int colour) {
    if (!SlotZero(player, slot)) return;
    uint32_t word = StyleWord(player, kStyleWordColourA);
    Bits_Set(&word, 30, 2, static_cast<uint32_t>(colour));
    SetStyleWord(player, kStyleWordColourA, word);
}
int Player_GetInjuryAccessoryColourB(const PLAYERDATA* player, int slot) {
    return SlotZero(player, slot) ? static_cast<int>(Bits_Get(player->AccessoryWords[0], 30, 2)) : 0;
}
void Player_SetInjuryAccessoryColourB(PLAYERDATA* player, int slot, int colour) {
    if (SlotZero(player, slot)) Bits_Set(&player->AccessoryWords[0], 30, 2, static_cast<uint32_t>(colour));
}
GAMEDATE Player_GetInjuryWordA(const PLAYERDATA* player, int slot) { return SlotZero(player, slot) ? player->InjuryWordA : 0; }
void Player_SetInjuryWordA(PLAYERDATA* player, int slot, GAMEDATE date) {
    if (SlotZero(player, slot)) player->InjuryWordA = date;
}
int Player_GetInjuryWordB(const PLAYERDATA* player, int slot) {
    return SlotZero(player, slot) ? static_cast<int>(Bits_Get(player->InjuryWordB, 0, 12)) : 0;
}

int Player_GetInjurySide(const PLAYERDATA* player, int slot) { return Player_GetInjurySideBit(player, slot) ? 1 : 2; }
int Player_IsSeasonEndingInjury(const PLAYERDATA* player) {
    return player ? static_cast<int>(Bits_Get(player->PositionWord, 1, 1)) : 0;
}
void Player_SetSeasonEndingInjury(PLAYERDATA* player, int value) {
    if (player) Bits_Set(&player->PositionWord, 1, 1, value != 0);
}
bool Player_IsInjured(const PLAYERDATA* player) { return Player_GetInjuryType(player, 0) != 0; }
int Player_GetInjuredBodyPart(const PLAYERDATA* player, int slot) {
    return AI_GetInjuryType(Player_GetInjuryType(player, slot))->BodyPart();
}

int Player_GetAvailability(const PLAYERDATA* player, int slot) {
    if (!player) return 0;
    if (!GameMode_HasCalendar()) return Player_GetInjuryState(player, slot);
    int type = Player_GetInjuryType(player, slot);
    return AI_GetInjuryGradeAfter(type, Player_GetInjuryDuration(player, slot),
                                  Elapsed(Player_GetInjuryDate(player, slot), CurrentDate()));
}
bool Player_IsAvailableInSlot(const PLAYERDATA* player, int slot) {
    return Player_GetAvailability(player, slot) != AVAILABILITY_OUT;
}
bool Player_IsAvailable(const PLAYERDATA* player) { return Player_IsAvailableInSlot(player, 0); }
bool Player_IsAvailableToPlay(const PLAYERDATA* player) {
    return !Player_IsInjured(player) || Player_GetAvailability(player, 0) == 0;
}
bool Player_IsPlayingThroughInjury(const PLAYERDATA* player) {
    return Player_IsInjured(player) && Player_GetAvailability(player, 0) == 0;
}
bool Player_IsAvailableForGame(const PLAYERDATA* player) { return player && Player_IsAvailable(player); }

float Injury_ComputeRecovery(int type, int days, GAMEDATE injury_date, GAMEDATE current_date) {
    if (type == 0 && days == 0) return 1.0f;
    float total = static_cast<float>(days + Elapsed(injury_date, current_date));
    return total > 0.0f ? 1.0f - static_cast<float>(days) / total : 0.0f;
}
float Player_ComputeRecovery(const PLAYERDATA* player, int slot) {
    if (!player) return 1.0f;
    if (!GameMode_HasCalendar()) return 0.0f;
    return Injury_ComputeRecovery(Player_GetInjuryType(player, slot), Player_GetInjuryDuration(player, slot),
                                  Player_GetInjuryDate(player, slot), CurrentDate());
}
void Player_UpdateRecoveryPercent(PLAYERDATA* player, int slot) {
    if (!SlotZero(player, slot)) return;
    float recovery = Player_ComputeRecovery(player, slot);
    recovery = recovery < 0.0f ? 0.0f : (recovery > 1.0f ? 1.0f : recovery);
    int percent = static_cast<int>(recovery * 100.0f);
    player->RecoveryPercent = static_cast<uint8_t>((player->RecoveryPercent & 0x80) | (percent & 0x7F));
}
float Injury_GetStateThreshold(int type, int state) {
    if (state < 0 || state > 4) state = 4;
    return AI_GetInjuryGradeThresholds(UsesSecondTable(type) ? 1 : 0)[state];
}
float Player_GetRecoveryFraction(const PLAYERDATA* player, int slot) {
    if (!player) return 1.0f;
    if (GameMode_HasCalendar()) return slot == 0 ? static_cast<float>(player->RecoveryPercent & 0x7F) * 0.01f : 0.0f;
    return Injury_GetStateThreshold(Player_GetInjuryType(player, slot), Player_GetInjuryState(player, slot));
}
GAMEDATE Player_GetInjuryReturnDate(const PLAYERDATA* player, int slot) {
    if (!player || !GameMode_HasCalendar()) return 0;
    return Date_AddDays(CurrentDate(), Player_GetInjuryDuration(player, slot));
}

float Player_GetInjuryFactor(const PLAYERDATA* player, int attribute) {
    int type = Player_GetInjuryType(player, 0);
    if (type == 0) return 1.0f;
    float impact = Player_GetInjuryRatingFactor(player, 0, attribute);
    bool user_team = player->Team && Team_IsUserControlled(player->Team);
    int percent = user_team ? ModeSettings_GetUserInjuryEffects() : ModeSettings_GetCPUInjuryEffects();
    float effect = (1.0f - impact) * (static_cast<float>(percent) * 0.01f * 2.0f);
    if (AI_InjuryHasProperty(type, INJURY_PROPERTY_FADES_WITH_RECOVERY))
        effect *= 1.0f - Player_GetRecoveryFraction(player, 0);
    effect = effect < 0.0f ? 0.0f : (effect > 1.0f ? 1.0f : effect);
    return 1.0f - effect;
}

void Player_FillInjuryReport(const PLAYERDATA* player, INJURY_REPORT* report) {
    if (!player || !report) return;
    report->Type = static_cast<uint32_t>(Player_GetInjuryType(player, 0));
    report->Days = static_cast<uint32_t>(Player_GetInjuryDuration(player, 0));
    report->RecoveryPercent = static_cast<uint8_t>(Player_GetRecoveryFraction(player, 0) * 100.0f);
    report->SideBit = static_cast<uint32_t>(Player_GetInjurySideBit(player, 0));
    report->Date = player->InjuryDate;
    report->State = static_cast<uint8_t>(Player_GetInjuryState(player, 0));
}
float InjuryReport_GetRecoveryFraction(const INJURY_REPORT* report) {
    if (!report) return 1.0f;
    if (GameMode_HasCalendar()) return static_cast<float>(report->RecoveryPercent) * 0.01f;
    return Injury_GetStateThreshold(static_cast<int>(report->Type), report->State);
}

int Team_CountInjuredPlayers(const TEAMDATA* team) {
    if (!team) return 0;
    int count = 0;
    for (int slot = 0; slot < team->RosterCount && slot < TEAM_ROSTER_SLOTS; ++slot)
        count += Player_IsInjured(team->Roster[slot]);
    return count;
}
int Team_CountAvailablePlayers(const TEAMDATA* team) {
    if (!team) return 0;
    int count = 0;
    for (int slot = 0; slot < team->RosterCount && slot < TEAM_ROSTER_SLOTS; ++slot)
        count += Player_IsAvailableForGame(team->Roster[slot]);
    return count;
}
PLAYERDATA* Team_GetNthAvailablePlayer(const TEAMDATA* team, int n) {
    if (!team) return nullptr;
    for (int slot = 0; slot < team->RosterCount && slot < TEAM_ROSTER_SLOTS; ++slot) {
        if (Player_IsAvailableForGame(team->Roster[slot]) && n-- == 0) return team->Roster[slot];
    }
    return nullptr;
}
bool Team_AreStartersAvailable(const TEAMDATA* team) {
    if (!team) return false;
    for (int i = 0; i < TEAM_LINEUP_SIZE; ++i) {
        if (!Player_IsAvailableForGame(team->Roster[i]) || !Player_IsAvailableForGame(team->Lineups[0][i])) return false;
    }
    return true;
}
