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
}  // namespace TEXTPARAM_TEXT
