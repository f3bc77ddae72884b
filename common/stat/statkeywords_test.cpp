#include "common/stat/statkeywords.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"

namespace {

uint32_t Upper(const char* word) { return KZString_CrcNarrowUpper(word, KZSTRING_WHOLE_TEXT); }
uint32_t Mixed(const char* word) { return KZString_CrcNarrow(word, KZSTRING_WHOLE_TEXT); }

TEST(StatKeywords, StatsAndScopesAreFoundByTheirNameHashes) {
    EXPECT_EQ(Stat_FindByKeyword(Upper("POINTSPERGAME")), 123);
    EXPECT_EQ(Stat_FindByKeyword(Upper("pointspergame")), 123);
    EXPECT_EQ(Stat_FindByMixedKeyword(Mixed("PointsPerGame")), 123);
    EXPECT_EQ(Stat_FindByMixedKeyword(Mixed("POINTSPERGAME")), 0);
    EXPECT_EQ(Stat_FindByKeyword(Upper("COACHWINNINGPERCENTAGE")), 233);
    EXPECT_EQ(Stat_FindByKeyword(Upper("NOSUCHSTAT")), 0);
    EXPECT_EQ(Stat_FindScopeByKeyword(Upper("LAST_10_GAMES")), 34);
    EXPECT_EQ(Stat_FindScopeByKeyword(Upper("CURRENT_GAME")), 0);
    EXPECT_EQ(Stat_FindScopeByKeyword(Upper("NOSUCHSCOPE")), -1);
}

TEST(StatKeywords, EveryKeywordIsDistinct) {
    std::set<uint32_t> stats, scopes;
    int named = 0;
    for (STAT_ID id = 0; id < STAT_TABLE_SIZE; ++id)
        if (const char* keyword = Stat_GetKeyword(id)) {
            ++named;
            EXPECT_TRUE(stats.insert(Upper(keyword)).second) << keyword;
            EXPECT_EQ(Stat_FindByKeyword(Upper(keyword)), id) << keyword;
        }
    EXPECT_EQ(named, 233);
    for (const STAT_ID none : {0, 113, 225, 232, 234}) EXPECT_EQ(Stat_GetKeyword(none), nullptr) << none;
    for (STAT_SCOPE scope = 0; scope < STAT_SCOPE_COUNT; ++scope)
        EXPECT_TRUE(scopes.insert(Upper(Stat_GetScopeKeyword(scope))).second) << scope;
}

TEST(StatKeywords, ValueClassesAndPercentages) {
    const std::pair<STAT_ID, int> classes[] = {{60, 0}, {114, 0}, {145, 1}, {180, 1}, {123, 2}, {224, 2},
                                               {115, 3}, {159, 3}, {223, 3}, {240, 0}};
    for (const auto& [stat, value_class] : classes) EXPECT_EQ(Stat_GetValueClass(stat), value_class) << stat;
    EXPECT_TRUE(Stat_IsPercentage(181));
    EXPECT_FALSE(Stat_IsPercentage(117));
}

}  // namespace
