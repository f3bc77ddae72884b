#include "qbl/roster/rankingtext.h"

#include <cstdio>

#include "common/stat/stattext.h"
#include "common/textparameters/gametextwriters.h"
#include "kzlibrary/text/kzlocalize.h"
#include "kzlibrary/text/kzstringbuffer.h"
#include "qbl/roster/rankings.h"

namespace {

constexpr string_crc kNameWord = KZStringCrcConst("NAME");
constexpr string_crc kRankWord = KZStringCrcConst("RANK");
constexpr string_crc kRankOrdinalWord = KZStringCrcConst("RANK_ORDINAL");
constexpr string_crc kValueWord = KZStringCrcConst("VALUE");
constexpr string_crc kGradeWord = KZStringCrcConst("GRADE");
constexpr string_crc kPositionWord = KZStringCrcConst("POSITION");
constexpr string_crc kLeagueWord = KZStringCrcConst("LEAGUE");
constexpr string_crc kPerGameWord = KZStringCrcConst("PER_GAME");
constexpr string_crc kPer36Word = KZStringCrcConst("PER_36");
constexpr int kCompositeRatings = 14;
constexpr int kGrades = 13;

void RankingTextAppendId(KZSTRINGBUFFER* buffer, uint32_t text_id) {
    if (const kzwchar* text = KZLocalize_Get()->FindText(text_id)) buffer->AppendWideString(text);
}

void RankingTextAppendNumber(KZSTRINGBUFFER* buffer, int value) {
    char digits[16];
    snprintf(digits, sizeof digits, "%d", value);
    buffer->AppendNarrowString(digits);
}

void RankingTextAppendOrdinal(KZSTRINGBUFFER* buffer, int value) {
    int32_t number = value;
    GameText_WriteOrdinal(buffer, &number, u"");
}

// A stat value in the stat's own number form.
void RankingTextAppendStatValue(KZSTRINGBUFFER* buffer, int32_t stat, float value) {
    const STAT_VALUE_PAIR pair{stat, value};
    const kzwchar* no_form = u"";
    StatText_FormatValue(buffer, &pair, &no_form);
}

// The first value, or both joined when the row has a second.
void RankingTextAppendValues(KZSTRINGBUFFER* buffer, int has_second, int32_t first_stat, float first,
                             int32_t second_stat, float second) {
    RankingTextAppendStatValue(buffer, first_stat, first);
    if (!has_second) return;
    buffer->AppendWideChar(u'-');
    RankingTextAppendStatValue(buffer, second_stat, second);
}

// The stat's name in the form the argument asks for (the name by default).
void RankingTextAppendStatName(KZSTRINGBUFFER* buffer, int32_t stat, const kzwchar** cursor) {
    StatText_AppendStatText(buffer, stat, KZText_ReadTokenCrc(cursor));
}

// POSITION or LEAGUE: which of the two the argument picks; -1 for neither.
int RankingTextReadSide(const kzwchar** cursor, int position_value, int league_value) {
    string_crc side = KZText_ReadTokenCrc(cursor);
    if (side == kPositionWord) return position_value;
    if (side == kLeagueWord) return league_value;
    return -1;
}

// The NAME, GRADE and VALUE words of a player's or a team's rating row.
void RankingTextWriteRatingWord(KZSTRINGBUFFER* buffer, const RATING_REPORT_ENTRY* entry, string_crc word) {
    if (word == kNameWord) {
        RankingTextAppendId(buffer, Rankings_GetRatingNameText(entry->RatingIndex));
    } else if (word == kGradeWord) {
        RankingTextAppendId(buffer, Rankings_GetGradeText(entry->Grade));
    } else if (word == kValueWord) {
        RankingTextAppendNumber(buffer, static_cast<int>(entry->Value));
    }
}

}  // namespace

uint32_t Rankings_GetRatingNameText(int rating_index) {
    if (rating_index < 0 || rating_index >= kCompositeRatings) return 0;
    char name[40];
    snprintf(name, sizeof name, "SCOUTING_RATING_NAME_%d", rating_index);
    return KZStringCrcConst(name);
}

uint32_t Rankings_GetGradeText(int grade) {
    if (grade < 0 || grade >= kGrades) return 0;
    char name[32];
    snprintf(name, sizeof name, "SCOUTING_GRADE_%d", grade);
    return KZStringCrcConst(name);
}

