// The scouting report rows written into localised text: the token writers of
// player stat and rating rows and of team rating and stat rows. Each reads
// the token's word (and its argument after ":") at the cursor and writes
// nothing for a word it does not know.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/core/kztypes.h"

class KZSTRINGBUFFER;
struct RATING_REPORT_ENTRY;
struct STAT_REPORT_ENTRY;
struct TEAM_STAT_REPORT_ENTRY;

// The localised texts the rows write.
namespace RANKING_TEXT {
constexpr uint32_t Tiers[6] = {KZStringCrcConst("SCOUTING_TIER_0"), KZStringCrcConst("SCOUTING_TIER_1"),
                               KZStringCrcConst("SCOUTING_TIER_2"), KZStringCrcConst("SCOUTING_TIER_3"),
                               KZStringCrcConst("SCOUTING_TIER_4"), KZStringCrcConst("SCOUTING_TIER_5")};
constexpr uint32_t NotQualified = KZStringCrcConst("SCOUTING_NOT_QUALIFIED");
constexpr uint32_t NotAvailable = KZStringCrcConst("SCOUTING_NOT_AVAILABLE");
// The token word of a tier.
constexpr string_crc TierToken = 0xBFA30A2Bu;
}  // namespace RANKING_TEXT

// The text ids of a composite rating's name (0-13) and of a grade (0-12).
uint32_t Rankings_GetRatingNameText(int rating_index);
uint32_t Rankings_GetGradeText(int grade);

// The word of a tier 0..5; nothing for any other value.
void Rankings_WriteTierText(KZSTRINGBUFFER* buffer, int tier);

void Rankings_ProcessStatEntryParameter(KZSTRINGBUFFER* buffer, const STAT_REPORT_ENTRY* entry, const kzwchar** cursor);
void Rankings_ProcessRatingEntryParameter(KZSTRINGBUFFER* buffer, const RATING_REPORT_ENTRY* entry,
                                          const kzwchar** cursor);
void Rankings_ProcessTeamRatingParameter(KZSTRINGBUFFER* buffer, const RATING_REPORT_ENTRY* entry,
                                         const kzwchar** cursor);
void Rankings_ProcessTeamStatParameter(KZSTRINGBUFFER* buffer, const TEAM_STAT_REPORT_ENTRY* entry,
                                       const kzwchar** cursor);
