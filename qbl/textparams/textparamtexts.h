// Ids of the localised texts the token formatters write through. The wording
// is data of the language packages; each id is the name hash of its key.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kzstringcrc_const.h"

namespace TEXTPARAM_TEXT {
constexpr uint32_t Single = KZStringCrcConst("TEXTPARAM_SINGLE");
constexpr uint32_t Record = KZStringCrcConst("TEXTPARAM_RECORD");
constexpr uint32_t CityAndName = KZStringCrcConst("TEXTPARAM_CITY_AND_NAME");
constexpr uint32_t SeasonSpan = KZStringCrcConst("TEXTPARAM_SEASON_SPAN");
constexpr uint32_t SeasonSpanLong = KZStringCrcConst("TEXTPARAM_SEASON_SPAN_LONG");
constexpr uint32_t SpanSeparator = KZStringCrcConst("TEXTPARAM_SPAN_SEPARATOR");
constexpr uint32_t Year = KZStringCrcConst("TEXTPARAM_YEAR");
constexpr uint32_t ClinchMark1 = KZStringCrcConst("TEXTPARAM_CLINCH_MARK_1");
constexpr uint32_t ClinchMark2 = KZStringCrcConst("TEXTPARAM_CLINCH_MARK_2");
constexpr uint32_t ClinchMark3 = KZStringCrcConst("TEXTPARAM_CLINCH_MARK_3");
constexpr uint32_t NotAvailable = KZStringCrcConst("TEXTPARAM_NOT_AVAILABLE");
constexpr uint32_t Dash = KZStringCrcConst("TEXTPARAM_DASH");
constexpr uint32_t Money = KZStringCrcConst("TEXTPARAM_MONEY");
constexpr uint32_t DoubleZero = KZStringCrcConst("TEXTPARAM_DOUBLE_ZERO");
constexpr uint32_t NumberSign = KZStringCrcConst("TEXTPARAM_NUMBER_SIGN");
constexpr uint32_t Undrafted = KZStringCrcConst("TEXTPARAM_UNDRAFTED");
constexpr uint32_t DraftLine = KZStringCrcConst("TEXTPARAM_DRAFT_LINE");
constexpr uint32_t DraftLineNoTeam = KZStringCrcConst("TEXTPARAM_DRAFT_LINE_NO_TEAM");
constexpr uint32_t DraftLineShort = KZStringCrcConst("TEXTPARAM_DRAFT_LINE_SHORT");
constexpr uint32_t DraftLineShortNoTeam = KZStringCrcConst("TEXTPARAM_DRAFT_LINE_SHORT_NO_TEAM");
constexpr uint32_t Rookie = KZStringCrcConst("TEXTPARAM_ROOKIE");
constexpr uint32_t Wage = KZStringCrcConst("TEXTPARAM_WAGE");
constexpr uint32_t Fatigue[5] = {KZStringCrcConst("TEXTPARAM_FATIGUE_0"), KZStringCrcConst("TEXTPARAM_FATIGUE_1"),
                                 KZStringCrcConst("TEXTPARAM_FATIGUE_2"), KZStringCrcConst("TEXTPARAM_FATIGUE_3"),
                                 KZStringCrcConst("TEXTPARAM_FATIGUE_4")};
constexpr uint32_t YearsSingular = KZStringCrcConst("TEXTPARAM_YEARS_SINGULAR");
constexpr uint32_t YearsPlural = KZStringCrcConst("TEXTPARAM_YEARS_PLURAL");
constexpr uint32_t NoContract = KZStringCrcConst("TEXTPARAM_NO_CONTRACT");
constexpr uint32_t ContractYears = KZStringCrcConst("TEXTPARAM_CONTRACT_YEARS");
constexpr uint32_t ContractExpiring = KZStringCrcConst("TEXTPARAM_CONTRACT_EXPIRING");
constexpr uint32_t PositionPair = KZStringCrcConst("TEXTPARAM_POSITION_PAIR");
constexpr uint32_t PositionSingle = KZStringCrcConst("TEXTPARAM_POSITION_SINGLE");
constexpr uint32_t HandRight = KZStringCrcConst("TEXTPARAM_HAND_RIGHT");
constexpr uint32_t HandLeft = KZStringCrcConst("TEXTPARAM_HAND_LEFT");
constexpr uint32_t TitleShort = KZStringCrcConst("TEXTPARAM_PLAYER_TITLE_SHORT");
constexpr uint32_t TitleLong = KZStringCrcConst("TEXTPARAM_PLAYER_TITLE_LONG");
constexpr uint32_t PlayerTypeLong = KZStringCrcConst("TEXTPARAM_PLAYER_TYPE_LONG");
constexpr uint32_t RecordSecondForm = KZStringCrcConst("TEXTPARAM_RECORD_SECOND_FORM");
constexpr uint32_t StreakWon = KZStringCrcConst("TEXTPARAM_STREAK_WON");
constexpr uint32_t StreakLost = KZStringCrcConst("TEXTPARAM_STREAK_LOST");
constexpr uint32_t NoStreak = KZStringCrcConst("TEXTPARAM_NO_STREAK");
constexpr uint32_t WinningStreak = KZStringCrcConst("TEXTPARAM_WINNING_STREAK");
constexpr uint32_t LosingStreak = KZStringCrcConst("TEXTPARAM_LOSING_STREAK");
constexpr uint32_t RankTiedOrdinal = KZStringCrcConst("TEXTPARAM_RANK_TIED_ORDINAL");
constexpr uint32_t RankSoleOrdinal = KZStringCrcConst("TEXTPARAM_RANK_SOLE_ORDINAL");
constexpr uint32_t RankTied = KZStringCrcConst("TEXTPARAM_RANK_TIED");
constexpr uint32_t RankSole = KZStringCrcConst("TEXTPARAM_RANK_SOLE");
constexpr uint32_t BirthDate = KZStringCrcConst("TEXTPARAM_BIRTH_DATE");
constexpr uint32_t BirthDay = KZStringCrcConst("TEXTPARAM_BIRTH_DAY");
constexpr uint32_t BirthMonth = KZStringCrcConst("TEXTPARAM_BIRTH_MONTH");
constexpr uint32_t BirthYear = KZStringCrcConst("TEXTPARAM_BIRTH_YEAR");
constexpr uint32_t BirthYearUnknown = KZStringCrcConst("TEXTPARAM_BIRTH_YEAR_UNKNOWN");
constexpr uint32_t FreeAgent = KZStringCrcConst("TEXTPARAM_FREE_AGENT");
constexpr uint32_t ContractOneYear = KZStringCrcConst("TEXTPARAM_CONTRACT_ONE_YEAR");
constexpr uint32_t ContractYearsAndTotal = KZStringCrcConst("TEXTPARAM_CONTRACT_YEARS_AND_TOTAL");
constexpr uint32_t PlaysInjured = KZStringCrcConst("TEXTPARAM_PLAYS_INJURED");
constexpr uint32_t Healthy = KZStringCrcConst("TEXTPARAM_HEALTHY");
constexpr uint32_t InjuredButAvailable = KZStringCrcConst("TEXTPARAM_INJURED_AVAILABLE");
constexpr uint32_t InjuredOut = KZStringCrcConst("TEXTPARAM_INJURED_OUT");
constexpr uint32_t PlaysInjuredIcon = KZStringCrcConst("TEXTPARAM_PLAYS_INJURED_ICON");
constexpr uint32_t InjuredButAvailableIcon = KZStringCrcConst("TEXTPARAM_INJURED_AVAILABLE_ICON");
constexpr uint32_t InjuredOutIcon = KZStringCrcConst("TEXTPARAM_INJURED_OUT_ICON");
}  // namespace TEXTPARAM_TEXT

// The six forms of a position's name; each form names positions 0-5 (5: none).
enum TEXTPARAM_POSITION_FORM : int32_t {
    TEXTPARAM_POSITION_SHORT = 0,
    TEXTPARAM_POSITION_SHORT_FILTER = 1,
    TEXTPARAM_POSITION_LONG = 2,
    TEXTPARAM_POSITION_LONG_FILTER = 3,
    TEXTPARAM_POSITION_SHORT_PLURAL = 4,
    TEXTPARAM_POSITION_LONG_PLURAL = 5,
    TEXTPARAM_POSITION_FORM_COUNT = 6,
};
constexpr int32_t TEXTPARAM_POSITION_COUNT = 6;
// "TEXTPARAM_POSITION_<form>_<n>".
uint32_t TextParams_GetPositionText(int32_t form, int32_t position);
// "TEXTPARAM_PLAYER_TYPE_<n>" for player types 0-8, 0 for others.
uint32_t TextParams_GetPlayerTypeText(int32_t type);
// "TEXTPARAM_STAFF_ROLE_<n>" for staff roles 0-15.
uint32_t TextParams_GetStaffRoleText(int32_t role);