void Rankings_WriteTierText(KZSTRINGBUFFER* buffer, int tier) {
    if (!buffer || tier < 0 || tier > 5) return;
    RankingTextAppendId(buffer, RANKING_TEXT::Tiers[tier]);
}

void Rankings_ProcessStatEntryParameter(KZSTRINGBUFFER* buffer, const STAT_REPORT_ENTRY* entry, const kzwchar** cursor) {
    if (!buffer || !entry || !cursor) return;
    string_crc word = KZText_ReadTokenCrc(cursor);
    if (word == kNameWord) {
        RankingTextAppendStatName(buffer, Rankings_GetRankedStatId(entry->StatIndex), cursor);
        return;
    }
    if (word == kRankWord || word == kRankOrdinalWord || word == RANKING_TEXT::TierToken) {
        if (!entry->Qualified) {
            RankingTextAppendId(buffer, RANKING_TEXT::NotQualified);
            return;
        }
        if (word == RANKING_TEXT::TierToken) {
            int tier = RankingTextReadSide(cursor, entry->PositionTier, entry->LeagueTier);
            if (tier >= 0) Rankings_WriteTierText(buffer, tier);
            return;
        }
        int rank = RankingTextReadSide(cursor, entry->PositionRank, entry->LeagueRank);
        if (rank < 0) return;
        if (word == kRankWord) RankingTextAppendNumber(buffer, rank);
        else RankingTextAppendOrdinal(buffer, rank);
        return;
    }
    if (word != kValueWord) return;
    string_crc form = KZText_ReadTokenCrc(cursor);
    if (form == kPerGameWord) {
        RankingTextAppendValues(buffer, entry->HasSecondValue, entry->FirstStatId, entry->FirstValue,
                                entry->SecondStatId, entry->SecondValue);
    } else if (form == kPer36Word) {
        if (entry->Per36) RankingTextAppendStatValue(buffer, entry->FirstStatId, entry->Per36Value);
        else RankingTextAppendId(buffer, RANKING_TEXT::NotAvailable);
    }
}

void Rankings_ProcessRatingEntryParameter(KZSTRINGBUFFER* buffer, const RATING_REPORT_ENTRY* entry,
                                          const kzwchar** cursor) {
    if (!buffer || !entry || !cursor || !entry->Shown) return;
    string_crc word = KZText_ReadTokenCrc(cursor);
    if (word == RANKING_TEXT::TierToken) {
        int tier = RankingTextReadSide(cursor, entry->PositionTier, entry->LeagueTier);
        if (tier >= 0) Rankings_WriteTierText(buffer, tier);
        return;
    }
    RankingTextWriteRatingWord(buffer, entry, word);
}

void Rankings_ProcessTeamRatingParameter(KZSTRINGBUFFER* buffer, const RATING_REPORT_ENTRY* entry,
                                         const kzwchar** cursor) {
    if (!buffer || !entry || !cursor || !entry->Shown) return;
    string_crc word = KZText_ReadTokenCrc(cursor);
    if (word == RANKING_TEXT::TierToken) {
        // A team's tier lives in the league-tier word.
        if (entry->ValueShown) Rankings_WriteTierText(buffer, entry->LeagueTier);
        return;
    }
    RankingTextWriteRatingWord(buffer, entry, word);
}

void Rankings_ProcessTeamStatParameter(KZSTRINGBUFFER* buffer, const TEAM_STAT_REPORT_ENTRY* entry,
                                       const kzwchar** cursor) {
    if (!buffer || !entry || !cursor || !entry->Shown) return;
    string_crc word = KZText_ReadTokenCrc(cursor);
    if (word == kNameWord) {
        RankingTextAppendStatName(buffer, entry->FirstStatId, cursor);
    } else if (word == kRankOrdinalWord) {
        RankingTextAppendOrdinal(buffer, entry->Rank);
    } else if (word == kRankWord) {
        RankingTextAppendNumber(buffer, entry->Rank);
    } else if (word == RANKING_TEXT::TierToken) {
        Rankings_WriteTierText(buffer, entry->RankTier);
    } else if (word == kValueWord) {
        RankingTextAppendValues(buffer, entry->HasSecondValue, entry->FirstStatId, entry->FirstValue,
                                entry->SecondStatId, entry->SecondValue);
    }
}
