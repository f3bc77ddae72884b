#include "qbl/roster/contracts.h"

#include <cmath>
#include <cstring>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "qbl/franchise/franchise.h"
#include "qbl/gamemodes/careermode.h"
#include "qbl/gamemodes/gamemode.h"

namespace {

constexpr uint32_t kMoraleResetReason = 1;
constexpr int kUnrestStatus = 4;

bool IsCareerPlayer(const PLAYERDATA* player) {
    return GameMode_GetKind() == GAMEMODE_CAREERMODE && player == CareerMode_GetPlayerData();
}

int RaiseOf(int raise_kind, int first_salary) {
    float share = 0.0f;
    switch (raise_kind) {
        case 1: share = 0.075f; break;
        case 2: share = 0.045f; break;
        case 4: share = -0.045f; break;
        default: return 0;
    }
    return static_cast<int>(std::lround(static_cast<float>(first_salary) * share));
}

}  // namespace

int Player_GetContractSalary(const PLAYERDATA* player, int year) {
    return player && year >= 0 && year < CONTRACT_YEARS ? player->ContractSalary[year] : 0;
}
void Player_SetContractSalary(PLAYERDATA* player, int year, int salary) {
    if (player && year >= 0 && year < CONTRACT_YEARS) player->ContractSalary[year] = salary;
}

void Player_FillContractSalaries(PLAYERDATA* player, int raise_kind, int years, int first_salary, int first_year) {
    if (!player) return;
    int change = RaiseOf(raise_kind, first_salary);
    int salary = first_salary;
    for (int i = 0; i < years; ++i) {
        // Raises are linear and added in 32-bit float, as stored contracts were.
        if (i > 0) salary = static_cast<int>(static_cast<float>(salary) + static_cast<float>(change));
        Player_SetContractSalary(player, first_year + i, salary);
    }
}

void Player_ClearContract(PLAYERDATA* player) {
    if (player) memset(player->ContractSalary, 0, sizeof player->ContractSalary);
}

void Player_AdvanceContractYear(PLAYERDATA* player) {
    if (!player) return;
    player->PreviousSalary = player->ContractSalary[0];
    memmove(&player->ContractSalary[0], &player->ContractSalary[1], sizeof(int32_t) * (CONTRACT_YEARS - 1));
    player->ContractSalary[CONTRACT_YEARS - 1] = 0;
}

int Player_GetContractOption(const PLAYERDATA* player) { return player ? static_cast<int>(Bits_Get(player->TypeWord, 0, 2)) : 0; }
void Player_SetContractOption(PLAYERDATA* player, int kind) {
    if (player) Bits_Set(&player->TypeWord, 0, 2, static_cast<uint32_t>(kind));
}
int Player_GetContractLength(const PLAYERDATA* player) { return player ? static_cast<int>(Bits_Get(player->TypeWord, 2, 3)) : 0; }
void Player_SetContractLength(PLAYERDATA* player, int years) {
    if (player) Bits_Set(&player->TypeWord, 2, 3, static_cast<uint32_t>(years));
}
int Player_GetContractYearsLeft(const PLAYERDATA* player) {
    return player ? static_cast<int>(Bits_Get(player->CareerWord, 19, 3)) : 0;
}
void Player_SetContractYearsLeft(PLAYERDATA* player, int years) {
    if (player) Bits_Set(&player->CareerWord, 19, 3, static_cast<uint32_t>(years));
}
int Player_GetSeasonsWithTeam(const PLAYERDATA* player) {
    return player ? static_cast<int>(Bits_Get(player->CareerWord, 22, 5)) : 0;
}
void Player_SetSeasonsWithTeam(PLAYERDATA* player, int seasons) {
    if (player) Bits_Set(&player->CareerWord, 22, 5, static_cast<uint32_t>(seasons));
}
int Contract_GetOptionYears(int option_kind) {
    if (option_kind == 1 || option_kind == 2) return 1;
    return option_kind == 3 ? 2 : 0;
}
uint32_t Contract_GetOptionTextId(int option_kind) {
    static const char* const kTokens[4] = {"CONTRACT_OPTION_NONE", "CONTRACT_OPTION_PLAYER", "CONTRACT_OPTION_TEAM",
                                           "CONTRACT_OPTION_TWO_YEARS"};
    if (option_kind < 0 || option_kind > 3) return 0;
    return KZString_CrcNarrow(kTokens[option_kind], KZSTRING_WHOLE_TEXT);
}
bool Player_HasSeasonsWithTeam(const PLAYERDATA* player, int early) {
    return Player_GetSeasonsWithTeam(player) >= (early ? 2 : 3);
}
int Player_GetFranchiseStatus(const PLAYERDATA* player) {
    return player ? static_cast<int>(Bits_Get(player->FranchiseStatusWord, 0, 3)) : 0;
}
void Player_SetFranchiseStatus(PLAYERDATA* player, int status) {
    if (player) Bits_Set(&player->FranchiseStatusWord, 0, 3, static_cast<uint32_t>(status));
}

// ---------------------------------------------------------------------------
// Morale.

float Player_GetMorale(const PLAYERDATA* player) { return player ? player->Morale : 0.0f; }

