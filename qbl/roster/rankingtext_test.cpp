#include "qbl/roster/rankingtext.h"

#include <gtest/gtest.h>

#include <string>

#include "common/stat/stattext.h"
#include "common/textparameters/gametextwriters.h"
#include "kzlibrary/text/kzlocalize_testing.h"
#include "kzlibrary/text/kzstringbuffer.h"
#include "qbl/roster/rankings.h"

namespace {

constexpr int kPointsRow = 0;  // the first ranked stat

class RankingTextTest : public testing::Test {
protected:
    RankingTextTest()
        : m_Texts({{RANKING_TEXT::Tiers[0], u"Elite"},
                   {RANKING_TEXT::Tiers[3], u"Average"},
                   {RANKING_TEXT::Tiers[5], u"Poor"},
                   {RANKING_TEXT::NotQualified, u"NQ"},
                   {RANKING_TEXT::NotAvailable, u"N/A"},
                   {Rankings_GetGradeText(12), u"A+"},
                   {Rankings_GetRatingNameText(2), u"Shooting"},
                   {GAMETEXT_TEXT::OrdinalNumber, u"#{0}"},
                   {STAT_TEXT::Count, u"C{0:.0}"},
                   {STAT_TEXT::Decimal, u"D{0:.2}"},
                   {STAT_TEXT::Percentage, u"P{0:.1}"},
                   {STAT_TEXT::Integer, u"I{0}"},
                   {STAT_TEXT::Float, u"F{0:.2}"},
                   {STAT_TEXT::WholeNumber, u"W{0:.0}"},
                   {STAT_TEXT::OneDecimal, u"O{0:.1}"},
                   {STAT_TEXT::TwoDecimals, u"T{0:.2}"},
                   {StatNameText(), u"Points"}}) {}

    static uint32_t StatNameText() {
        const STAT_TEXT_ENTRY* entry = StatText_GetEntry(Rankings_GetRankedStatId(kPointsRow));
        return entry ? entry->Texts[0] : 0;
    }
    template <class ENTRY>
    std::u16string Write(void (*writer)(KZSTRINGBUFFER*, const ENTRY*, const kzwchar**), const ENTRY& entry,
                         const kzwchar* token) {
        kzwchar out[128] = {};
        KZSTRINGBUFFER buffer(out, 128, 0);
        const kzwchar* cursor = token;
        writer(&buffer, &entry, &cursor);
        return std::u16string(out, buffer.GetLength());
    }
    static std::u16string Value(int32_t stat, float value) {
        kzwchar out[64] = {};
        KZSTRINGBUFFER buffer(out, 64, 0);
        const STAT_VALUE_PAIR pair{stat, value};
        const kzwchar* cursor = u"";
        StatText_FormatValue(&buffer, &pair, &cursor);
        return std::u16string(out, buffer.GetLength());
    }

