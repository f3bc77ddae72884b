#include "kzlibrary/core/kzunicode_tables.h"

#include <gtest/gtest.h>

namespace {

int CountChanges(const uint16_t* table) {
    int changes = 0;
    for (uint32_t c = 0; c < 0x10000; ++c) changes += table[c] != c;
    return changes;
}

TEST(KzUnicodeTables, CaseTablesHoldTheSevenPointZeroMappings) {
    EXPECT_EQ(CountChanges(kzUpperCaseTable), 1029);
    EXPECT_EQ(CountChanges(kzLowerCaseTable), 1020);
}

TEST(KzUnicodeTables, CaseTableExamples) {
    struct Row {
        const uint16_t* table;
        uint16_t from, to;
    };
    const Row rows[] = {
        {kzUpperCaseTable, 'a', 'A'},
        {kzUpperCaseTable, 'A', 'A'},
        {kzUpperCaseTable, 0x00DF, 0x1E9E},
        {kzUpperCaseTable, 0x00E9, 0x00C9},
        {kzUpperCaseTable, 0x0131, 0x0049},
        {kzUpperCaseTable, 0x01C5, 0x01C4},
        {kzUpperCaseTable, 0x03C2, 0x03A3},
        {kzUpperCaseTable, 0x1F80, 0x1F88},
        {kzUpperCaseTable, 0x00FF, 0x0178},
        {kzLowerCaseTable, 'Z', 'z'},
        {kzLowerCaseTable, 0x0130, 0x0069},
        {kzLowerCaseTable, 0x01C5, 0x01C6},
        {kzLowerCaseTable, 0x2126, 0x03C9},
        {kzLowerCaseTable, 0x1E9E, 0x00DF},
        {kzLowerCaseTable, 0x00C9, 0x00E9},
        // Characters of later versions map to themselves: Cherokee small
        // letters, Georgian Mtavruli, and the upper images of letters whose
        // capital came later.
        {kzUpperCaseTable, 0xAB70, 0xAB70},
        {kzUpperCaseTable, 0x13F8, 0x13F8},
        {kzLowerCaseTable, 0x13A0, 0x13A0},
        {kzLowerCaseTable, 0x1C90, 0x1C90},
        {kzUpperCaseTable, 0x10D0, 0x10D0},
        {kzUpperCaseTable, 0x0282, 0x0282},
        {kzUpperCaseTable, 0x0000, 0x0000},
        {kzLowerCaseTable, 0xFFFF, 0xFFFF},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.table[row.from], row.to)
            << std::hex << row.from << (row.table == kzUpperCaseTable ? " up" : " low");
}

TEST(KzUnicodeTables, CompositionTableIsAscendingAndZeroTerminated) {
    EXPECT_EQ(kzCompositionCount, 1595);
    const KZCOMPOSITION& first = kzCompositionTable[0];
    EXPECT_EQ(first.composed, 0x00C0);
    EXPECT_EQ(first.first, 0x0041);
    EXPECT_EQ(first.second, 0x0300);
    const KZCOMPOSITION& last = kzCompositionTable[kzCompositionCount - 1];
    EXPECT_EQ(last.composed, 0xFEFC);
    EXPECT_EQ(last.first, 0x0644);
    EXPECT_EQ(last.second, 0x0627);
    const KZCOMPOSITION& end = kzCompositionTable[kzCompositionCount];
    EXPECT_EQ(end.composed | end.first | end.second, 0);
    for (int i = 1; i < kzCompositionCount; ++i)
        ASSERT_LT(kzCompositionTable[i - 1].composed, kzCompositionTable[i].composed) << i;
}

TEST(KzUnicodeTables, CompositionLeavesOutHangulAndSpaceAccents) {
    for (int i = 0; i < kzCompositionCount; ++i) {
        const KZCOMPOSITION& entry = kzCompositionTable[i];
        EXPECT_FALSE(entry.composed >= 0xAC00 && entry.composed <= 0xD7A3) << std::hex << entry.composed;
        EXPECT_NE(entry.first, 0x0020) << std::hex << entry.composed;
    }
}

}  // namespace