void Player_SetMorale(PLAYERDATA* player, float morale, int reason, int crossing) {
    if (!player || IsCareerPlayer(player)) return;
    Player_LogMoraleChange(player, reason, player->Morale, morale);
    if (crossing) Player_OnMoraleCrossing(player, morale);
    player->Morale = morale < 0.0f ? 0.0f : (morale > 100.0f ? 100.0f : morale);
    if (Franchise_IsFrontOfficeMode()) Franchise_OnMoraleChange(player, reason);
}

void Player_LogMoraleChange(PLAYERDATA* player, int reason, float old_morale, float new_morale) {
    if (!player) return;
    if (static_cast<uint32_t>(reason) == kMoraleResetReason) {
        memset(player->MoraleLogReason + 1, 0, MORALE_LOG_ENTRIES - 1);
        memset(player->MoraleLogDelta + 1, 0, MORALE_LOG_ENTRIES - 1);
    } else {
        memmove(player->MoraleLogReason + 1, player->MoraleLogReason, MORALE_LOG_ENTRIES - 1);
        memmove(player->MoraleLogDelta + 1, player->MoraleLogDelta, MORALE_LOG_ENTRIES - 1);
    }
    player->MoraleLogReason[0] = static_cast<uint8_t>(reason);
    player->MoraleLogDelta[0] = static_cast<int8_t>(std::lround(new_morale - old_morale));
}

int Player_SumMoraleChanges(const PLAYERDATA* player, int reason) {
    if (!player) return 0;
    int sum = 0;
    for (int i = 0; i < MORALE_LOG_ENTRIES; ++i)
        if (player->MoraleLogReason[i] == static_cast<uint8_t>(reason)) sum += player->MoraleLogDelta[i];
    return sum;
}

void Player_ClearMoraleLog(PLAYERDATA* player) {
    if (!player) return;
    memset(player->MoraleLogReason, 0, sizeof player->MoraleLogReason);
    memset(player->MoraleLogDelta, 0, sizeof player->MoraleLogDelta);
}

void Player_OnMoraleCrossing(PLAYERDATA* player, float morale) {
    if (!player) return;
    uint32_t kind = GameMode_GetKind();
    if (kind != GAMEMODE_FRANCHISE && kind != GAMEMODE_CAREERMODE) return;
    uint32_t sub_mode = GameMode_GetSubMode();
    if (sub_mode == GAMEMODE_SUBMODE_PLAYOFFS || IsCareerPlayer(player)) return;
    float old = player->Morale;
    int years_left = Player_GetContractYearsLeft(player) + (sub_mode == 3 || sub_mode == 4 || sub_mode == 6 ? 1 : 0);
    if (morale < 55.0f && Player_GetFranchiseStatus(player) == 1) Player_SetFranchiseStatus(player, 0);
    if (years_left == 1 && morale < 45.0f) {
        if (Player_GetFranchiseStatus(player) != kUnrestStatus) Franchise_PostContractUnrestMessage(player, player->Team);
        Player_SetFranchiseStatus(player, kUnrestStatus);
    }
    if (morale < 35.0f && old >= 35.0f && Franchise_IsActive()) Franchise_PostPlayerRequest(player, 0);
    if (morale < 55.0f && old >= 55.0f) {
        if (Franchise_IsActive()) Franchise_PostPlayerRequest(player, 1);
        return;
    }
    if (morale >= 35.0f && old < 35.0f) Franchise_WithdrawPlayerRequest(player, 0);
    if (morale >= 55.0f && old < 55.0f) Franchise_WithdrawPlayerRequest(player, 1);
}

// ---------------------------------------------------------------------------
// Recent games.

void Player_PushRecentGame(PLAYERDATA* player, float value, GAMEDATE date) {
    if (!player) return;
    memmove(player->RecentGameValue + 1, player->RecentGameValue, sizeof(float) * (RECENT_GAMES - 1));
    memmove(player->RecentGameScore + 1, player->RecentGameScore, RECENT_GAMES - 1);
    memmove(player->RecentGameDate + 1, player->RecentGameDate, sizeof(uint32_t) * (RECENT_GAMES - 1));
    player->RecentGameValue[0] = value;
    player->RecentGameScore[0] = static_cast<uint8_t>(static_cast<int>(value));
    player->RecentGameDate[0] = date;
}

void Player_ClearRecentGames(PLAYERDATA* player) {
    if (!player) return;
    memset(player->RecentGameValue, 0, sizeof player->RecentGameValue);
    memset(player->RecentGameScore, 0, sizeof player->RecentGameScore);
    memset(player->RecentGameDate, 0, sizeof player->RecentGameDate);
}

float Player_GetRecentGameAverage(const PLAYERDATA* player, int stop_at_gap, int* count, int* score_sum) {
    int counted = 0;
    int scores = 0;
    float total = 0.0f;
    for (int i = 0; player && i < RECENT_GAMES; ++i) {
        if (player->RecentGameDate[i] == 0) {
            if (stop_at_gap) break;
            continue;
        }
        total += player->RecentGameValue[i];
        scores += player->RecentGameScore[i];
        ++counted;
    }
    if (count) *count = counted;
    if (score_sum) *score_sum = scores;
    return counted ? total / static_cast<float>(counted) : 0.0f;
}