    kzlocalize_testing::LOCALIZED_TEXTS m_Texts;
};

STAT_REPORT_ENTRY QualifiedRow() {
    STAT_REPORT_ENTRY row{};
    row.Qualified = 1;
    row.StatIndex = kPointsRow;
    row.LeagueRank = 3;
    row.PositionRank = 1;
    row.FirstStatId = Rankings_GetRankedStatId(kPointsRow);
    row.FirstValue = 21.5f;
    row.TiersShown = 1;
    row.LeagueTier = 3;
    row.PositionTier = 0;
    return row;
}

TEST_F(RankingTextTest, TierWordsCoverZeroToFiveOnly) {
    kzwchar out[32] = {};
    KZSTRINGBUFFER buffer(out, 32, 0);
    Rankings_WriteTierText(&buffer, 6);
    Rankings_WriteTierText(&buffer, -1);
    EXPECT_EQ(buffer.GetLength(), 0);
    Rankings_WriteTierText(&buffer, 5);
    EXPECT_EQ(std::u16string(out, buffer.GetLength()), u"Poor");
}

TEST_F(RankingTextTest, StatRowsWriteRanksTiersNamesAndValues) {
    const STAT_REPORT_ENTRY row = QualifiedRow();
    ASSERT_FALSE(Value(row.FirstStatId, 21.5f).empty());
    struct CASE {
        const kzwchar* token;
        std::u16string expected;
    };
    const CASE cases[] = {
        {u"RANK:LEAGUE", u"3"},          {u"RANK:POSITION", u"1"},
        {u"RANK_ORDINAL:LEAGUE", u"#3"}, {u"RANK:TEAM", u""},
        {u"NAME", u"Points"},
        {u"PER_36", u""},                {u"VALUE:PER_36", u"N/A"},
        {u"VALUE:PER_GAME", Value(row.FirstStatId, 21.5f)},
    };
    for (const CASE& c : cases) EXPECT_EQ(Write(Rankings_ProcessStatEntryParameter, row, c.token), c.expected);
}

TEST_F(RankingTextTest, UnqualifiedRowsWriteThePlaceholderAndRowsJoinTwoValues) {
    STAT_REPORT_ENTRY row = QualifiedRow();
    row.Qualified = 0;
    for (const kzwchar* token : {u"RANK:LEAGUE", u"RANK_ORDINAL:POSITION"})
        EXPECT_EQ(Write(Rankings_ProcessStatEntryParameter, row, token), u"NQ");
    EXPECT_EQ(Write(Rankings_ProcessStatEntryParameter, row, u"NAME"), u"Points");
    row.Qualified = 1;
    row.HasSecondValue = 1;
    row.SecondStatId = row.FirstStatId;
    row.SecondValue = 7.0f;
    EXPECT_EQ(Write(Rankings_ProcessStatEntryParameter, row, u"VALUE:PER_GAME"),
              Value(row.FirstStatId, 21.5f) + u"-" + Value(row.FirstStatId, 7.0f));
    row.Per36 = 1;
    row.Per36Value = 30.0f;
    EXPECT_EQ(Write(Rankings_ProcessStatEntryParameter, row, u"VALUE:PER_36"), Value(row.FirstStatId, 30.0f));
}

TEST_F(RankingTextTest, RatingRowsWriteOnlyWhenShown) {
    RATING_REPORT_ENTRY row{};
    row.Shown = 1;
    row.RatingIndex = 2;
    row.Value = 88.6f;
    row.Grade = 12;
    row.ValueShown = 1;
    row.LeagueTier = 3;
    row.PositionTier = 0;
    EXPECT_EQ(Write(Rankings_ProcessRatingEntryParameter, row, u"NAME"), u"Shooting");
    EXPECT_EQ(Write(Rankings_ProcessRatingEntryParameter, row, u"GRADE"), u"A+");
    EXPECT_EQ(Write(Rankings_ProcessRatingEntryParameter, row, u"VALUE"), u"88");
    EXPECT_EQ(Write(Rankings_ProcessRatingEntryParameter, row, u"OTHER"), u"");
    EXPECT_EQ(Write(Rankings_ProcessTeamRatingParameter, row, u"GRADE"), u"A+");
    row.Shown = 0;
    EXPECT_EQ(Write(Rankings_ProcessRatingEntryParameter, row, u"NAME"), u"");
    EXPECT_EQ(Write(Rankings_ProcessTeamRatingParameter, row, u"VALUE"), u"");
}

TEST_F(RankingTextTest, TeamStatRowsWriteRankAndValues) {
    TEAM_STAT_REPORT_ENTRY row{};
    row.Shown = 1;
    row.Rank = 8;
    row.FirstStatId = Rankings_GetRankedStatId(kPointsRow);
    row.FirstValue = 104.0f;
    row.RankTier = 5;
    EXPECT_EQ(Write(Rankings_ProcessTeamStatParameter, row, u"RANK"), u"8");
    EXPECT_EQ(Write(Rankings_ProcessTeamStatParameter, row, u"RANK_ORDINAL"), u"#8");
    EXPECT_EQ(Write(Rankings_ProcessTeamStatParameter, row, u"NAME"), u"Points");
    EXPECT_EQ(Write(Rankings_ProcessTeamStatParameter, row, u"VALUE"), Value(row.FirstStatId, 104.0f));
    row.Shown = 0;
    EXPECT_EQ(Write(Rankings_ProcessTeamStatParameter, row, u"RANK"), u"");
}

}  // namespace
